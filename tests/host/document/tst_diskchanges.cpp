// A document's file changed by another program: the window says so once when
// it is next the active one (or at once while it is), reads the file again or
// keeps the text as typed, Save asks before writing over the other program's
// file, and the window's own saves ask nothing.
#include "document/diskfile.h"
#include "filestesthelpers.h"
#include "nativenames.h"
#include "qtestmain.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What another program does to the file, through a shell of its own.
enum class Outside
{
    Writes,   // writes the file in place
    Replaces, // writes a new file and renames it over the old one
    Removes,
};

void outside(Outside what, const QString &path, const QByteArray &bytes)
{
    const QString script = what == Outside::Writes     ? QStringLiteral("printf '%s' \"$1\" > \"$2\"")
                           : what == Outside::Replaces ? QStringLiteral("printf '%s' \"$1\" > \"$2.new\" && mv \"$2.new\" \"$2\"")
                                                       : QStringLiteral("rm \"$2\"");
    QCOMPARE(QProcess::execute(QStringLiteral("sh"),
                               {QStringLiteral("-c"), script, QStringLiteral("sh"),
                                QString::fromUtf8(bytes), path}),
             0);
}

} // namespace

Q_DECLARE_METATYPE(Outside)

class DiskChangesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toldWhenNextActive_data();
    void toldWhenNextActive();
    void toldAtOnceWhileActive();
    void followsANameThatIsNotUtf8();
    void waitsForAnotherWindowsQuestion();
    void ownSaveAsksNothing();
    void saveAsksBeforeOverwriting_data();
    void saveAsksBeforeOverwriting();
    void closingAfterTheFileWentAsks_data();
    void closingAfterTheFileWentAsks();

private:
    TfmTavEditor *open(const QByteArray &rtf);

    FakeStore m_store;
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<TfmTavMain> m_main;
};

void DiskChangesTest::init()
{
    QVERIFY(m_store.loaded());
    m_store.reset();
    m_path = m_dir.filePath(QStringLiteral("сеанс.rtf"));
    m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void DiskChangesTest::cleanup()
{
    MessageRecorder no(QMessageBox::No);
    m_main->close();
    m_main.reset();
}

TfmTavEditor *DiskChangesTest::open(const QByteArray &rtf)
{
    writeBytes(m_path, rtf);
    return m_main->fileCommands()->openFile(m_path);
}

void DiskChangesTest::toldWhenNextActive_data()
{
    QTest::addColumn<Outside>("what");
    QTest::addColumn<bool>("typed"); // the user has typed in the window since it was read
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("modified");
    QTest::newRow("written, read again")
        << Outside::Writes << false << QMessageBox::Yes << "their version" << false;
    QTest::newRow("written, kept") << Outside::Writes << false << QMessageBox::No << "mine" << true;
    QTest::newRow("renamed over, read again")
        << Outside::Replaces << false << QMessageBox::Yes << "their version" << false;
    QTest::newRow("renamed over, kept")
        << Outside::Replaces << false << QMessageBox::No << "mine" << true;
    QTest::newRow("removed") << Outside::Removes << false << QMessageBox::Ok << "mine" << true;
    QTest::newRow("typed, written, kept")
        << Outside::Writes << true << QMessageBox::No << "typed mine" << true;
    QTest::newRow("typed, renamed over, read again")
        << Outside::Replaces << true << QMessageBox::Yes << "their version" << false;
    QTest::newRow("typed, removed")
        << Outside::Removes << true << QMessageBox::Ok << "typed mine" << true;
}

void DiskChangesTest::toldWhenNextActive()
{
    QFETCH(Outside, what);
    QFETCH(bool, typed);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, text);
    QFETCH(bool, modified);
    MessageRecorder messages(QMessageBox::Cancel);
    TfmTavEditor *window = open("{\\rtf1 mine}");
    QVERIFY(window);
    if (typed)
        window->Editor()->insertPlainText(QStringLiteral("typed "));
    TfmTavEditor *other = m_main->FileNew();
    outside(what, m_path, "{\\rtf1 their version}");
    QVERIFY(messages.messages.isEmpty()); // not the active window: nothing yet

    messages.answer(answer);
    m_main->bringToFront(window);
    QTRY_COMPARE(messages.messages.size(), 1);
    const prompts::Message &told = messages.messages.first();
    if (what == Outside::Removes) {
        QCOMPARE(told.caption, QStringLiteral("Предупреждение"));
        QCOMPARE(told.text, QStringLiteral("Файл %1 удален или переименован другой программой. "
                                           "Текст остается в окне; сохраните его, чтобы не "
                                           "потерять.")
                                .arg(m_path));
    } else {
        // Reading again would throw away what was typed: the question says
        // so, and Enter keeps the text.
        QCOMPARE(told.caption, QStringLiteral("Подтвердить"));
        QCOMPARE(told.text,
                 QStringLiteral("Файл %1 изменен другой программой. Загрузить его заново?%2")
                     .arg(m_path, typed ? QStringLiteral(" Несохраненные изменения в этом окне "
                                                         "будут потеряны.")
                                        : QString()));
        QCOMPARE(told.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(told.defaultButton, typed ? QMessageBox::No : QMessageBox::Yes);
    }
    QCOMPARE(editorText(window), text);
    QCOMPARE(window->Editor()->document()->isModified(), modified);
    QCOMPARE(m_main->statusPanel(1)->text(), modified ? QStringLiteral("Изменен") : QString());

    // Told once: coming back again asks nothing more.
    m_main->bringToFront(other);
    m_main->bringToFront(window);
    QCoreApplication::processEvents();
    QCOMPARE(messages.messages.size(), 1);
    window->Editor()->document()->setModified(false);
}

// While the user looks at the window, a change is told without switching.
void DiskChangesTest::toldAtOnceWhileActive()
{
    MessageRecorder messages(QMessageBox::Yes);
    TfmTavEditor *window = open("{\\rtf1 mine}");
    QVERIFY(window);
    QCOMPARE(m_main->mdiArea()->currentSubWindow(), window);
    outside(Outside::Replaces, m_path, "{\\rtf1 theirs}");
    QTRY_COMPARE(messages.messages.size(), 1);
    QCOMPARE(editorText(window), QStringLiteral("theirs"));
}

// A file whose name is not UTF-8 (a Windows-1251 name, say) is followed by
// the name's own bytes like any other.
void DiskChangesTest::followsANameThatIsNotUtf8()
{
    const QString name =
        filenames::fromNative(filenames::toNative(m_dir.path()) + "/\xCF\xE8\xF1\xFC\xEC\xEE.rtf");
    QVERIFY(filenames::hasForeignBytes(name));
    const auto removed = qScopeGuard([&name] { ::unlink(filenames::toNative(name).constData()); });
    QVERIFY(nativenames::write(name, "{\\rtf1 mine}"));
    MessageRecorder messages(QMessageBox::Cancel);
    TfmTavEditor *window = m_main->fileCommands()->openFile(name);
    QVERIFY(window);
    m_main->FileNew();
    QVERIFY(nativenames::write(name, "{\\rtf1 their version}"));

    messages.answer(QMessageBox::Yes);
    m_main->bringToFront(window);
    QTRY_COMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().text,
             QStringLiteral("Файл %1 изменен другой программой. Загрузить его заново?")
                 .arg(filenames::display(name)));
    QCOMPARE(editorText(window), QStringLiteral("their version"));
}

// Over a modal window of its own (a plug-in's report, the settings) the
// question waits until that window is closed and the document active again.
void DiskChangesTest::waitsForAnotherWindowsQuestion()
{
    MessageRecorder messages(QMessageBox::No);
    TfmTavEditor *window = open("{\\rtf1 mine}");
    QVERIFY(window);
    TfmTavEditor *other = m_main->FileNew();
    outside(Outside::Writes, m_path, "{\\rtf1 their version}");
    QDialog modal(m_main.get());
    modal.setModal(true);
    modal.show();
    QVERIFY(QApplication::activeModalWidget() == &modal);
    window->CheckDiskFile();
    QVERIFY(messages.messages.isEmpty());
    modal.close();
    m_main->bringToFront(other);
    m_main->bringToFront(window);
    QTRY_COMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().caption, QStringLiteral("Подтвердить"));
    window->Editor()->document()->setModified(false);
}

// A save writes a new file and renames it into place, which the watch sees;
// the window knows its own file and asks nothing, now or when it comes back.
void DiskChangesTest::ownSaveAsksNothing()
{
    MessageRecorder messages(QMessageBox::Cancel, true);
    TfmTavEditor *window = open("{\\rtf1 mine}");
    QVERIFY(window);
    QSignalSpy touched(window->DiskFile(), &TDiskFile::touched);
    window->Editor()->insertPlainText(QStringLiteral("more "));
    QVERIFY(window->SaveDocument());
    QVERIFY(touched.wait(5000)); // the watch saw the save, while the window is active
    QCoreApplication::processEvents();
    TfmTavEditor *other = m_main->FileNew();
    m_main->bringToFront(window);
    QCoreApplication::processEvents();
    window->Editor()->insertPlainText(QStringLiteral("and "));
    m_main->actions().FileSaveCmd->trigger(); // no question before writing either
    m_main->bringToFront(other);
    m_main->bringToFront(window);
    QCoreApplication::processEvents();
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(fileBytes(m_path).contains("more and mine"));
}

void DiskChangesTest::saveAsksBeforeOverwriting_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("fromCloseQuery");
    QTest::newRow("Save, overwrite") << QMessageBox::Yes << false;
    QTest::newRow("Save, keep theirs") << QMessageBox::No << false;
    QTest::newRow("closing, overwrite") << QMessageBox::Yes << true;
    QTest::newRow("closing, keep theirs") << QMessageBox::No << true;
}

// The user kept the text as typed; saving it would throw away what the other
// program wrote, so Save asks first. Keeping theirs writes nothing, and a
// close stays open with the text.
void DiskChangesTest::saveAsksBeforeOverwriting()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, fromCloseQuery);
    MessageRecorder messages(QMessageBox::Cancel);
    TfmTavEditor *window = open("{\\rtf1 mine}");
    QVERIFY(window);
    m_main->FileNew();
    outside(Outside::Writes, m_path, "{\\rtf1 their version}");
    messages.answer(QMessageBox::No); // keep the text as typed
    m_main->bringToFront(window);
    QTRY_COMPARE(messages.messages.size(), 1);
    window->Editor()->insertPlainText(QStringLiteral("changed "));

    if (fromCloseQuery)
        messages.answer(QMessageBox::Yes); // "Сохранить изменения в файле ...?"
    messages.answer(answer);
    if (fromCloseQuery)
        QCOMPARE(window->close(), answer == QMessageBox::Yes);
    else
        m_main->actions().FileSaveCmd->trigger();
    const prompts::Message &asked = messages.messages.last();
    QCOMPARE(asked.caption, QStringLiteral("Подтвердить"));
    QCOMPARE(asked.text, QStringLiteral("Файл %1 изменен другой программой после того, как был "
                                        "открыт или сохранен. Записать текст поверх него?")
                             .arg(m_path));
    QCOMPARE(messages.messages.size(), fromCloseQuery ? 3 : 2);
    const bool overwritten = answer == QMessageBox::Yes;
    QCOMPARE(fileBytes(m_path).contains("changed mine"), overwritten);
    QCOMPARE(fileBytes(m_path).contains("their version"), !overwritten);
    if (overwritten && fromCloseQuery)
        return;
    QVERIFY(m_main->documentWindows().contains(window));
    QCOMPARE(window->Editor()->document()->isModified(), !overwritten);
    if (!overwritten)
        return;
    // Once written, the file is the window's own again.
    m_main->actions().FileSaveCmd->trigger();
    QCOMPARE(messages.messages.size(), 2);
}

void DiskChangesTest::closingAfterTheFileWentAsks_data()
{
    QTest::addColumn<bool>("exit"); // the program's exit, else the window's own close
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("close, saved again") << false << QMessageBox::Yes;
    QTest::newRow("close, let go") << false << QMessageBox::No;
    QTest::newRow("close, cancelled") << false << QMessageBox::Cancel;
    QTest::newRow("exit, saved again") << true << QMessageBox::Yes;
    QTest::newRow("exit, cancelled") << true << QMessageBox::Cancel;
}

// Another program removed the file of a window the user has not looked at
// since: nothing was typed, but the window holds the only copy of the text,
// so it has a safety copy and closing it, alone or with the program, asks as
// for a changed document.
void DiskChangesTest::closingAfterTheFileWentAsks()
{
    QFETCH(bool, exit);
    QFETCH(QMessageBox::StandardButton, answer);
    MessageRecorder messages(QMessageBox::Cancel);
    TfmTavEditor *window = open("{\\rtf1 the only copy}");
    QVERIFY(window);
    m_main->FileNew();
    outside(Outside::Removes, m_path, "");
    QVERIFY(!window->Editor()->document()->isModified());
    // Until then the text has a safety copy as a changed one has.
    const QString copy = window->AutoSaveName();
    window->tmrAutoSaveTimer();
    QVERIFY(QFile::exists(copy));

    messages.answer(answer);
    if (exit)
        m_main->close();
    else
        window->close();
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text,
             QStringLiteral("Сохранить изменения в файле %1?").arg(m_path));
    QCOMPARE(m_main->documentWindows().contains(window), answer == QMessageBox::Cancel);
    QCOMPARE(QFile::exists(m_path), answer == QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        QVERIFY(fileBytes(m_path).contains("the only copy"));
    QCOMPARE(QFile::exists(copy), answer == QMessageBox::Cancel);
    if (exit && answer == QMessageBox::Cancel) // the window asked about is the one shown
        QCOMPARE(m_main->mdiArea()->currentSubWindow(), window);
}

TARNAVEL_TEST_MAIN(DiskChangesTest)
#include "tst_diskchanges.moc"
