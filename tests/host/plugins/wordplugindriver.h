// What the tests of the real word plug-in share: its item in "Расчет", and a
// bound on the modal windows a run opens.
#pragma once

#include "frame/mainwindow.h"

#include "modaldriver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

// The word plug-in's item in the main window's "Расчет", or null.
inline QAction *wordItem(TfmTavMain &main)
{
    for (QAction *a : main.CalculatingMenu()->actions())
        if (a->text() == QStringLiteral("Фоносемантика слова"))
            return a;
    return nullptr;
}

// Ends the run's modal windows after `ms`, naming the one still open, so that
// a step that never comes fails the test instead of hanging it.
inline void giveUpAfter(ModalDriver &modals, int ms)
{
    QTimer::singleShot(ms, &modals, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            qWarning("Still open: %s", qPrintable(w->objectName()));
        QApplication::exit(1);
    });
}
