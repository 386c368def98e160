// Not a test: shows the main window with a document and the Find and Replace
// dialog over it, and the question about a file another program changed, and
// saves pictures of them for a person to look at.
// Usage: frame_screenshots OUTPUT-FOLDER (run it under a display or Xvfb).
#include "app/startup.h"
#include "dialogs/findreplacedialog.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/findcommands.h"
#include "frame/filecommands.h"
#include "frame/mainwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startup::installTranslations(app); // the standard buttons in Russian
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
    dialog->close();

    // A file another program rewrites while another window is active.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Сеанс расслабления.txt"));
    const auto write = [&path](const QByteArray &bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    };
    write("Первый вариант текста.");
    TfmTavEditor *changed = main.fileCommands()->openFile(path);
    main.FileNew();
    write("Второй вариант текста, записанный другой программой.");
    QTimer::singleShot(500, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/reload.png"));
        box->grab().save(folder + QStringLiteral("/reload-box.png"));
        if (auto *message = qobject_cast<QMessageBox *>(box))
            message->button(QMessageBox::No)->click();
    });
    main.bringToFront(changed);
    QTest::qWait(1000);
    changed->Editor()->document()->setModified(false);

    // The File and Edit menus, with a recent file.
    for (const char *name : {"FileMenu", "EditMenu"}) {
        auto *menu = main.findChild<QMenu *>(QLatin1String(name));
        menu->popup(main.mapToGlobal(QPoint(name[0] == 'F' ? 10 : 60, 25)));
        QTest::qWait(300);
        menu->grab().save(folder + QStringLiteral("/%1.png").arg(QLatin1String(name)));
        menu->close();
    }
    return 0;
}
