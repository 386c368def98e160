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
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++dialogsSeen;
            poll.stop();
            if (steps)
                steps(dialog);
            dialog->reject();
        });
        poll.start();
        return m_create(path.constData());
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

private:
    void *m_handle = nullptr;
    TCreatePreview m_create = nullptr;
};
