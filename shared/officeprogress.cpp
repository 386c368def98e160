#include "officeprogress.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>

#include <memory>

namespace office {

Waiter installProgressDialog()
{
    // One dialog per call: made once the call has run for the delay, gone
    // when it ends. Until then only non-input events are handled, so
    // nothing can change the document under the call.
    auto dialog = std::make_shared<QPointer<QProgressDialog>>();
    return setWaiter([dialog](qint64 elapsed) {
        if (elapsed < 0) {
            delete dialog->data();
            *dialog = nullptr;
            return true;
        }
        if (!*dialog && elapsed >= ProgressDelayMs) {
            auto *box = new QProgressDialog(QStringLiteral("Идёт работа с документом..."),
                                            QStringLiteral("Отмена"), 0, 0,
                                            QApplication::activeWindow());
            box->setObjectName(QStringLiteral("OfficeProgress"));
            box->setProperty("helpSection", QStringLiteral("office"));
            box->setWindowTitle(QStringLiteral("Тарнавел"));
            box->setWindowModality(Qt::ApplicationModal);
            box->setMinimumDuration(0);
            box->setAutoClose(false);
            box->setAutoReset(false);
            box->show();
            *dialog = box;
        }
        QCoreApplication::processEvents(*dialog ? QEventLoop::AllEvents
                                                : QEventLoop::ExcludeUserInputEvents);
        return !(*dialog && (*dialog)->wasCanceled());
    });
}

} // namespace office
