// Drives the preview module the way the program does (loaded by path, one
// call), and acts on its dialog while it is open: a timer finds the modal
// dialog, runs the test's steps on it and closes it.
#pragma once

#include "pagepeek.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include <dlfcn.h>

#include <functional>

#include "modaldriver.h"

class PreviewDriver
{
public:
    PreviewDriver()
    {
        m_handle = dlopen(PAGEPEEK_PATH, RTLD_NOW | RTLD_LOCAL);
        if (m_handle)
            m_create = reinterpret_cast<TCreatePreview>(dlsym(m_handle, "CreatePreview"));
    }
    ~PreviewDriver()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    PreviewDriver(const PreviewDriver &) = delete;
    PreviewDriver &operator=(const PreviewDriver &) = delete;

    bool loaded() const { return m_create != nullptr; }

    // Calls CreatePreview; while its dialog is open, runs `steps` on it and
    // closes it. Returns the call's result.
    int run(const QByteArray &path, const std::function<void(QPrintPreviewDialog *)> &steps = {})
    {
        dialogsSeen = 0;
        ModalDriver modals({{QStringLiteral("QPrintPreviewDialog"),
                             [&](QWidget *window) {
                                 auto *dialog = static_cast<QPrintPreviewDialog *>(window);
                                 ++dialogsSeen;
                                 if (steps)
                                     steps(dialog);
                                 dialog->reject();
                             }}},
                           1);
        const int result = m_create(path.constData());
        unexpected = modals.unexpected;
        return result;
    }

    // Calls CreatePreview and runs `steps` on the windows as they come up,
    // the preview first; the steps close what they open. Returns the call's
    // result.
    int runSteps(const QByteArray &path, QList<ModalDriver::Step> steps)
    {
        dialogsSeen = 0;
        ModalDriver modals(std::move(steps), 1);
        const int result = m_create(path.constData());
        unexpected = modals.unexpected;
        return result;
    }

    // Prints what the dialog previews into a PDF file, as its print button
    // does once a PDF file is chosen.
    static void printToPdf(QPrintPreviewDialog *dialog, const QString &pdf)
    {
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        dialog->findChild<QPrintPreviewWidget *>()->print();
    }

    int dialogsSeen = 0;
    QStringList unexpected; // windows other than the preview, closed

private:
    void *m_handle = nullptr;
    TCreatePreview m_create = nullptr;
};
