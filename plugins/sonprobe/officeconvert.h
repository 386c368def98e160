// The report's one use of the office bridge: turning a rich-text file into a
// Word document (or the format that the target's extension names: .doc,
// .docx, .odt) through the office process, without the clipboard.
#pragma once

#include <QString>

namespace sonprobe {

// Converts the RTF file into `docPath`, replacing it. On failure returns false
// with the message for the user in *error.
bool convertRtfToWord(const QString &rtfPath, const QString &docPath, QString *error);

} // namespace sonprobe
