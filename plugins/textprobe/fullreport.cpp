/*
 * Both entry points follow one path: fetch the document window's text, run the analysis the item
 * number selects, then deliver the result or the error. One delivers to a modal window, the other
 * line by line to the host's callbacks.
 */
#include "fullreport.h"

#include "libraries.h"
#include "profilewindow.h"
#include "soundswindow.h"
#include "textreports.h"
#include "wordentry.h"

#include <QApplication>
#include <QCursor>

namespace textprobe {
namespace {

const QString Phonostat = QStringLiteral("phonostat");

// The wait cursor while a long text is analysed.
class WaitCursor
{
public:
    // Override cursors form a stack, so each one set needs its own restore. Tying the pair to an
    // object's lifetime covers every way out of the block.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString nameOf(const char *documentName)
{
    return QString::fromUtf8(documentName ? documentName : "");
}

} // namespace

void runItem(QWidget *documentWindow, const char *documentName, int item)
{
    const DocumentText text = documentText(documentWindow);
    QString error;
    if (item == SoundsItem) {
        SoundsReport report;
        bool ok;
        {
            // The inner block ends before any message or window opens, so the user does not face
            // those with the wait cursor.
            WaitCursor wait;
            ok = analyseSounds(text, nameOf(documentName), &report, &error);
        }
        if (!ok)
            return pluginkit::showLoadError(documentWindow, Phonostat, error);
        TextSoundsWindow window(report, documentWindow);
        window.exec();
    } else if (item == ProfileItem) {
        ProfileReport report;
        bool ok;
        {
            WaitCursor wait;
            ok = analyseProfile(text, nameOf(documentName), &report, &error);
        }
        if (!ok)
            return pluginkit::showLoadError(documentWindow, Phonostat, error);
        // The window keeps a reference to the local report. That holds because exec() returns only
        // after the window closes, and the window is destroyed before the report.
        TextProfileWindow window(report, documentWindow);
        window.exec();
    }
}

void writeSection(QWidget *documentWindow, const char *documentName, int item, TReportOutput *output)
{
    // WriteLine is required, whereas Fail is optional and tested before use.
    if (!output || !output->WriteLine)
        return;
    const DocumentText text = documentText(documentWindow);
    QString error;
    QStringList lines;
    // Stays false for an unknown item, which then leaves through the same failure branch as a
    // failed analysis.
    bool ok = false;
    if (item == SoundsItem) {
        SoundsReport report;
        ok = analyseSounds(text, nameOf(documentName), &report, &error);
        if (ok)
            lines = soundsSection(report);
    } else if (item == ProfileItem) {
        ProfileReport report;
        ok = analyseProfile(text, nameOf(documentName), &report, &error);
        if (ok)
            lines = profileSection(report);
    } else {
        error = QStringLiteral("textprobe has no item %1").arg(item);
    }
    if (!ok) {
        if (output->Fail)
            output->Fail(output->Context, error.toUtf8().constData());
        return;
    }
    // Lines go out as Windows-1251 HTML, while the error text above goes out as UTF-8. Each
    // pointer is valid only during its call, because the string behind it is a temporary.
    for (const QString &line : lines)
        output->WriteLine(output->Context, pluginkit::toCp1251Html(line).c_str());
}

} // namespace textprobe
