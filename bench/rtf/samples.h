// Generated RTF documents for the benchmarks: Russian text with bold, italic
// and coloured words every few words, in the styles of the programs that
// write RTF.
#pragma once

#include <QByteArray>

namespace samples {

// As LibreOffice writes a text document: a header with its style sheet, then
// each paragraph as \pard\plain with its style, every run in a group of its
// own, every Cyrillic letter as \uN\'3f. 60,000 paragraphs give about 20 MB.
QByteArray libreOfficeStyle(int paragraphs, unsigned seed = 1);

// As Word and WordPad write it: Cyrillic as \'hh bytes of Windows-1251, runs
// switched by control words.
QByteArray wordStyle(int paragraphs, unsigned seed = 1);

// Paragraphs with PNG pictures, mostly hex data, of about `megabytes` in all.
QByteArray pictures(int megabytes, unsigned seed = 1);

} // namespace samples
