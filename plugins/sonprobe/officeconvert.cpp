#include "officeconvert.h"

#include "documentio.h"
#include "officeprogress.h"
#include "prompts.h"

namespace sonprobe {

bool writeThroughOffice(QWidget *parent, const QString &rtfPath, const QString &docPath)
{
    const office::ProgressWhileAlive progress;
    if (!ConnectWord())
        return false;
    docio::Format format = docio::formatOfName(docPath);
    if (!docio::needsOffice(format))
        format = docio::Format::Word;
    QString error;
    // The document reaches docPath only whole: a cancelled or failed
    // conversion leaves no file behind.
    const bool written = docio::convertFile(rtfPath, docPath, format, &error);
    ReleaseWord();
    if (!written && office::lastStatus() != office::Status::Cancelled)
        office::showError(parent, error);
    return written;
}

} // namespace sonprobe
