// Reading a document for the command-line analyses.
#pragma once

#include "linetext.h"

#include <memory>
#include <string>

namespace cli {

// The document's text as Windows-1251 lines (the form phonostat reads), one
// line per paragraph. Plain text is mapped and handed over as it lies, or
// converted once from UTF-8 (linetext::plainText1251). A file that holds rich
// text (RTF, told by its content) is read as the editor reads it: each
// paragraph and each table cell's paragraph a line, pictures left out.
// "-" reads standard input. nullptr with a message in *error when the file
// cannot be read. May run on several threads at once.
std::unique_ptr<linetext::LineText> readDocument(const std::string &path, std::string *error,
                                                  int threads = 1);

} // namespace cli
