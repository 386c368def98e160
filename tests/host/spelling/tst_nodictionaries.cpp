// The program without any dictionary: the switch is disabled and says which
// packages bring the dictionaries; windows work as ever, without underlines.
#include "document/editorwindow.h"
#include "frame/mainwindow.h"
#include "document/richedit.h"
#include "dialogs/settingsdialog.h"
#include "qtestmain.h"
#include "scopedenv.h"
#include "settingsstore.h"
#include "spelling/spellhighlighter.h"
#include "spelling/spellservice.h"
#include "spelltesting.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Points the dictionary search at an empty folder and checks that the program carries on. One test
// opens the settings dialog and looks at the disabled switch and its stored value, the other types
// into a document window and expects no underlines and the usual pop-up. The folder is set once in
// initTestCase(), before the first question to the service, and stays set for both tests.
class NoDictionariesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void switchIsDisabled();
    void windowsWorkWithoutUnderlines();

private:
    QTemporaryDir m_empty;
    std::unique_ptr<ScopedEnv> m_dictionaryPath;
    std::unique_ptr<MessageRecorder> m_guard;
    std::unique_ptr<FakeStore> m_store;
};

void NoDictionariesTest::initTestCase()
{
    m_guard = guardAgainstMessageBoxes();
    m_dictionaryPath = std::make_unique<ScopedEnv>("TARNAVEL_DICPATH", m_empty.path());
    m_store = std::make_unique<FakeStore>();
    QVERIFY(!SpellService::dictionariesInstalled());
}

void NoDictionariesTest::switchIsDisabled()
{
    // Stored as on, so the unchecked box below can only come from the missing dictionaries.
    QVERIFY(SettingsStore::SetBoolValue(QStringLiteral("SpellCheck"), true));
    TfmTavSettings dialog;
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("cbSpellCheck"));
    QVERIFY(box);
    QVERIFY(!box->isEnabled());
    QVERIFY(!box->isChecked());
    QVERIFY(box->toolTip().contains(QStringLiteral("hunspell-ru")));
    QVERIFY(box->toolTip().contains(QStringLiteral("hunspell-uk")));
    // OK leaves the stored switch as it was.
    dialog.findChild<QPushButton *>(QStringLiteral("btOk"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(SettingsStore::GetBoolValue(QStringLiteral("SpellCheck")));
}

void NoDictionariesTest::windowsWorkWithoutUnderlines()
{
    TfmTavMain main(QSize(1024, 768));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TfmTavEditor *window = main.FileNew();
    QTextEdit *editor = window->Editor();
    typeText(editor, QStringLiteral("Мы пили малако. "));
    auto *spelling = editor->findChild<SpellHighlighter *>();
    QVERIFY(spelling);
    // The spy exists before isLoading() is asked, so an end of loading after that is not missed.
    // If loading is already over, there is no wait at all.
    QSignalSpy loaded(spelling->service(), &SpellService::loadingFinished);
    QVERIFY(!spelling->service()->isLoading() || loaded.wait(10000));
    QVERIFY(!spelling->isActive());
    QVERIFY(editor->extraSelections().isEmpty());
    // Position 10 lies inside "малако", a word that would be reported if a dictionary were there.
    QVERIFY(spelling->misspeltAt(10).isNull());

    emit editor->customContextMenuRequested(QPoint(40, 5));
    QVERIFY(!editor->findChild<QMenu *>(QStringLiteral("SpellPopup")));
    QTRY_VERIFY(window->EditorPopup()->isVisible());
    window->EditorPopup()->hide();
    // The typed text was not saved, so a question on closing is answered with No.
    MessageRecorder answers(QMessageBox::No);
    main.close();
}

TARNAVEL_TEST_MAIN(NoDictionariesTest)
#include "tst_nodictionaries.moc"
