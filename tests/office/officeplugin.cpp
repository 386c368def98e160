// A plug-in's own copy of the office bridge, as the word plug-in links it:
// loaded by a program that publishes its office it uses that one, else its
// own.
#include "documentio.h"
#include "officebridge.h"

#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) int64_t PluginOfficePid()
{
    return office::officeProcessId();
}

// Converts an RTF file into a Word document through the plug-in's bridge.
__attribute__((visibility("default"))) int PluginConvert(const char *source, const char *target)
{
    return docio::convertFile(QString::fromUtf8(source), QString::fromUtf8(target),
                              office::Format::Word, nullptr)
               ? 1
               : 0;
}
}
