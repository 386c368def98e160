#include "officeconvert.h"

#include "officebridge.h"

namespace sonprobe {

// Through the office bridge this plug-in links: its own office process, started
// at the first Word report of the run and kept until the program exits.
bool convertRtfToWord(const QString &rtfPath, const QString &docPath, QString *error)
{
    return ::convertRtfToWord(rtfPath, docPath, error);
}

} // namespace sonprobe
