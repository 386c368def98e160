// Recovery through the program's windows: the copies a crashed program left
// are offered, and restored into document windows, deleted or kept.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "filenames.h"
#include "frame/filecommands.h"
#include "frame/mainwindow.h"
#include "prerequisites.h"
#include "qtestmain.h"
#include "recovery/autosave.h"
#include "recovery/recovery.h"
#include "recoveryhelpers.h"
#include "scopedenv.h"
#include "settingsstore.h"
#include "testhelpers.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QScopeGuard>

#include <cstdio>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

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
    void copyOnlyWhileChanged_data();
    void copyOnlyWhileChanged();
    void restoredNames_data();
    void restoredNames();
    void copyFailureWarnsOnce_data();
    void copyFailureWarnsOnce();
    void unwritableSettingsStillOfferRecovery_data();
    void unwritableSettingsStillOfferRecovery();
    void restoredTextKeepsItsEncoding_data();
    void restoredTextKeepsItsEncoding();
    void restoredIntoTheFilesOwnWindow();
    void fileChangedSinceItsCopyIsTold_data();
    void fileChangedSinceItsCopyIsTold();
    void copyKeepsTheFileAsTheTextKnowsIt();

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
    QDir(m_state).removeRecursively();
    QVERIFY(SettingsStore::SetStringValue("DefSavePath", m_dir->path() + "/"));
    m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void RecoveryWindowsTest::cleanup()
{
    recovery::setChooser({});
    MessageRecorder answers(QMessageBox::No);
    m_main->close();
    m_main.reset();
    m_dir.reset();
}

void RecoveryWindowsTest::crashedProgram()
{
    m_named = m_dir->filePath("письмо.rtf");
    QVERIFY(writeRtf(m_named, "Сохраненный текст"));
    const QStringList copies = deadProgram(
        m_state, {{m_named, "Сохраненный текст и несохраненная правка"}, {"Документ1", "Новый текст"}});
    QCOMPARE(copies.size(), 2);
    m_namedCopy = copies[0];
    m_untitledCopy = copies[1];
}

void RecoveryWindowsTest::answers_data()
{
    QTest::addColumn<int>("action");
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
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Safety copy " + QRegularExpression::escape(m_untitledCopy) +
                                            " not restored: "));
    recovery::offer(*m_main, m_state);
    QCOMPARE(windows().size(), 1);
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages[0].text.contains("Документ1"));
    const QList<SafetyCopy> left = autosavejournal::orphanedCopies(m_state);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0].documentName, QString("Документ1"));
}

// A copy kept for later keeps its name and text: this program's windows
// write copies of their own, and the next start offers the same copies again.
void RecoveryWindowsTest::restoredCopyIsNotOverwrittenMeanwhile()
{
    crashedProgram();
    for (int start = 0; start < 2; ++start) {
        recovery::setChooser([](QWidget *, const QList<SafetyCopy> &) { return recovery::Answer{}; });
        recovery::offer(*m_main, m_state);
        TfmTavEditor *fresh = m_main->FileNew();
        fresh->Editor()->insertPlainText("другой текст");
        fresh->tmrAutoSaveTimer();
        QVERIFY(fresh->AutoSaveName() != m_untitledCopy);
        const QList<SafetyCopy> left = autosavejournal::orphanedCopies(m_state);
        QCOMPARE(left.size(), 2);
        QCOMPARE(left[0].copyPath, m_namedCopy);
        QCOMPARE(left[1].copyPath, m_untitledCopy);
        QCOMPARE(readRtf(m_untitledCopy), QString("Новый текст"));
    }
}

// A restored document comes back under its name: an untitled one keeps its
// number when no open window has it (and New goes on after it), and only a
// document that was modified comes back modified.
void RecoveryWindowsTest::restoredNames_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("openBefore"); // untitled windows open already
    QTest::addColumn<QString>("restoredAs");
    QTest::addColumn<QString>("nextNew");
    QTest::newRow("untitled, its number free") << "Документ2" << true << 0 << "Документ2" << "Документ3";
    QTest::newRow("untitled, its number taken") << "Документ1" << true << 1 << "Документ2" << "Документ3";
    QTest::newRow("untitled, a lower number free") << "Документ3" << true << 1 << "Документ3" << "Документ4";
    QTest::newRow("named, modified") << "/texts/a.rtf" << true << 0 << "/texts/a.rtf" << "Документ1";
    QTest::newRow("named, not modified") << "/texts/a.rtf" << false << 0 << "/texts/a.rtf" << "Документ1";
    // A name that is not UTF-8 comes back with its bytes, through the journal too.
    const QString foreign = filenames::fromNative("/texts/\xCF\xE8\xF1\xFC\xEC\xEE.rtf");
    QTest::newRow("named, not UTF-8") << foreign << true << 0 << foreign << "Документ1";
}

void RecoveryWindowsTest::restoredNames()
{
    QFETCH(QString, document);
    QFETCH(bool, modified);
    QFETCH(int, openBefore);
    QFETCH(QString, restoredAs);
    QFETCH(QString, nextNew);
    for (int i = 0; i < openBefore; ++i)
        m_main->FileNew();
    QCOMPARE(deadProgram(m_state, {{document, "текст"}}, modified).size(), 1);
    recovery::setChooser([](QWidget *, const QList<SafetyCopy> &) {
        return recovery::Answer{recovery::Action::Restore, {0}};
    });
    recovery::offer(*m_main, m_state);
    QCOMPARE(int(windows().size()), openBefore + 1);
    TfmTavEditor *restored = windows().last();
    QCOMPARE(restored->DocumentName(), restoredAs);
    QCOMPARE(restored->Editor()->toPlainText(), QString("текст"));
    QCOMPARE(restored->Editor()->document()->isModified(), modified);
    QCOMPARE(m_main->FileNew()->DocumentName(), nextNew);
    QVERIFY(autosavejournal::orphanedCopies(m_state).isEmpty());
}

void RecoveryWindowsTest::theDialog()
{
    crashedProgram();
    QList<SafetyCopy> copies = autosavejournal::orphanedCopies(m_state);
    RecoveryDialog dialog(copies, m_main.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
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
    QTest::newRow("undone to the text as it was") << "unmodify" << false;
}

void RecoveryWindowsTest::copyWrittenOnlyWhenDue()
{
    QFETCH(QString, change);
    QFETCH(bool, written);
    TfmTavEditor *window = m_main->FileNew();
    window->Editor()->insertPlainText("Текст");
    window->tmrAutoSaveTimer();
    const QString copy = window->AutoSaveName();
    QCOMPARE(readRtf(copy), QString("Текст"));
    QCOMPARE(AutoSaveJournal::instance().entries().size(), 1);
    QCOMPARE(AutoSaveJournal::instance().entries()[0].copyPath, copy);
    // A marker shows whether the next tick writes.
    QVERIFY(writeRtf(copy, "метка"));
    if (change == "type") {
        window->Editor()->moveCursor(QTextCursor::End);
        window->Editor()->insertPlainText("!");
    } else if (change == "bold") {
        window->Editor()->selectAll();
        window->Editor()->setFontWeight(QFont::Bold);
    } else if (change == "delete") {
        QVERIFY(QFile::remove(copy));
    } else if (change == "unmodify") {
        window->Editor()->document()->setModified(false);
    }
    window->tmrAutoSaveTimer();
    QCOMPARE(QFile::exists(copy) && readRtf(copy) != "метка", written);
    // The copy is the user's alone, in their private folder.
    if (written) {
        QVERIFY(copy.startsWith(m_state + "/copies/"));
        QCOMPARE(QFileInfo(copy).permissions() & 0x0077, QFile::Permissions());
    }
    // Closing deletes the copy and leaves the journal.
    MessageRecorder answers(QMessageBox::No);
    window->close();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(AutoSaveJournal::instance().entries().isEmpty());
}

// A copy exists only while the document differs from its file: none for a
// document as opened, none after saving, and two programs never share one.
void RecoveryWindowsTest::copyOnlyWhileChanged_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("copy");
    QTest::newRow("opened, unchanged") << "open" << false;
    QTest::newRow("opened, changed") << "open type" << true;
    QTest::newRow("changed, then saved") << "open type save" << false;
    QTest::newRow("saved, then changed again") << "open type save type" << true;
    QTest::newRow("untitled, typed into") << "new type" << true;
}

void RecoveryWindowsTest::copyOnlyWhileChanged()
{
    QFETCH(QString, history);
    QFETCH(bool, copy);
    const QString file = m_dir->filePath("текст.rtf");
    QVERIFY(writeRtf(file, "Текст"));
    TfmTavEditor *window = nullptr;
    for (const QString &step : history.split(' ')) {
        if (step == "open") {
            window = m_main->CreateDocumentWindow();
            QVERIFY(window->LoadDocumentFile(file));
        } else if (step == "new") {
            window = m_main->FileNew();
        } else if (step == "type") {
            window->Editor()->moveCursor(QTextCursor::End);
            window->Editor()->insertPlainText("!");
        } else if (step == "save") {
            QVERIFY(window->SaveDocument());
        }
        window->tmrAutoSaveTimer();
    }
    QCOMPARE(QFile::exists(window->AutoSaveName()), copy);
    QCOMPARE(AutoSaveJournal::instance().entries().size(), copy ? 1 : 0);
    // Nothing is ever written beside the document.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"текст.rtf"});
}

// Safety copies that cannot be written (the state folder is blocked, the disk
// is full): the user hears of it once, and the work goes on.
void RecoveryWindowsTest::copyFailureWarnsOnce_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file where the state folder goes") << "blocked" << "";
    QTest::newRow("full disk") << "full" << "Недостаточно места на диске";
}

void RecoveryWindowsTest::copyFailureWarnsOnce()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    autosave::rearmWarning();
    QDir(m_state).removeRecursively();
    bool mounted = false;
    if (failure == "blocked") {
        QVERIFY(writeRtf(m_state, "не папка"));
    } else {
        QVERIFY(QDir().mkpath(m_state));
        QREQUIRE_PREREQUISITE(::geteuid() == 0 &&
                                  ::mount("tmpfs", QFile::encodeName(m_state).constData(), "tmpfs", 0,
                                          "size=64k,mode=0700") == 0,
                              "root, to mount a small tmpfs");
        mounted = true;
        QVERIFY(AutoSaveJournal::instance().prepare());
        QFile filler(m_state + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(QFile::encodeName(m_state).constData(), MNT_DETACH);
        QFile::remove(m_state);
    });
    TfmTavEditor *window = m_main->FileNew();
    window->Editor()->insertPlainText("Текст, который не пропадёт");
    MessageRecorder messages;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Safety copy .* not written"));
    window->tmrAutoSaveTimer();
    window->Editor()->insertPlainText("!");
    window->tmrAutoSaveTimer();
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].icon, QMessageBox::Warning);
    QVERIFY2(messages.messages[0].text.contains(reason), qPrintable(messages.messages[0].text));
    QVERIFY(window->Editor()->document()->isModified());
    QVERIFY(window->Editor()->toPlainText().startsWith("Текст, который"));
}

// Settings that cannot be written are no reason to stop: the program comes
// up, says so once (with the reason and the settings file), and offers what
// a crashed program left, as always.
void RecoveryWindowsTest::unwritableSettingsStillOfferRecovery_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    // root may write into any folder: a read-only mount stands in for it.
    QTest::newRow("read-only settings folder")
        << "read-only" << (::geteuid() == 0 ? "Диск доступен только для чтения" : "Доступ запрещён");
    QTest::newRow("full disk") << "full" << "Недостаточно места на диске";
}

void RecoveryWindowsTest::unwritableSettingsStillOfferRecovery()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    crashedProgram();
    QTemporaryDir config;
    ScopedEnv ownConfig("XDG_CONFIG_HOME", config.path());
    const QString folder = config.filePath("tarnavel");
    QVERIFY(SettingsStore::SetBoolValue("SaveFormPosition", true)); // a store as a run leaves it
    QVERIFY(SettingsStore::SetStringValue("DefSavePath", m_dir->path() + "/"));
    bool mounted = false;
    const QByteArray where = QFile::encodeName(folder);
    if (failure == "read-only" && ::geteuid() != 0) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (failure == "read-only") {
        mounted = ::mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) == 0;
        QREQUIRE_PREREQUISITE(mounted && ::mount(nullptr, where.constData(), nullptr,
                                                 MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0,
                              "a read-only bind mount (root may make one)");
    } else {
        QFile stored(folder + "/tarnavel.ini");
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray ini = stored.readAll();
        QREQUIRE_PREREQUISITE(::geteuid() == 0 && ::mount("tmpfs", where.constData(), "tmpfs", 0,
                                                          "size=64k,mode=0700") == 0,
                              "root, to mount a small tmpfs");
        mounted = true;
        QFile copy(folder + "/tarnavel.ini");
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(ini) == ini.size());
        copy.close();
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const auto restore = qScopeGuard([&] {
        if (mounted)
            ::umount2(where.constData(), MNT_DETACH);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    QVERIFY(!SettingsStore::SetIntValue("fmWidth", 1));

    int offered = 0;
    recovery::setChooser([&](QWidget *, const QList<SafetyCopy> &copies) {
        offered = int(copies.size());
        return recovery::Answer{recovery::Action::Restore, {0, 1}};
    });
    MessageRecorder messages(QMessageBox::No);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The settings store refused a write (%1): "
                                                                 "the program goes on with what it read")
                                                      .arg(reason)));
    {
        TfmTavMain started(QSize(1024, 768));
        started.show();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text,
                 QStringLiteral("Ошибки в системном реестре. Возможно программа \"Тарнавел\" не установлена"));
        const QString details = messages.messages[0].details;
        QVERIFY2(details.contains(reason) && details.contains(folder + "/tarnavel.ini"),
                 qPrintable(details));
        recovery::install(started);
        QTRY_COMPARE(offered, 2);
        QCOMPARE(started.documentWindows().size(), 2);
        QCOMPARE(started.documentWindows()[1]->Editor()->toPlainText(), QString("Новый текст"));
        for (TfmTavEditor *window : started.documentWindows())
            window->closeWithoutQuery();
    }
    // The exit's refused writes are not said a second time.
    QCOMPARE(messages.messages.size(), 1);
}

// A text document restored from its safety copy (which is RTF) is saved in
// the encoding and with the line ends its file had, as the journal noted
// them, or as the file's head tells for a journal without them.
void RecoveryWindowsTest::restoredTextKeepsItsEncoding_data()
{
    QTest::addColumn<bool>("noted");    // the journal names the file's form
    QTest::addColumn<bool>("fileGone"); // the file is gone when the copy is restored
    QTest::newRow("noted, the file as it was") << true << false;
    QTest::newRow("noted, the file gone since") << true << true;
    QTest::newRow("an older journal: told by the file") << false << false;
}

void RecoveryWindowsTest::restoredTextKeepsItsEncoding()
{
    QFETCH(bool, noted);
    QFETCH(bool, fileGone);
    const QString file = m_dir->filePath("заметки.txt");
    const QByteArray old("\xEC\xE8\xF0\r\n\xE4\xEE\xEC\r\n"); // "мир", "дом" in Windows-1251
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(old) == old.size());
    out.close();
    TfmTavEditor *window = m_main->CreateDocumentWindow();
    QVERIFY(window->LoadDocumentFile(file));
    window->Editor()->insertPlainText("\u0416"); // Ж
    window->tmrAutoSaveTimer();
    QCOMPARE(AutoSaveJournal::instance().entries().size(), 1);
    const SafetyCopy written = AutoSaveJournal::instance().entries()[0];
    QCOMPARE(written.fileForm, QString("txt:windows-1251/crlf"));
    {
        // The program dies: its copy is left with its journal.
        AutoSaveJournal dead(m_state, AutoSaveJournal::newInstanceName());
        QVERIFY(dead.prepare());
        QVERIFY(QFile::copy(written.copyPath, dead.copyPath(1)));
        dead.record(this, SafetyCopy{dead.copyPath(1), file, false, true, written.written,
                                     noted ? written.fileForm : QString(),
                                     noted ? written.fileStamp : QString()});
    }
    window->Editor()->document()->setModified(false);
    window->close();
    if (fileGone)
        QVERIFY(QFile::remove(file));

    recovery::setChooser([](QWidget *, const QList<SafetyCopy> &) {
        return recovery::Answer{recovery::Action::Restore, {0}};
    });
    MessageRecorder messages;
    recovery::offer(*m_main, m_state);
    // The file gone since its copy was written is said.
    QCOMPARE(messages.messages.size(), fileGone ? 1 : 0);
    QCOMPARE(windows().size(), 1);
    TfmTavEditor *restored = windows()[0];
    QCOMPARE(restored->DocumentName(), file);
    QVERIFY(restored->SaveDocument());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), "\xC6" + old);
}

// A file opened while the recovery dialog is up (from the command line, or
// handed over by a later start) has one window: its copy is restored into it.
void RecoveryWindowsTest::restoredIntoTheFilesOwnWindow()
{
    crashedProgram();
    QVERIFY(m_main->fileCommands()->openFile(m_named));
    recovery::setChooser([](QWidget *, const QList<SafetyCopy> &) {
        return recovery::Answer{recovery::Action::Restore, {0, 1}};
    });
    recovery::offer(*m_main, m_state);
    QCOMPARE(windows().size(), 2);
    TfmTavEditor *file = windows()[0];
    QCOMPARE(file->DocumentName(), m_named);
    QCOMPARE(file->Editor()->toPlainText(), QString("Сохраненный текст и несохраненная правка"));
    QVERIFY(file->Editor()->document()->isModified());
    QCOMPARE(readRtf(file->AutoSaveName()), file->Editor()->toPlainText());
    QCOMPARE(windows()[1]->DocumentName(), QString("Документ1"));
    QCOMPARE(readRtf(m_named), QString("Сохраненный текст"));
    QVERIFY(autosavejournal::orphanedCopies(m_state).isEmpty());
}

// Another program changed or removed a document's file after its copy was
// written: the restored text lacks that change, and the user hears so before
// a save writes over it. A file as it was says nothing.
void RecoveryWindowsTest::fileChangedSinceItsCopyIsTold_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("told"); // empty: nothing said
    QTest::newRow("the file as it was") << "none" << "";
    QTest::newRow("written by another program") << "write" << "(изменен)";
    QTest::newRow("replaced by a new file of the same size") << "replace" << "(изменен)";
    QTest::newRow("removed") << "remove" << "(удален или переименован)";
}

void RecoveryWindowsTest::fileChangedSinceItsCopyIsTold()
{
    QFETCH(QString, change);
    QFETCH(QString, told);
    crashedProgram();
    if (change == "write") {
        QVERIFY(writeRtf(m_named, "Сохраненный текст и правка коллеги"));
    } else if (change == "replace") {
        const QString other = m_dir->filePath("другое.rtf");
        QVERIFY(writeRtf(other, "Сохраненный текст"));
        QVERIFY(::rename(QFile::encodeName(other), QFile::encodeName(m_named)) == 0);
    } else if (change == "remove") {
        QVERIFY(QFile::remove(m_named));
    }
    recovery::setChooser([](QWidget *, const QList<SafetyCopy> &) {
        return recovery::Answer{recovery::Action::Restore, {0, 1}};
    });
    MessageRecorder messages(QMessageBox::No);
    recovery::offer(*m_main, m_state);
    QCOMPARE(windows().size(), 2);
    TfmTavEditor *restored = windows()[0];
    QCOMPARE(restored->Editor()->toPlainText(), QString("Сохраненный текст и несохраненная правка"));
    if (!told.isEmpty()) {
        QCOMPARE(messages.messages.size(), 1);
        const QString text = messages.messages[0].text;
        QVERIFY2(text.contains("письмо.rtf " + told), qPrintable(text));
        QVERIFY2(!text.contains("Документ1"), qPrintable(text));
        QVERIFY(text.contains("«Сохранить как»"));
    }
    QCOMPARE(messages.messages.size(), told.isEmpty() ? 0 : 1);

    // Save asks before it writes over another program's version (Нет keeps
    // it); a file as it was, or one that is gone, is written at once.
    const QString before = change == "remove" ? QString() : readRtf(m_named);
    messages.messages.clear();
    const bool saved = restored->SaveDocument();
    const bool asks = change == "write" || change == "replace";
    QCOMPARE(messages.messages.size(), asks ? 1 : 0);
    if (asks) {
        QVERIFY2(messages.messages[0].text.contains("изменен другой программой после того"),
                 qPrintable(messages.messages[0].text));
        QVERIFY(!saved);
        QCOMPARE(readRtf(m_named), before);
        QVERIFY(restored->Editor()->document()->isModified());
    } else {
        QVERIFY(saved);
        QCOMPARE(readRtf(m_named), QString("Сохраненный текст и несохраненная правка"));
    }
}

// Another program changes the file while the window has unsaved text and
// nobody has looked at the window since: the copy written then notes the file
// as the window read it, so that a recovery from that copy tells the change.
void RecoveryWindowsTest::copyKeepsTheFileAsTheTextKnowsIt()
{
    const QString name = m_dir->filePath("глава.rtf");
    QVERIFY(writeRtf(name, "Текст"));
    TfmTavEditor *window = m_main->fileCommands()->openFile(name);
    QVERIFY(window);
    const QString asRead = autosave::fileStamp(name);
    window->Editor()->moveCursor(QTextCursor::End);
    window->Editor()->insertPlainText(" и правка");
    QVERIFY(writeRtf(name, "Текст коллеги, длиннее прежнего"));
    QVERIFY(autosave::fileStamp(name) != asRead);
    window->tmrAutoSaveTimer();
    const QList<SafetyCopy> entries = AutoSaveJournal::instance().entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].documentName, name);
    QCOMPARE(entries[0].fileStamp, asRead);
}

TARNAVEL_TEST_MAIN(RecoveryWindowsTest)
#include "tst_windows.moc"
