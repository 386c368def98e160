// Reading a document for the command-line analyses.
#pragma once

#include "linetext.h"
#include "textprofile.h"

#include <QString>

#include <memory>
#include <string>

namespace cli {

// The document's text as Windows-1251 lines (the form phonostat reads), one
// line per paragraph. Plain text is mapped and handed over as it lies, or
// converted once from UTF-8 (linetext::plainText1251). A file that holds rich
// text or an office document (told by its content, as the editor tells it) is
// read as the editor reads it: each paragraph and each table cell's paragraph
// a line, pictures left out. "-" reads standard input, whatever it holds.
// nullptr with a message in *error when the file cannot be read. May run on
// several threads at once.
std::unique_ptr<linetext::LineText> readDocument(const std::string &path, std::string *error,
                                                  int threads = 1);

// A document's text for the analyses that honour stress marks (U+0301 after
// the stressed vowel): Windows-1251 lines as readDocument gives them, or, for
// a rich-text or office document and for plain UTF-8 that marks stresses, the
// text in UTF-16 with "\n" between its lines.
struct MarkedText
{
    std::unique_ptr<linetext::LineText> lines; // set when utf16 is not used
    QString utf16;
};

// False with a message in *error when the file cannot be read.
bool readMarkedDocument(const std::string &path, MarkedText *text, std::string *error,
                        int threads = 1);

// The distinct words of a marked text with their occurrences, read from the
// Windows-1251 lines or the UTF-16 text, whichever it holds.
textprobe::WordTally tallyWords(const MarkedText &text);

} // namespace cli
