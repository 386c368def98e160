// Recovery through the program's windows: the copies a crashed program left
// are offered, and restored into document windows, deleted or kept.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "recovery/recovery.h"
#include "recoveryhelpers.h"
#include "settingsstore.h"
#include "testhelpers.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

// Runs recovery against a real main window, with a crash staged on disk by crashedProgram: two
// copies and the journal of a process that is not running. A chooser set through setChooser
// answers in place of the dialog, and MessageRecorder answers the message boxes, so
// recovery::offer runs without a user. The tests then look at the open windows, the files and what
// orphanedCopies would still offer. The state folder is the default one, not a temporary one, so
// init has to empty it before a main window is made.
class RecoveryWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void unreadableCopyIsReportedAndKept();
    void restoredCopyIsNotOverwrittenMeanwhile();
    void theDialog();
    void copyWrittenOnlyWhenDue_data();
    void copyWrittenOnlyWhenDue();

private:
    // Leaves the copies of a crashed program: a named document and an untitled one.
    void crashedProgram();
    QList<TfmTavEditor *> windows() const { return m_main->documentWindows(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TfmTavMain> m_main;
    QString m_state, m_named, m_namedCopy, m_untitledCopy;
};

void RecoveryWindowsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_state = AutoSaveJournal::defaultFolder();
    // The default folder outlives a test, so journals left by an earlier one would be offered here
    // too.
    QDir(m_state).removeRecursively();
    // Set before the main window exists; untitled documents then keep their copies in the test's
    // folder, as restoredCopyIsNotOverwrittenMeanwhile relies on.
    QVERIFY(SettingsStore::SetStringValue("DefSavePath", m_dir->path() + "/"));
    m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void RecoveryWindowsTest::cleanup()
{
    // The chooser may hold references to locals of the test that has just ended, so it goes first.
    recovery::setChooser({});
    // Closing a window with a modified document may ask to save; No lets it close without anyone
    // at the screen.
    MessageRecorder answers(QMessageBox::No);
    m_main->close();
    // Windows go before the folder that holds their copies.
    m_main.reset();
    m_dir.reset();
}

void RecoveryWindowsTest::crashedProgram()
{
    m_named = m_dir->filePath("письмо.rtf");
    QVERIFY(writeRtf(m_named, "Сохраненный текст"));
    m_namedCopy = m_dir->filePath(".~$письмо.rtf");
    // Differs from the saved text, so a test can tell which of the two files was read.
    QVERIFY(writeRtf(m_namedCopy, "Сохраненный текст и несохраненная правка"));
    m_untitledCopy = m_dir->filePath(".~$Документ1");
    QVERIFY(writeRtf(m_untitledCopy, "Новый текст"));
    AutoSaveJournal dead(m_state, deadProcess());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The named copy is a minute older and noted first; tests rely on index 0 for it and 1 for the
    // untitled one. The two addresses serve only as distinct owners.
    dead.record(&dead, SafetyCopy{m_namedCopy, m_named, false, now.addSecs(-60)});
    dead.record(this, SafetyCopy{m_untitledCopy, "Документ1", true, now});
}

void RecoveryWindowsTest::answers_data()
{
    QTest::addColumn<int>("action");
    // Positions in the list handed to the chooser: 0 the named document, 1 the untitled one.
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("confirmations");
    QTest::addColumn<QStringList>("windowTexts");
    QTest::addColumn<int>("offeredNextTime");
    QTest::addColumn<int>("dialogs");
    using B = QList<QMessageBox::StandardButton>;
    const int restore = int(recovery::Action::Restore), remove = int(recovery::Action::Delete),
              later = int(recovery::Action::Later);
    QTest::newRow("restore both") << restore << QList<int>{0, 1} << B{}
                                  << QStringList{"Сохраненный текст и несохраненная правка", "Новый текст"} << 0 << 1;
    QTest::newRow("restore one, keep the other") << restore << QList<int>{1} << B{} << QStringList{"Новый текст"} << 1 << 1;
    QTest::newRow("delete, confirmed") << remove << QList<int>{0, 1} << B{QMessageBox::Yes} << QStringList{} << 0 << 1;
    // No to the confirmation deletes nothing and brings the list back; the second answer is the
    // default one, so both copies remain: two offered, two dialogs.
    QTest::newRow("delete, refused, then later")
        << remove << QList<int>{0, 1} << B{QMessageBox::No} << QStringList{} << 2 << 2;
    QTest::newRow("later") << later << QList<int>{} << B{} << QStringList{} << 2 << 1;
}

void RecoveryWindowsTest::answers()
{
    QFETCH(int, action);
    QFETCH(QList<int>, chosen);
    QFETCH(QList<QMessageBox::StandardButton>, confirmations);
    QFETCH(QStringList, windowTexts);
    QFETCH(int, offeredNextTime);
    QFETCH(int, dialogs);
    crashedProgram();
    int asked = 0;
    QStringList listed;
    recovery::setChooser([&](QWidget *, const QList<SafetyCopy> &copies) {
        ++asked;
        // Emptied on each call, so the last list is compared; after a refusal it must again hold
        // both.
        listed.clear();
        for (const SafetyCopy &copy : copies)
            listed << copy.documentName;
        // After a refusal the list comes again: then "Позже".
        return asked == 1 ? recovery::Answer{recovery::Action(action), chosen} : recovery::Answer{};
    });
    MessageRecorder messages(QMessageBox::No);
    for (QMessageBox::StandardButton button : confirmations)
        messages.answer(button);

    recovery::offer(*m_main, m_state);

    QCOMPARE(asked, dialogs);
    QCOMPARE(listed, (QStringList{m_named, "Документ1"}));
    QCOMPARE(messages.messages.size(), int(confirmations.size()));
    QCOMPARE(int(windows().size()), int(windowTexts.size()));
    for (int i = 0; i < windowTexts.size(); ++i) {
        TfmTavEditor *window = windows()[i];
        QCOMPARE(window->Editor()->toPlainText(), windowTexts[i]);
        QVERIFY(window->Editor()->document()->isModified());
        // Saved where the user had it; written again as this program's copy.
        if (windowTexts[i].startsWith("Сохраненный"))
            QCOMPARE(window->DocumentName(), m_named);
        else
            QCOMPARE(window->DocumentName(), QString("Документ1"));
        // The test has run no timer tick: the copy has to be written during the restore, or a
        // second crash could lose the text.
        QCOMPARE(readRtf(window->AutoSaveName()), windowTexts[i]);
    }
    // The file the user saved is untouched until they save.
    QCOMPARE(readRtf(m_named), QString("Сохраненный текст"));
    // What is left for the next start (this program's own copies are not).
    QCOMPARE(int(autosavejournal::orphanedCopies(m_state).size()), offeredNextTime);
}

void RecoveryWindowsTest::unreadableCopyIsReportedAndKept()
{
    crashedProgram();
    QFile broken(m_untitledCopy);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a document");
    broken.close();
    recovery::setChooser([](QWidget *, const QList<SafetyCopy> &) {
        return recovery::Answer{recovery::Action::Restore, {0, 1}};
    });
    MessageRecorder messages;
    recovery::offer(*m_main, m_state);
    QCOMPARE(windows().size(), 1);
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages[0].text.contains("Документ1"));
    const QList<SafetyCopy> left = autosavejournal::orphanedCopies(m_state);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0].documentName, QString("Документ1"));
}

// A copy kept for later lies apart from the name this program's windows
// write, so a new untitled document cannot overwrite it.
void RecoveryWindowsTest::restoredCopyIsNotOverwrittenMeanwhile()
{
    crashedProgram();
    recovery::setChooser([](QWidget *, const QList<SafetyCopy> &) { return recovery::Answer{}; });
    recovery::offer(*m_main, m_state);
    TfmTavEditor *fresh = m_main->FileNew();
    // The same name the crashed program used: without the move aside, the tick below would replace
    // its text.
    QCOMPARE(fresh->AutoSaveName(), m_untitledCopy);
    fresh->tmrAutoSaveTimer();
    // Empty text: either the file is not there or it holds the new, blank document; the old text
    // must not be in it.
    QCOMPARE(readRtf(m_untitledCopy), QString());
    const QList<SafetyCopy> left = autosavejournal::orphanedCopies(m_state);
    QCOMPARE(left.size(), 2);
    QCOMPARE(readRtf(left[1].copyPath), QString("Новый текст"));
}

// Builds the dialog directly, without offer or a chooser, and works it through its widgets, which
// are found by object name.
void RecoveryWindowsTest::theDialog()
{
    crashedProgram();
    QList<SafetyCopy> copies = autosavejournal::orphanedCopies(m_state);
    RecoveryDialog dialog(copies, m_main.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Set to an existing folder, this variable makes the test leave a picture of the dialog there.
    const QString shots = qEnvironmentVariable("RECOVERY_SHOTS");
    if (!shots.isEmpty())
        dialog.grab().save(shots + "/recovery.png");
    QCOMPARE(dialog.windowTitle(), QString("Восстановление документов"));
    auto *list = dialog.findChild<QTreeWidget *>("lvCopies");
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("письмо.rtf"));
    QCOMPARE(list->topLevelItem(0)->text(1), m_dir->path());
    QCOMPARE(list->topLevelItem(1)->text(0), QString("Документ1"));
    QVERIFY(list->topLevelItem(1)->text(3).endsWith("байт"));
    // Untick the first, restore the rest.
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    dialog.findChild<QPushButton *>("btRestore")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.answer().action, recovery::Action::Restore);
    // The position in the full list, not among the ticked rows, where it would be 0.
    QCOMPARE(dialog.answer().chosen, QList<int>{1});
    // Nothing ticked: nothing to restore or delete.
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QVERIFY(!dialog.findChild<QPushButton *>("btRestore")->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton *>("btDelete")->isEnabled());
}

void RecoveryWindowsTest::copyWrittenOnlyWhenDue_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("written");
    QTest::newRow("nothing changed") << "none" << false;
    QTest::newRow("text typed") << "type" << true;
    QTest::newRow("only the format changed") << "bold" << true;
    QTest::newRow("copy deleted meanwhile") << "delete" << true;
}

void RecoveryWindowsTest::copyWrittenOnlyWhenDue()
{
    QFETCH(QString, change);
    QFETCH(bool, written);
    TfmTavEditor *window = m_main->FileNew();
    window->Editor()->setPlainText("Текст");
    window->tmrAutoSaveTimer();
    const QString copy = window->AutoSaveName();
    QCOMPARE(readRtf(copy), QString("Текст"));
    // Counts on cleanup having closed the windows of earlier tests, as instance() is not made anew
    // for each test.
    QCOMPARE(AutoSaveJournal::instance().entries().size(), 1);
    QCOMPARE(AutoSaveJournal::instance().entries()[0].copyPath, copy);
    // A marker shows whether the next tick writes.
    QVERIFY(writeRtf(copy, "метка"));
    if (change == "type") {
        window->Editor()->moveCursor(QTextCursor::End);
        window->Editor()->insertPlainText("!");
    } else if (change == "bold") {
        // The characters stay the same, so a check by plain text alone would miss this change.
        window->Editor()->selectAll();
        window->Editor()->setFontWeight(QFont::Bold);
    } else if (change == "delete") {
        QVERIFY(QFile::remove(copy));
    }
    window->tmrAutoSaveTimer();
    // With "none" the marker is still read back, so the comparison gives false, as the row says.
    QCOMPARE(readRtf(copy) != "метка", written);
    // Closing deletes the copy and leaves the journal.
    MessageRecorder answers(QMessageBox::No);
    window->close();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(AutoSaveJournal::instance().entries().isEmpty());
}

QTEST_MAIN(RecoveryWindowsTest)
#include "tst_windows.moc"
