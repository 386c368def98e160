// The library's one export.
#include "pagepeek.h"

#include "previewdialog.h"

#include <QApplication>
#include <QThread>

#include <exception>

extern "C" PAGEPEEK_API int CreatePreview(const char *Path)
{
    // A dialog needs a widget application and its thread.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!Path || !*Path || !application || QThread::currentThread() != application->thread())
        return 0;
    try {
        return pagepeek::showPreview(QString::fromUtf8(Path)) ? 1 : 0;
    } catch (const std::exception &e) {
        qWarning("pagepeek: %s", e.what());
    } catch (...) {
        qWarning("pagepeek: the preview failed");
    }
    return 0;
}
