// The report's one use of the office bridge: turning a rich-text file into a
// Word document (or the format that the target's extension names: .doc,
// .docx, .odt) through the office process, without the clipboard. Inside the
// program that is the program's own office (one per run, shared with its
// documents); loaded elsewhere, the plug-in starts one of its own.
#pragma once

#include <QString>

class QWidget;

namespace sonprobe {

// Writes the RTF file as `docPath`, replacing it, with the office progress
// dialog over `parent` while it waits. When the office cannot be used the
// bridge says so and why; another failure is shown as an error; a wait the
// user cancelled says nothing and writes nothing. True when written.
bool writeThroughOffice(QWidget *parent, const QString &rtfPath, const QString &docPath);

} // namespace sonprobe
