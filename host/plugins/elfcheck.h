// A look at a library file before it is loaded: loading maps its segments,
// and a segment that reaches past the end of a truncated file faults at the
// first touch; opening a FIFO waits for a writer for ever. Only a regular
// file whose ELF header, program headers and loaded segments all lie inside
// it is worth handing to the loader.
#pragma once

#include <QString>

namespace elfcheck {

// True when `path` is a regular ELF file of this machine's class whose headers
// and loadable segments fit inside it; otherwise *reason says what is wrong.
bool fits(const QString &path, QString *reason);

} // namespace elfcheck
