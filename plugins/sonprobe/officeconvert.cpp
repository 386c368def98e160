#include "officeconvert.h"

namespace sonprobe {

// Until the office bridge is linked in, no office process can be reached:
// report it the way the bridge does.
bool convertRtfToWord(const QString &, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("Использование Microsoft Word невозможно");
    return false;
}

} // namespace sonprobe
