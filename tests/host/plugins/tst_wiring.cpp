// The plug-ins in the main window. This test program lies in a folder of its
// own beside example.so and features.so, and runs from a folder that holds
// another plug-in: the window must offer the items of its executable's folder
// only, enable them with the documents, run them by their shortcuts, build the
// full report through the File command and free everything at exit.
#include "cp1251.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "pluginfixture.h"
#include "plugins/fullreport.h"
#include "plugins/fullreportfile.h"
#include "qtestmain.h"
#include "settingsstore.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Compares the main window's plug-in items with a fixed list, then follows them through opening
// and closing documents, a shortcut, the full report and shutdown. What an item was asked to do is
// read from a call log kept inside the fixture library, so it must be read and cleared while the
// window still holds that library. Whether a library is loaded at all is asked of the dynamic
// loader by path. The folder layout is checked first, since the comparison with the decoy means
// nothing without it.
QString besideProgram(const char *file)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(file);
}

// RTLD_NOLOAD makes dlopen() return a handle only if the library is already in the process, so
// asking does not load it.
bool stillLoaded(const QString &path)
{
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    // A successful probe adds a reference; without this dlclose() the probe itself would keep the
    // library loaded and spoil the checks after shutdown.
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The order matters, as menu and toolbar are compared with it as whole lists. The last entry holds
// & and angle brackets to show that such characters reach the tooltips unchanged.
const QStringList programItems = {
    QStringLiteral("Счетчик слов"),  QStringLiteral("Средняя длина слова"),
    QStringLiteral("Длинные слова"), QStringLiteral("Ритм"),          QStringLiteral("Темп"),
    QStringLiteral("Тон"),           QStringLiteral("Отказ"),
    QStringLiteral("Итог & <конец>")};

} // namespace

class WiringTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_guard = guardAgainstMessageBoxes();
        QVERIFY(m_store.loaded());
        // If the two folders were the same, or the decoy were absent, the check that only the
        // program's folder is searched would prove nothing.
        QVERIFY(QDir::currentPath() != QCoreApplication::applicationDirPath());
        QVERIFY(QFile::exists(QStringLiteral("decoy.so")));
    }
    // Every test makes one main window, whose Find command holds Ctrl+F: the
    // features fixture's item that asks for it is left without a shortcut.
    void init()
    {
        // QTest fails a test whose announced message never arrives, so a new test here must also
        // create a main window.
        QTest::ignoreMessage(QtWarningMsg, "Ctrl+F is taken by \"&Найти...\": item 5 gets no shortcut");
    }

    void itemsOfTheProgramFolder();
    void itemsFollowTheDocuments();
    void shortcutRunsItem();
    void fullReportCommand();
    void exitFreesPlugIns();

private:
    std::unique_ptr<MessageRecorder> m_guard;
    FakeStore m_store;
};

void WiringTest::itemsOfTheProgramFolder()
{
    TfmTavMain main;
    QStringList menu;
    for (QAction *action : main.CalculatingMenu()->actions())
        menu << action->toolTip();
    QCOMPARE(menu, programItems);
    QStringList buttons;
    // Toolbar actions without a widget give null and are left out of the comparison.
    for (QAction *place : main.TnvToolBar()->actions())
        if (QWidget *button = main.TnvToolBar()->widgetForAction(place))
            buttons << button->toolTip();
    QCOMPARE(buttons, programItems);
    QCOMPARE(main.TnvToolBarImg().size(), programItems.size());
    QCOMPARE(main.actions().actlistPlugIns->actions().size(), programItems.size());
    QCOMPARE(main.actions().actlistPlugIns->actions()[0]->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    // The decoy lies in the current folder; it must not stay loaded, besides not being offered.
    QVERIFY(!stillLoaded(QDir::current().absoluteFilePath(QStringLiteral("decoy.so"))));
}

void WiringTest::itemsFollowTheDocuments()
{
    TfmTavMain main;
    main.show();
    const QList<QAction *> items = main.plugIns()->PlugInActions();
    // The lambda below is true for an empty list, so the size is checked first.
    QCOMPARE(items.size(), programItems.size());
    const auto enabled = [&items](bool expected) {
        for (QAction *item : items)
            if (item->isEnabled() != expected)
                return false;
        return true;
    };
    QVERIFY(enabled(false));
    TfmTavEditor *first = main.FileNew();
    QVERIFY(enabled(true));
    TfmTavEditor *second = main.FileNew();
    // One document is still open after this, so the items must stay enabled until the second one
    // closes as well.
    first->closeWithoutQuery();
    QTRY_VERIFY(enabled(true));
    second->closeWithoutQuery();
    QTRY_VERIFY(enabled(false));
}

void WiringTest::shortcutRunsItem()
{
    TfmTavMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    TfmTavEditor *window = main.FileNew();
    // The handle at index 1 is the features library, whose log records the calls; it belongs to
    // the window and is used only while main lives.
    void *features = main.plugIns()->PlugInLibraries()[1];
    QTest::keyClick(window->Editor(), Qt::Key_F4);
    // Items are numbered from 1 within their own library: this is the first features item, called
    // with the document's name and its window.
    QTRY_COMPARE(fixtureLog(features), call("MainProc", 1, QStringLiteral("Документ1"), window));
    reinterpret_cast<void (*)()>(dlsym(features, "FixtureClear"))();
}

void WiringTest::fullReportCommand()
{
    QTemporaryDir folder;
    QVERIFY(SettingsStore::SetStringValue(QStringLiteral("DefSavePath"), folder.path() + '/'));
    PreviewFixture preview;
    TfmTavMain main;
    main.show();
    TfmTavEditor *window = main.FileNew();
    // Three words of three letters and two spaces give 3 words and 3 + 1 + 3 + 1 + 3 = 11
    // characters, the figures expected in the page below.
    window->Editor()->setPlainText(QStringLiteral("Раз два три"));
    TfmFullReport *dialog = main.plugIns()->fullReport();
    QVERIFY(dialog);
    QStringList offered;
    for (QCheckBox *box : dialog->ReportCheckBoxes())
        offered << box->property("caption").toString();
    // Only four of the eight items take part in the full report, and the braces in two captions
    // are kept in the property as they are.
    QCOMPARE(offered, (QStringList{QStringLiteral("Счетчик слов"), QStringLiteral("Ритм{1}"),
                                   QStringLiteral("Отказ{x}"), QStringLiteral("Итог & <конец>")}));
    // Clears "Отказ{x}", so the features log must show calls for items 1 and 5 only.
    dialog->ReportCheckBoxes()[2]->setChecked(false);

    bool shown = false;
    // Runs inside the dialog's event loop, the one moment when its visibility can be seen; the
    // trigger below returns after the dialog has closed.
    QTimer::singleShot(0, dialog, [dialog, &shown] {
        shown = dialog->isVisible();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btOK")), Qt::LeftButton);
    });
    main.actions().FilePrintAllReportCmd->trigger();
    QVERIFY(shown);
    QVERIFY(!dialog->isVisible());
    void *features = main.plugIns()->PlugInLibraries()[1];
    QCOMPARE(fixtureLog(features),
             call("CreateFullReport", 1, QStringLiteral("Документ1"), window) +
                 call("CreateFullReport", 5, QStringLiteral("Документ1"), window));
    // The report's temporary file must be gone from the save folder once the command is done.
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("tmpfullrpt.htm"))));
    QCOMPARE(preview.calls(), 1);
    const QString page = QString::fromStdString(cp1251::decode(preview.content().toStdString()));
    QVERIFY2(page.contains(QStringLiteral("<h3>Счетчик слов</h3>\r\n<p>Слов: 3, знаков: 11, ")),
             qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("<h3>Пункт 5</h3>")));
    reinterpret_cast<void (*)()>(dlsym(features, "FixtureClear"))();
}

void WiringTest::exitFreesPlugIns()
{
    // Held by pointer so that the window can be destroyed in the middle of the test and the
    // process examined afterwards.
    auto main = std::make_unique<TfmTavMain>();
    // QPointer turns null when the dialog is deleted, so it can be checked after its owner is
    // gone.
    QPointer<TfmFullReport> dialog = main->plugIns()->fullReport();
    // Shows that the probe finds the library under this path; otherwise the negative checks below
    // could pass because of a wrong path.
    QVERIFY(stillLoaded(besideProgram("features.so")));
    main.reset();
    QVERIFY(dialog.isNull());
    QVERIFY(!stillLoaded(besideProgram("features.so")));
    QVERIFY(!stillLoaded(besideProgram("example.so")));
}

TARNAVEL_TEST_MAIN(WiringTest)
#include "tst_wiring.moc"
