// Test helpers for RTF written by other programs: the source document they
// convert, running them, and comparing their plain-text export with what the
// reader reads.
#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;
class QTextBlock;
class QTextCharFormat;

namespace producers {

// An HTML document with Russian text and the kept formats: bold, italic,
// colour, alignment, bulleted and numbered lists, a table, characters outside
// Windows-1251 (with `astral`, one outside the 16-bit range too).
QByteArray sourceHtml(bool astral = true);

// Runs a program; false with its output in *log when it fails or is missing.
bool run(const QString &program, const QStringList &args, QString *log, int timeoutMs = 120000);

// Whether a program is on the PATH.
bool available(const QString &program);

// A text as the words of its lines, without list markers (bullets, "1.",
// tabs), table rules and empty lines: what two exports of the same text share.
QStringList words(const QString &text);
// The same, line by line (a line's words joined by single spaces).
QStringList lines(const QString &text);

// The document's text: its paragraphs, one a line.
QString plainText(const QTextDocument &document);

// The paragraph that contains the text, and the format of the run with it.
QTextBlock blockWith(const QTextDocument &document, const QString &text);
// `within` names the paragraph when the text occurs in several.
QTextCharFormat formatOf(const QTextDocument &document, const QString &text,
                         const QString &within = QString());

QString readFile(const QString &path);

} // namespace producers
