// Not a test: shows the main window with a document and the Find and Replace
// dialog over it, and saves pictures of both for a person to look at.
// Usage: frame_screenshots OUTPUT-FOLDER (run it under a display or Xvfb).
#include "dialogs/findreplacedialog.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/findcommands.h"
#include "frame/mainwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TfmTavMain main;
    main.resize(900, 600);
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
    TfmTavEditor *window = main.FileNew();
    window->Editor()->setPlainText(
        QStringLiteral("Вы слышите мой голос. Мой голос ведет вас, и с каждым словом вам "
                       "спокойнее.\nДыхание ровное, голос тихий и мягкий."));
    main.findCommands()->EditReplace();
    TfmFindReplace *dialog = main.findCommands()->dialog();
    dialog->findChild<QLineEdit *>(QStringLiteral("edFindText"))->setText(QStringLiteral("голос"));
    dialog->findChild<QLineEdit *>(QStringLiteral("edReplaceText"))->setText(QStringLiteral("звук"));
    dialog->findChild<QPushButton *>(QStringLiteral("btFindNext"))->click();
    dialog->findChild<QPushButton *>(QStringLiteral("btFindNext"))->click();
    dialog->move(main.geometry().center() - QPoint(dialog->width() / 2, 0));
    QTest::qWait(300);
    dialog->grab().save(folder + QStringLiteral("/find-replace.png"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/find-over-main.png"));
    main.findCommands()->EditFind();
    QTest::qWait(300);
    dialog->grab().save(folder + QStringLiteral("/find.png"));
    window->Editor()->document()->setModified(false);
    return 0;
}
