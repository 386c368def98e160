// One window per file: whichever way a file open already comes again (the
// Open dialog, the recent list, a later start of the program, a drop, another
// path to the same file), its window comes to the front with what was typed
// in it, and no second window is made; nor does Save As of another window
// make one by writing over that file.
#include "app/externalfiles.h"
#include "app/instancelink.h"
#include "filestesthelpers.h"
#include "frame/recentfiles.h"
#include "qtestmain.h"

#include <QMdiArea>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <future>

class OneWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameFileOneWindow_data();
    void sameFileOneWindow();
    void saveAsOntoAnotherWindowsFile_data();
    void saveAsOntoAnotherWindowsFile();

private:
    FakeStore m_store;
    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
};

void OneWindowTest::initTestCase()
{
    QVERIFY(m_store.loaded());
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
}

void OneWindowTest::sameFileOneWindow_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("open dialog") << "dialog";
    QTest::newRow("recent list") << "recent";
    QTest::newRow("later start") << "later start";
    QTest::newRow("drop") << "drop";
    QTest::newRow("through a link") << "link";
    QTest::newRow("through another folder name") << "dotdot";
}

void OneWindowTest::sameFileOneWindow()
{
    QFETCH(QString, way);
    auto guard = guardAgainstMessageBoxes();
    m_store.reset();
    const QString name = m_dir.filePath(QStringLiteral("текст.rtf"));
    writeBytes(name, "{\\rtf1 original}");
    FileAnswers answers;
    answers.openName = name;
    DialogHandlers handlers(answers.handlers());
    TfmTavMain main(QSize(1024, 768));
    main.show();
    // The program's wiring of files from outside (main.cpp).
    TExternalFiles external(&main, [&main](const QString &path) {
        main.fileCommands()->openFile(path);
    });

    TfmTavEditor *first = main.fileCommands()->FileOpen();
    QVERIFY(first);
    first->Editor()->moveCursor(QTextCursor::End);
    first->Editor()->insertPlainText(QStringLiteral(" typed"));
    TfmTavEditor *other = main.FileNew();
    QCOMPARE(main.ActiveDocumentWindow(), other);

    if (way == QLatin1String("dialog")) {
        main.actions().FileOpenCmd->trigger();
    } else if (way == QLatin1String("recent")) {
        main.fileCommands()->FileOpen(main.fileCommands()->recent()->RecentItems().first());
    } else if (way == QLatin1String("later start")) {
        const QString link = TInstanceLink::nameFor({});
        TInstanceLink running(link);
        QVERIFY(running.listen());
        connect(&running, &TInstanceLink::filesReceived, &main,
                [&external](const QStringList &paths) { external.openFiles(paths); });
        QSignalSpy received(&running, &TInstanceLink::filesReceived);
        auto client = std::async(std::launch::async, [&] {
            return TInstanceLink::handOver(link, commandline::files({name}, QDir::rootPath()));
        });
        QVERIFY(received.wait(5000));
        QVERIFY(client.get());
    } else if (way == QLatin1String("drop")) {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(name)});
        QWidget *target = other->Editor()->viewport();
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    } else if (way == QLatin1String("link")) {
        const QString link = m_dir.filePath(QStringLiteral("ссылка.rtf"));
        QFile::remove(link);
        QVERIFY(QFile::link(name, link));
        external.openFiles({link});
    } else {
        QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
        external.openFiles({m_dir.path() + QStringLiteral("/sub/../текст.rtf")});
    }

    QCOMPARE(main.documentWindows().size(), 2);
    QCOMPARE(main.ActiveDocumentWindow(), first);
    QCOMPARE(main.mdiArea()->currentSubWindow(), first);
    QCOMPARE(editorText(first), QStringLiteral("original typed"));
    QVERIFY(first->Editor()->document()->isModified());
    QCOMPARE(first->DocumentName(), name);
    MessageRecorder no(QMessageBox::No);
    main.close();
}

void OneWindowTest::saveAsOntoAnotherWindowsFile_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("its own name") << "name";
    QTest::newRow("through a link") << "link";
    QTest::newRow("after another program removed it") << "removed";
}

// Save As onto the file another window shows is refused with a message: that
// window's text (typed but not saved, here) stays whole, the file stays as it
// was, and the saving document keeps its name and its changes. Onto its own
// file a window saves as always.
void OneWindowTest::saveAsOntoAnotherWindowsFile()
{
    QFETCH(QString, way);
    m_store.reset();
    const QString name = m_dir.filePath(QStringLiteral("открыт.rtf"));
    writeBytes(name, "{\\rtf1 original}");
    FileAnswers answers;
    answers.openName = name;
    DialogHandlers handlers(answers.handlers());
    MessageRecorder messages(QMessageBox::Yes);
    TfmTavMain main;
    TfmTavEditor *holder = main.fileCommands()->FileOpen();
    QVERIFY(holder);
    holder->Editor()->moveCursor(QTextCursor::End);
    holder->Editor()->insertPlainText(QStringLiteral(" typed"));
    TfmTavEditor *saving = main.FileNew();
    saving->Editor()->insertPlainText(QStringLiteral("other text"));

    answers.saveName = name;
    answers.saveFilter = 2;
    if (way == QLatin1String("link")) {
        answers.saveName = m_dir.filePath(QStringLiteral("ссылка2.rtf"));
        QFile::remove(answers.saveName);
        QVERIFY(QFile::link(name, answers.saveName));
    } else if (way == QLatin1String("removed")) {
        QVERIFY(QFile::remove(name));
    }
    QVERIFY(!saving->SaveDocumentAs());

    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].caption, QStringLiteral("Ошибка"));
    QCOMPARE(messages.messages[0].text,
             QStringLiteral("Файл %1 открыт в другом окне. Закройте то окно или сохраните "
                            "документ под другим именем.")
                 .arg(answers.saveName));
    QCOMPARE(QFile::exists(name), way != QLatin1String("removed"));
    if (way != QLatin1String("removed"))
        QCOMPARE(fileBytes(name), QByteArray("{\\rtf1 original}"));
    QCOMPARE(saving->DocumentName(), QStringLiteral("Документ1"));
    QVERIFY(saving->Editor()->document()->isModified());
    QCOMPARE(editorText(holder), QStringLiteral("original typed"));

    // The window that shows the file saves over it through Save As.
    messages.messages.clear();
    answers.saveName = name;
    QVERIFY(holder->SaveDocumentAs());
    QVERIFY(fileBytes(name).contains("original typed"));
    for (TfmTavEditor *window : main.documentWindows())
        window->Editor()->document()->setModified(false);
}

TARNAVEL_TEST_MAIN(OneWindowTest)
#include "tst_onewindow.moc"
