// Reading a document for the command-line analyses.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The document's text as Windows-1251 lines (the form phonostat reads), one
// line per paragraph. A file that holds rich text (RTF, told by its content)
// is read as the editor reads it: each paragraph and each table cell's
// paragraph a line, pictures left out. Returns false with a message in *error
// when the file cannot be read. "-" reads standard input.
bool readDocumentLines(const std::string &path, std::vector<std::string> &lines,
                       std::string *error);

// Splits text at "\n", "\r\n" and "\r".
std::vector<std::string> splitLines(const std::string &text);

} // namespace cli
