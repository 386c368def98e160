// The main window: layout, commands, placement through the settings store,
// exit, hints, help.
#include "dialogs/colorbox.h"
#include "dialogs/filedialogstate.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/updown.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "frame/filecommands.h"
#include "frame/placement.h"
#include "frame/recentfiles.h"
#include "frame/toolbarimages.h"
#include "libload.h"
#include "plugins/pluginhost.h"
#include "settingsstore.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <cerrno>
#include <climits>

#include "modaldriver.h"

using namespace SettingsStore;

namespace {

// Separators come out as "-", so one list comparison checks the names, their order and the
// grouping together. An action without an object name would show up as an empty string.
QStringList namesOf(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *action : actions)
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

// Takes the object name of the widget that stands for an action on the bar, not the name of the
// action itself. Separators are sorted out first, and whatever remains must have a widget on this
// bar, since the result is used without a check.
QStringList toolBarItems(QToolBar *bar)
{
    QStringList names;
    for (QAction *action : bar->actions())
        names << (action->isSeparator() ? QStringLiteral("-")
                                        : bar->widgetForAction(action)->objectName());
    return names;
}

// Writes through the settings store in force at the moment, so a fixture or the real store has to
// be set up before the call. The state is 0 for a normal window and 2 for a maximized one, as the
// windowPlacement rows use them.
void storePlacement(int left, int top, int width, int height, int state)
{
    // Without the switch the stored numbers would not be used at start. Callers therefore cannot
    // store a placement and leave the switch off with this helper.
    SetBoolValue("SaveFormPosition", true);
    SetIntValue("fmLeft", left);
    SetIntValue("fmTop", top);
    SetIntValue("fmWidth", width);
    SetIntValue("fmHeight", height);
    SetIntValue("WinStat", state);
}

} // namespace

// The tests build their own TfmTavMain on top of a store fixture and share no window. The fixture
// is declared before the window in them, because the window still writes settings while it is
// destroyed and must find the same store then.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = guardAgainstMessageBoxes(); }
    void layout();
    void menus();
    void fontSizeArrows();
    void actionTable_data();
    void actionTable();
    void toolbarImagesDraw();
    void dialogFilters();
    void windowPlacement_data();
    void windowPlacement();
    void placementFitsScreens_data();
    void placementFitsScreens();
    void dialogFoldersRestored();
    void startWritesMarginsAndStyleSheet();
    void exitStoresSaveFolder();
    void storeFailures_data();
    void storeFailures();
    void settingsDialogPages_data();
    void settingsDialogPages();
    void untitledNumbers();
    void fileCommandsFollowDocuments();
    void windowMenuAndTiling();
    void exitAsksEveryDocumentFirst();
    void hintsGoToFirstPanel();
    void helpOpensPageInProgramFolder();
    void windowMenuRestoresMinimized();
    void closingActivatesTheOneUsedBefore();
    void exitBringsEachQuestionsDocumentToFront();
    void arrangingShowsActiveDocument_data();
    void arrangingShowsActiveDocument();
    void titleNamesProgramOnce();
    void faceListShowsWholeNames();

private:
    // Held in a member so that it outlives initTestCase() and stays in force for the test
    // functions that follow, until the test object goes.
    std::unique_ptr<MessageRecorder> m_guard;
};

// The window is not shown here, so the sizes compared below must already be set when the
// constructor returns. The settings store is absent, which leaves nothing stored that could change
// them.
void MainWindowTest::layout()
{
    NoStore noStore;
    TfmTavMain main;
    QCOMPARE(main.windowTitle(), QStringLiteral("Тарнавел"));
    QVERIFY(main.mdiArea());
    auto *standard = main.findChild<QToolBar *>("StandardToolBar");
    QVERIFY(standard);
    // The comparison covers the whole bar in order, separators included: an item added, removed or
    // moved has to be changed here too.
    QCOMPARE(toolBarItems(standard), QStringList({"NewButton",
                                                  "OpenButton",
                                                  "SaveButton",
                                                  "PrintButton",
                                                  "PrintAllReportButton",
                                                  "-",
                                                  "CutButton",
                                                  "CopyButton",
                                                  "PasteButton",
                                                  "UndoButton",
                                                  "-",
                                                  "FontName",
                                                  "-",
                                                  "FontSize",
                                                  "UpDown2",
                                                  "-",
                                                  "BoldButton",
                                                  "ItalicButton",
                                                  "UnderLineButton",
                                                  "-",
                                                  "LeftAlign",
                                                  "CenterAlign",
                                                  "RightAlign",
                                                  "-",
                                                  "BulletsButton",
                                                  "-",
                                                  "ColorBox"}));
    const FormatControls &format = main.formatControls();
    // Fixed by the program and independent of the fonts installed; faceListShowsWholeNames()
    // checks that the opened list is wider than its entries instead.
    QCOMPARE(format.FontName->width(), 125);
    QVERIFY(format.FontName->count() > 0);
    // Without a document the size box is empty and off.
    QCOMPARE(format.FontSize->text(), QString());
    QVERIFY(!format.FontSize->isEnabled());
    QCOMPARE(format.FontSize->width(), 26);
    QCOMPARE(format.ColorBox->count(), 16);
    QCOMPARE(format.ColorBox->width(), 40);
    // The range is 0 to 100 without wrapping; fontSizeArrows() shows what that means at both ends.
    QCOMPARE(format.UpDown2->minimum(), 0);
    QCOMPARE(format.UpDown2->maximum(), 100);
    QVERIFY(!format.UpDown2->wrap());
    // A tag does not identify a button by itself: BoldButton and RightAlign both carry 1.
    QCOMPARE(standard->findChild<QWidget *>("BoldButton")->property("tag").toInt(), 1);
    QCOMPARE(standard->findChild<QWidget *>("UnderLineButton")->property("tag").toInt(), 3);
    QCOMPARE(standard->findChild<QWidget *>("RightAlign")->property("tag").toInt(), 1);

    // The plug-in tool bar holds the items of the plug-ins beside the
    // program (the word plug-in in the build's folder) and nothing else.
    auto *plugIns = main.findChild<QToolBar *>("TnvToolBar");
    QVERIFY(plugIns);
    // The expected number comes from the plug-in host and is not written down here, so the check
    // holds for whatever plug-ins the build has put beside the program.
    QCOMPARE(plugIns->actions().size(), main.plugIns()->PlugInItemCount());
    QCOMPARE(plugIns->height(), 29);
    QCOMPARE(main.TnvToolBarImg().size(), main.plugIns()->PlugInItemCount());

    QCOMPARE(main.statusPanel(0)->width(), 180);
    QCOMPARE(main.statusPanel(1)->width(), 80);
    // A bit test, because the alignment may hold a vertical flag as well and would then differ
    // from Qt::AlignHCenter alone.
    QVERIFY(main.statusPanel(1)->alignment() & Qt::AlignHCenter);
    // For the last panel a lower bound is enough here; the first two have exact widths.
    QVERIFY(main.statusPanel(2)->minimumWidth() >= 50);
}

void MainWindowTest::menus()
{
    NoStore noStore;
    TfmTavMain main;
    const QList<QAction *> top = main.menuBar()->actions();
    QStringList captions;
    for (QAction *action : top)
        captions << action->text();
    // The ampersands are part of the captions, so this also fixes the Alt keys: the first two
    // menus have one, the other three do not.
    QCOMPARE(captions, QStringList({"&Файл", "&Правка", "Расчет", "Окно", "?"}));
    QCOMPARE(top[2]->menu(), main.CalculatingMenu());
    QCOMPARE(main.CalculatingMenu()->objectName(), QStringLiteral("CalculatingMenu"));
    // Compares pointers: the menu must hold the plug-in host's own action objects in the host's
    // order, not copies with equal texts.
    QCOMPARE(main.CalculatingMenu()->actions(), main.plugIns()->PlugInActions());

    // The positions 5 and 6 used at the end of this test count from this list, separators
    // included, so an entry inserted further up shifts them.
    QCOMPARE(namesOf(top[0]->menu()->actions()),
             QStringList({"FileNewCmd", "FileOpenCmd", "FileCloseCmd", "FileSaveAsCmd", "-",
                          "PageSetupItem", "MainSettingsItem", "-", "FilePrintCmd",
                          "FilePrintAllReportCmd", "-", "FileExitCmd"}));
    // Save is reached by its tool button only.
    QVERIFY(!top[0]->menu()->actions().contains(main.actions().FileSaveCmd));
    // Redo and the search follow the usual entries, which keep their places.
    QCOMPARE(namesOf(top[1]->menu()->actions()),
             QStringList({"EditUndoCmd", "-", "EditCutCmd", "EditCopyCmd", "EditPasteCmd",
                          "EditSelectAllCmd", "-", "EditFontCmd", "-", "EditRedoCmd",
                          "EditFindCmd", "EditFindNextCmd", "EditReplaceCmd"}));
    QCOMPARE(namesOf(top[4]->menu()->actions()), QStringList({"HelpItem", "-", "AboutItem"}));
    QAction *help = top[4]->menu()->actions()[0];
    QCOMPARE(help->text(), QStringLiteral("Помощь"));
    QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
    // Position 2, because the separator after the help entry takes position 1.
    QCOMPARE(top[4]->menu()->actions()[2]->text(), QStringLiteral("О программе"));
    // FileNewCmd to FileSaveAsCmd take 0 to 3 and the separator 4, which puts PageSetupItem at 5
    // and MainSettingsItem at 6.
    QCOMPARE(top[0]->menu()->actions()[5]->text(), QStringLiteral("Параметры страницы"));
    QCOMPARE(top[0]->menu()->actions()[6]->text(), QStringLiteral("Настройки"));
}

// The size box and its arrows must work on one value: the text in the box. The test changes that
// text directly, by arrow steps and by the keyboard, and checks after each way that the text has
// followed.
void MainWindowTest::fontSizeArrows()
{
    NoStore noStore;
    TfmTavMain main;
    main.FileNew(); // the arrows work on a document's size
    QLineEdit *size = main.formatControls().FontSize;
    TUpDown *arrows = main.formatControls().UpDown2;
    QCOMPARE(arrows->associate(), size);
    // The text is set past the arrows on purpose. A step from 14 to 15 shows that they start from
    // what the box says now and not from a position they remember.
    size->setText("14");
    arrows->step(+1);
    QCOMPARE(size->text(), QStringLiteral("15"));
    // The Down key in the box does the same as a step of -1, here from 15 back to 14.
    QTest::keyClick(size, Qt::Key_Down);
    QCOMPARE(size->text(), QStringLiteral("14"));
    size->setText("100");
    arrows->step(+1); // no wrap-around
    QCOMPARE(size->text(), QStringLiteral("100"));
    // The lower end is tried through the keyboard, the upper one through step(): 0 stays 0 and 100
    // stays 100.
    size->setText("0");
    QTest::keyClick(size, Qt::Key_Down);
    QCOMPARE(size->text(), QStringLiteral("0"));
}

// The row name is the object name of the action, which actionTable() uses to find it. A new row
// therefore needs the exact object name, not a description. An image of -1 means the action has no
// icon.
void MainWindowTest::actionTable_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("tag");
    // Only the alignment rows for centre and right give a tag; the other rows leave it at 0, which
    // is then checked as well.
    const auto row = [](const char *name, const char *list, const char *category,
                        const char *caption, const char *hint, const char *shortcut, int image,
                        int tag = 0) {
        QTest::newRow(name) << list << category << QString::fromUtf8(caption)
                            << QString::fromUtf8(hint) << shortcut << image << tag;
    };
    row("FileNewCmd", "actlistFile", "File", "&Создать", "Создание нового файла", "Ctrl+N", 0);
    row("FileOpenCmd", "actlistFile", "File", "&Открыть...", "Открытие существующего файла",
        "Ctrl+O", 1);
    row("FileCloseCmd", "actlistFile", "File", "&Закрыть", "Закрыть документ", "", -1);
    row("FileSaveCmd", "actlistFile", "File", "&Сохранить", "", "", 2);
    row("FileSaveAsCmd", "actlistFile", "File", "Сохранить &как", "", "", -1);
    row("FilePrintCmd", "actlistFile", "File", "Печать", "Печать файла", "Ctrl+P", 3);
    row("FilePrintAllReportCmd", "actlistFile", "File", "Распечатать полный отчет",
        "Распечатать полный отчет", "", 15);
    row("FileExitCmd", "actlistFile", "File", "В&ыход", "Выход из приложения", "Alt+X", -1);
    row("EditUndoCmd", "actlistEdit", "Edit", "&Отменить", "Отмена последнего действия", "Ctrl+Z",
        4);
    row("EditRedoCmd", "actlistEdit", "Edit", "&Повторить", "Повтор отмененного действия",
        "Ctrl+Y, Ctrl+Shift+Z", 16);
    row("EditCutCmd", "actlistEdit", "Edit", "Вы&резать", "Удаление выделенного фрагмента",
        "Ctrl+X", 5);
    row("EditCopyCmd", "actlistEdit", "Edit", "&Копировать", "Скопировать в буфер", "Ctrl+C", 6);
    row("EditPasteCmd", "actlistEdit", "Edit", "&Вставить", "Вставить содержимое буфера", "Ctrl+V",
        7);
    row("EditFontCmd", "actlistEdit", "Edit", "&Шрифт...", "", "", -1);
    row("EditSelectAllCmd", "actlistEdit", "Edit", "Выделить &Все",
        "Выделяет весь текст в документе", "Ctrl+A", -1);
    row("EditFindCmd", "actlistEdit", "Edit", "&Найти...", "Поиск текста в документе", "Ctrl+F",
        -1);
    row("EditFindNextCmd", "actlistEdit", "Edit", "Найти &далее",
        "Поиск следующего места с тем же текстом", "F3", -1);
    row("EditReplaceCmd", "actlistEdit", "Edit", "&Заменить...", "Замена текста в документе",
        "Ctrl+H", -1);
    row("FormatBoldCmd", "actlistEdit", "Format", "&Жирный шрифт", "Жирный шрифт", "Ctrl+B", 8);
    row("FormatItalicCmd", "actlistEdit", "Format", "&Курсив", "Курсив", "Ctrl+I", 9);
    row("FormatUnderLineCmd", "actlistEdit", "Format", "&Подчеркнутый", "Подчеркнутый", "Ctrl+U",
        10);
    row("FormatAlignLeft", "actlistEdit", "Format", "По &левому краю",
        "Выравнивание по левому краю", "", 11);
    // The alignment tags do not follow the order of the rows: left has the default 0, centre has 2
    // and right has 1.
    row("FormatAlignCenter", "actlistEdit", "Format", "По &центру", "Выравнивание по центру", "",
        12, 2);
    row("FormatAlignRight", "actlistEdit", "Format", "По п&равому краю",
        "Выравнивание по правому краю", "", 13, 1);
    row("FormatBullets", "actlistEdit", "Format", "&Маркеры списка", "Маркеры списка", "", 14);
}

// Runs once per action with a fresh main window, and compares what the program set up with the
// row. Besides texts and keys it checks where the action belongs: in its own group, in the list of
// the main actions, and not among the plug-ins' actions.
void MainWindowTest::actionTable()
{
    QFETCH(QString, list);
    QFETCH(QString, category);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, shortcut);
    QFETCH(int, image);
    QFETCH(int, tag);
    NoStore noStore;
    TfmTavMain main;
    // The search goes by type and object name through the children of the window, so an action
    // that is not in the window's object tree is reported as missing.
    auto *action = main.findChild<QAction *>(QTest::currentDataTag());
    QVERIFY(action);
    QCOMPARE(action->actionGroup(), main.findChild<QActionGroup *>(list));
    QCOMPARE(action->property("category").toString(), category);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->statusTip(), hint);
    // A second shortcut follows the first after a comma.
    QList<QKeySequence> shortcuts;
    // SkipEmptyParts matters for rows without a shortcut: splitting "" would otherwise give one
    // empty part and so a list with one empty key sequence, where the action has an empty list.
    for (const QString &keys : shortcut.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        shortcuts << QKeySequence(keys);
    QCOMPARE(action->shortcuts(), shortcuts);
    QCOMPARE(action->property("imageIndex").toInt(), image);
    // Ties the icon to the number: FileCloseCmd with -1 must have none, and FileNewCmd with 0 must
    // already have one.
    QCOMPARE(action->icon().isNull(), image < 0);
    QCOMPARE(action->property("tag").toInt(), tag);
    // Works in both directions: the actions of the Format category can be checked, and one from
    // File or Edit that became checkable would fail here.
    QCOMPARE(action->isCheckable(), category == QLatin1String("Format"));
    QVERIFY(main.actions().all().contains(action));
    QVERIFY(!main.findChild<QActionGroup *>("actlistPlugIns")->actions().contains(action));
}

void MainWindowTest::toolbarImagesDraw()
{
    // Drawn from the program's own pictures, without any icon theme.
    for (int n = 0; n < ToolbarImages::Count; ++n) {
        // QIcon may hand out a smaller pixmap than the one asked for, so the size is compared as
        // well: the picture has to exist at 16 x 16.
        const QImage image = ToolbarImages::icon(n).pixmap(16, 16).toImage();
        QCOMPARE(image.size(), QSize(16, 16));
        // Counts the pixels that are not fully transparent. More than 20 of the 256 must be
        // painted, which a blank or missing picture does not reach, whatever the drawing looks
        // like.
        int painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        QVERIFY2(painted > 20, qPrintable(QString::number(n)));
    }
    // Count is one past the last picture. Such a number must give a null icon, which callers can
    // test for.
    QVERIFY(ToolbarImages::icon(ToolbarImages::Count).isNull());
}

void MainWindowTest::dialogFilters()
{
    NoStore noStore;
    TfmTavMain main;
    QCOMPARE(main.OpenDialog()->nameFilters(),
             QStringList({"Файлы Microsoft Word (*.doc)", "Текстовые файлы (*.txt)",
                          "Файлы RTF (*.rtf)", "Все файлы (*)", "Документы Word 2007 (*.docx)",
                          "Документы OpenDocument (*.odt)",
                          "Все документы (*.rtf *.txt *.doc *.docx *.odt)"}));
    // Every document the program reads is listed the first time in a run.
    QCOMPARE(main.OpenDialog()->filterIndex(), 7);
    QCOMPARE(main.SaveDialog()->nameFilters(),
             QStringList({"Файлы Microsoft Word (*.doc)", "Файлы RTF (*.rtf)",
                          "Текстовые файлы (*.txt)", "Все файлы (*)", "Документы Word 2007 (*.docx)",
                          "Документы OpenDocument (*.odt)"}));
    // Belongs together with the filter index 1 below: the first filter is the one for *.doc, so
    // the extension added by default agrees with the type first offered.
    QCOMPARE(main.SaveDialog()->defaultExt(), QStringLiteral(".doc"));
    QVERIFY(main.OpenDialog()->defaultExt().isEmpty());
    QCOMPARE(main.SaveDialog()->filterIndex(), 1);
}

namespace {

// The kind of store a windowPlacement() row runs on. The function creates the fixture or prepares
// the environment for it before the first window is built.
enum class Store
{
    None, // no settings store at all
    Fake, // the fixture store
    Real, // the store of the program's folder, on a machine without settings
};

// What a windowPlacement() row does with the window between its start and its exit.
enum class During
{
    Nothing,
    MoveAndResize, // to `moved`
    Maximize,
};

} // namespace

// Makes the two enumerations usable as test data columns and in QFETCH. The macro specializes a
// template of Qt's and has to stand at global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Store)
Q_DECLARE_METATYPE(During)

void MainWindowTest::windowPlacement_data()
{
    // A row describes one complete run: what the store holds before, what happens to the window,
    // and what must be there at start and after exit. Rows with a stored rectangle need switchOn
    // true, because storePlacement() turns the switch on itself.
    QTest::addColumn<Store>("store");
    QTest::addColumn<bool>("switchOn"); // "SaveFormPosition"
    QTest::addColumn<QRect>("stored");  // null: no placement stored
    QTest::addColumn<During>("during");
    QTest::addColumn<QRect>("moved");
    QTest::addColumn<QRect>("started");    // the placement at start, on a 1024 x 768 screen
    QTest::addColumn<QRect>("written");    // null: nothing written at exit
    QTest::addColumn<int>("writtenState"); // "WinStat"

    const QRect none;
    // Matches three quarters of the screen, a sixth in from the left and the top, rounded down:
    // 1024 * 3 / 4 = 768 and 768 * 3 / 4 = 576, 1024 / 6 = 170 and 768 / 6 = 128.
    const QRect standard(170, 128, 768, 576); // the default on a 1024 x 768 screen
    const QRect stored(40, 30, 700, 500);
    QTest::newRow("no store: the default placement")
        << Store::None << false << none << During::Nothing << none << standard << none << 0;
    // The placement keys are absent here, and reading them as zeros would give a window of 0 x 0.
    // The default is taken instead, and since the switch is on the exit then writes it.
    QTest::newRow("switched on but never stored: the default, not a window without size")
        << Store::Fake << true << none << During::Nothing << none << standard << standard << 0;
    QTest::newRow("stored placement restored, the moved window stored")
        << Store::Fake << true << stored << During::MoveAndResize << QRect(60, 50, 640, 480)
        << stored << QRect(60, 50, 640, 480) << 0;
    // The exit stores two separate things: the geometry the window would return to, and state 2
    // for maximized. Storing the maximized size instead would lose the user's own size at the next
    // start.
    QTest::newRow("maximized at exit: the normal placement kept")
        << Store::Fake << true << stored << During::Maximize << none << stored << stored << 2;
    // The window is resized to 500 x 400 so that a write at exit would have something new to
    // store; the keys must stay absent all the same.
    QTest::newRow("switched off: nothing written at exit")
        << Store::Fake << false << none << During::MoveAndResize << QRect(170, 128, 500, 400)
        << standard << none << 0;
    QTest::newRow("program's store, first start")
        << Store::Real << false << none << During::Nothing << none << standard << none << 0;
    // The first start uses the default although the switch is on. The window is then moved to the
    // rectangle in `stored`, which is used here as the target of the move, and that is what the
    // exit writes.
    QTest::newRow("program's store, first start with the switch on")
        << Store::Real << true << none << During::MoveAndResize << stored << standard << stored
        << 0;
    QTest::newRow("program's store, maximized exit")
        << Store::Real << true << stored << During::Maximize << none << stored << stored << 2;
    // Placements the screen cannot hold: fitted at start, and the fitted one
    // is what the exit writes back.
    const QRect whole(0, 0, 1024, 768);
    // The largest int as a size still fits a QRect at 0, 0, since its right edge is then
    // 2147483646. The fitting has to cope with such values without overflowing.
    QTest::newRow("a stored size of 2147483647: the whole screen")
        << Store::Real << true << QRect(0, 0, 2147483647, 2147483647) << During::Nothing << none
        << whole << whole << 0;
    // Position and size both give way: the size is cut to 1024 x 768, and with that size no
    // position but 0, 0 keeps the window on the screen.
    QTest::newRow("larger than the screen, at its middle: the whole screen")
        << Store::Fake << true << QRect(500, 400, 3000, 2000) << During::Nothing << none << whole
        << whole << 0;
    // The size fits and is kept, and each coordinate moves just far enough: x from 5000 to 1024 -
    // 700 = 324, y from -3000 to 0.
    QTest::newRow("off every screen: moved onto the nearest edge")
        << Store::Fake << true << QRect(5000, -3000, 700, 500) << During::Nothing << none
        << QRect(324, 0, 700, 500) << QRect(324, 0, 700, 500) << 0;
    // (INT_MIN itself cannot stand in a QRect: Qt computes left - 1.)
    QTest::newRow("about the lowest position there is: at the corner")
        << Store::Fake << true << QRect(INT_MIN + 1, INT_MIN + 1, 800, 600) << During::Nothing << none
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << 0;
    // Here both far edges decide: x becomes 1024 - 700 = 324 and y becomes 768 - 500 = 268, while
    // the size stays.
    QTest::newRow("hanging over the bottom right: pulled in")
        << Store::Fake << true << QRect(900, 700, 700, 500) << During::Nothing << none
        << QRect(324, 268, 700, 500) << QRect(324, 268, 700, 500) << 0;
    // Raised to 320 x 240 where it is. The position stays 40, 30 because the enlarged window still
    // fits on the screen there.
    QTest::newRow("too small to use: the least usable size")
        << Store::Fake << true << QRect(40, 30, 10, 1) << During::Nothing << none
        << QRect(40, 30, 320, 240) << QRect(40, 30, 320, 240) << 0;
}

// Stored placements fitted to several screens, as a desktop with a second
// screen to the right of the first (its panel at the top) gives them.
void MainWindowTest::placementFitsScreens_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("fitted");
    // The two screens stand side by side: the first covers x from 0 to 1023, the second from 1024
    // to 2703, with its usable area starting at y 32.
    QTest::newRow("on the first screen: as stored") << QRect(40, 30, 700, 500) << QRect(40, 30, 700, 500);
    QTest::newRow("on the second screen: as stored")
        << QRect(1400, 300, 600, 400) << QRect(1400, 300, 600, 400);
    // The first 24 columns, 1000 to 1023, lie on the first screen and the rest on the second, so
    // the second one counts. The size fits there, and only x has to change, to 1024; y 100 plus
    // 900 stays above the lower edge at 1050.
    QTest::newRow("mostly on the second: fitted to it")
        << QRect(1000, 100, 1200, 900) << QRect(1024, 100, 1200, 900);
    // The usable area of the second screen begins at 32, so y 0 is pushed down to 32 although the
    // size is small enough.
    QTest::newRow("under the second screen's panel: below it")
        << QRect(1500, 0, 400, 300) << QRect(1500, 32, 400, 300);
    // Neither screen can hold it, so the one with the larger area is chosen and filled completely.
    QTest::newRow("larger than both: the larger one's whole area")
        << QRect(0, 0, 2147483647, 2147483647) << QRect(1024, 32, 1680, 1018);
    // No screen contains any part of it. The second one is nearest, and x becomes its right end
    // less the width: 1024 + 1680 - 800 = 1904. The y of 200 already fits and is kept.
    QTest::newRow("a screen that is gone, to the right: on the nearest")
        << QRect(4000, 200, 800, 600) << QRect(1904, 200, 800, 600);
    // The x of 100 belongs to the first screen and is kept; only y is brought back, from -5000 to
    // 0.
    QTest::newRow("far above the first: on the first")
        << QRect(100, -5000, 800, 600) << QRect(100, 0, 800, 600);
}

// Calls the fitting function directly with a list of screen areas, with no window and no settings
// store involved, so several screens can be tried on a machine that has one.
void MainWindowTest::placementFitsScreens()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, fitted);
    const QList<QRect> screens{QRect(0, 0, 1024, 768), QRect(1024, 32, 1680, 1018)};
    QCOMPARE(placement::fitToScreens(stored.x(), stored.y(), stored.width(), stored.height(), screens),
             fitted);
}

// The main window's placement through the settings store: restored at start
// when the switch is on, the default otherwise, and written at exit (the
// normal placement and the state) only when the switch is on; the next start
// comes up as the last one ended.
void MainWindowTest::windowPlacement()
{
    QFETCH(Store, store);
    QFETCH(bool, switchOn);
    QFETCH(QRect, stored);
    QFETCH(During, during);
    QFETCH(QRect, moved);
    QFETCH(QRect, started);
    QFETCH(QRect, written);
    QFETCH(int, writtenState);

    // Pointers, because a row needs at most one of the two fixtures and constructing one already
    // puts it in place. They are declared ahead of the windows and so are destroyed after them.
    std::unique_ptr<NoStore> noStore;
    std::unique_ptr<FakeStore> fakeStore;
    // An empty folder that stands for a machine without settings. It is declared before the scope
    // guard, so the variable is put back before the folder is removed.
    QTemporaryDir config;
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // A failing QCOMPARE or QVERIFY returns from the function at once. The guard puts the variable
    // back on that way too, so the next row does not start with the folder of this one.
    const auto restoreConfig = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", previousConfig); });
    switch (store) {
    case Store::None:
        noStore = std::make_unique<NoStore>();
        break;
    case Store::Fake:
        fakeStore = std::make_unique<FakeStore>();
        QVERIFY(fakeStore->loaded());
        break;
    case Store::Real:
        // Has to come before the first settings call of the row. encodeName() gives the path in
        // the bytes the file system uses.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QCOMPARE(SettingsStore::libraryName(), QStringLiteral("cfgvault"));
        break;
    }
    // Set apart from the placement, because some rows want the switch on and no geometry stored.
    if (switchOn)
        SetBoolValue("SaveFormPosition", true);
    // A null rectangle means that the keys are left out altogether, which is a different case from
    // storing zeros.
    if (!stored.isNull())
        storePlacement(stored.x(), stored.y(), stored.width(), stored.height(), 0);

    // What the store holds before the run, for "nothing written".
    const auto holds = [] {
        QStringList values;
        // A key that does not exist is told apart from one that holds 0: the exit must not create
        // keys any more than it may change them.
        for (const char *key : {"fmLeft", "fmTop", "fmWidth", "fmHeight", "WinStat"})
            values << (CheckValueExists(key) ? QString::number(GetIntValue(key))
                                             : QStringLiteral("(none)"));
        // The save folder is watched too, since the exit writes it together with the placement.
        values << (CheckValueExists("LastSavedDir") ? GetStringValue("LastSavedDir")
                                                    : QStringLiteral("(none)"));
        return values;
    };
    // Taken after the row's preparation and before the window is built, so that the comparison at
    // the end sees just what the run itself did.
    const QStringList before = holds();

    MessageRecorder messages;
    {
        // The end of this block is the exit: destroying the window writes the settings. The screen
        // size is passed in, so the expected rectangles do not depend on the screen of the machine
        // that runs the test.
        TfmTavMain main(QSize(1024, 768));
        QCOMPARE(main.size(), started.size());
        QCOMPARE(main.pos(), started.topLeft());
        QCOMPARE(main.windowState(), Qt::WindowNoState);
        if (during == During::MoveAndResize) {
            main.move(moved.topLeft());
            main.resize(moved.size());
        } else if (during == During::Maximize) {
            main.setWindowState(Qt::WindowMaximized);
        }
    }
    // Checked after the block, so it covers messages from the start and from the exit alike.
    QVERIFY(messages.messages.isEmpty());
    if (store == Store::None) {
        // One pixel more in each direction gives the same default, because the parts are rounded
        // down: 1025 * 3 / 4 is 768 and 1025 / 6 is 170. After that there is no store to look
        // into, so the row ends here.
        QCOMPARE(placement::defaultPlacement(QSize(1025, 769)), QRect(170, 128, 768, 576));
        return;
    }
    // The start writes this key whatever the switch says, so finding it shows that the store
    // really took the program's values. Otherwise the checks for "nothing written" could pass on a
    // store that does not work.
    QVERIFY2(CheckValueExists("CSSPath"), "no settings store");
    QCOMPARE(GetFloatValue("BottomMargin"), 2.0);
    QCOMPARE(GetBoolValue("SaveFormPosition"), switchOn);
    if (written.isNull()) {
        // Compared with the snapshot and not with absent keys, so values that were there before
        // the run must also be unchanged.
        QCOMPARE(holds(), before);
        if (store == Store::Fake) // the fixture holds no key it was not given
            QVERIFY(!CheckValueExists("fmWidth") && !CheckValueExists("WinStat") &&
                    !CheckValueExists("LastSavedDir"));
        return;
    }
    QCOMPARE(GetIntValue("fmLeft"), written.x());
    QCOMPARE(GetIntValue("fmTop"), written.y());
    QCOMPARE(GetIntValue("fmWidth"), written.width());
    QCOMPARE(GetIntValue("fmHeight"), written.height());
    QCOMPARE(GetIntValue("WinStat"), writtenState);

    // A second window on the same store is the next start of the program. It must come up from
    // what the first one wrote, without further preparation.
    TfmTavMain next(QSize(1024, 768));
    QCOMPARE(next.windowState(), writtenState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    // The normal geometry is compared, because the size of a maximized window itself is not the
    // stored one.
    QCOMPARE(next.normalGeometry().size(), written.size());
    if (writtenState != 2)
        QCOMPARE(next.pos(), written.topLeft());
}

// The open and save dialogs start in the folders last used.
void MainWindowTest::dialogFoldersRestored()
{
    FakeStore store;
    QVERIFY(store.loaded());
    SetBoolValue("SaveFormPosition", true); // remembered with the placement
    SetStringValue("LastOpenDir", "/texts/in/");
    SetStringValue("LastSavedDir", "/texts/out/");
    // The folders have to be in the store before this point: the constructor reads them, and the
    // dialogs have them as soon as it returns.
    TfmTavMain main(QSize(1024, 768));
    QCOMPARE(main.OpenDialog()->initialDir(), QStringLiteral("/texts/in/"));
    QCOMPARE(main.SaveDialog()->initialDir(), QStringLiteral("/texts/out/"));
}

// Missing margins are filled in with 2.0, and one that is present, like the 1.25 at the top, is
// kept. The style sheet path is treated differently: the stored one is replaced by the path in the
// program's folder. The position switch is not set here, so none of this depends on it.
void MainWindowTest::startWritesMarginsAndStyleSheet()
{
    FakeStore store;
    SetFloatValue("TopMargin", 1.25);
    SetStringValue("CSSPath", "/somewhere/else.css");
    {
        // Built and destroyed at once, which is a complete run as far as the store is concerned.
        TfmTavMain main;
    }
    QCOMPARE(GetFloatValue("LeftMargin"), 2.0);
    QCOMPARE(GetFloatValue("RightMargin"), 2.0);
    QCOMPARE(GetFloatValue("TopMargin"), 1.25);
    QCOMPARE(GetFloatValue("BottomMargin"), 2.0);
    // The file name is appended without a slash, so programFolder() has to end with one.
    QCOMPARE(GetStringValue("CSSPath"),
             QString::fromStdString(libload::programFolder()) + "phonostat.css");
}

void MainWindowTest::exitStoresSaveFolder()
{
    FakeStore store;
    // Here for the switch it turns on more than for the numbers: with the switch off the exit
    // would not write the folder, as windowPlacement() shows.
    storePlacement(10, 10, 600, 400, 0);
    {
        TfmTavMain main;
        // No file is saved; setting the name is enough. The exit stores its folder part with the
        // slash at the end, "/home/writer/texts/".
        main.SaveDialog()->setFileName("/home/writer/texts/a.rtf");
    }
    QCOMPARE(GetStringValue("LastSavedDir"), QStringLiteral("/home/writer/texts/"));
    {
        // In this second run no file name is set in the save dialog. The exit then writes an empty
        // folder over the old one, even though the old one was read at start.
        TfmTavMain main;
    }
    QCOMPARE(GetStringValue("LastSavedDir"), QString());
    // An empty value and an absent key both read as an empty string, so the existence of the key
    // is checked on its own.
    QVERIFY(CheckValueExists("LastSavedDir"));
    QVERIFY(!CheckValueExists("LastOpenDir")); // only ever read
}

// A store that refuses every write does not stop the program: the window
// comes up where the store says, and the user hears of it once in the run,
// at start or at exit, whichever meets it first: with the designed message,
// and below it the reason when the store gives one.
void MainWindowTest::storeFailures_data()
{
    // An errorNumber of 0 stands for a store that refuses without giving a reason; the details
    // must then be empty. The designed text differs between start and exit, and so does the
    // sentence below it.
    QTest::addColumn<bool>("fromStart"); // else only at exit
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    const QString atStart =
        QStringLiteral("Ошибки в системном реестре. Возможно программа \"Тарнавел\" не установлена");
    const QString atExit =
        QStringLiteral("Ошибки при работе с реестром. Возможно программа \"Тарнавел\" не установлена");
    const QString start = QStringLiteral("Не удаётся записать настройки (%1). Программа продолжит "
                                         "работу с прочитанными настройками, но их изменения не "
                                         "сохранятся.");
    QTest::newRow("no reason at start") << true << 0 << atStart << QString();
    QTest::newRow("read-only folder")
        << true << int(EROFS) << atStart << start.arg("Диск доступен только для чтения");
    QTest::newRow("no access") << true << int(EACCES) << atStart << start.arg("Доступ запрещён");
    QTest::newRow("full disk") << true << int(ENOSPC) << atStart << start.arg("Недостаточно места на диске");
    QTest::newRow("no reason at exit") << false << 0 << atExit << QString();
    QTest::newRow("disk full by exit")
        << false << int(ENOSPC) << atExit
        << "Не удаётся записать настройки (Недостаточно места на диске). Размеры окна и список "
           "последних файлов не сохранены.";
}

void MainWindowTest::storeFailures()
{
    QFETCH(bool, fromStart);
    QFETCH(int, errorNumber);
    QFETCH(QString, text);
    QFETCH(QString, details);
    FakeStore store;
    // The values are stored while the store still accepts writes, so that the start has something
    // to read back after the refusal.
    storePlacement(10, 20, 600, 400, 0);
    SetBoolValue("SaveRecentFiles", true);
    SetStringValue("File1", "/texts/a.rtf");
    // Called a second time inside the run. For rows that refuse from the start this repeats the
    // same setting; for the others it is where the refusal begins.
    const auto refuse = [&] {
        if (errorNumber == 0)
            store.failWrites(true);
        else
            store.failWritesWith(errorNumber);
    };
    if (fromStart)
        refuse();
    MessageRecorder messages;
    {
        TfmTavMain main;
        // What could be read is used.
        QCOMPARE(main.pos(), QPoint(10, 20));
        QCOMPARE(main.size(), QSize(600, 400));
        QCOMPARE(main.fileCommands()->recent()->path(1), QStringLiteral("/texts/a.rtf"));
        // Looks at the number before the exit. Rows that refuse from the start have had their one
        // message by now, and the others have had none.
        QCOMPARE(messages.messages.size(), fromStart ? 1 : 0);
        refuse();
        // Moved away from 10, 20 so that a write at exit would be noticed: fmLeft would read 30
        // instead of 10.
        main.move(30, 40);
    }
    // Still one after the exit, although for the rows that fail from the start the writes failed
    // twice in the run.
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].caption, QStringLiteral("Ошибка"));
    QCOMPARE(messages.messages[0].text, text);
    QCOMPARE(messages.messages[0].details, details);
    QCOMPARE(messages.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(GetIntValue("fmLeft"), 10); // nothing was written
}

void MainWindowTest::settingsDialogPages_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("page");
    // The page is carried as an int, so its enumeration needs no metatype declaration of its own,
    // unlike Store and During.
    QTest::newRow("Настройки") << "MainSettingsItem" << int(TfmTavSettings::Page::Common);
    QTest::newRow("Параметры страницы") << "PageSetupItem" << int(TfmTavSettings::Page::Margins);
}

void MainWindowTest::settingsDialogPages()
{
    QFETCH(QString, item);
    QFETCH(int, page);
    NoStore noStore;
    TfmTavMain main;
    main.show();
    // Both start with values the checks at the end reject: no page is -1, and the owner is
    // expected to be null. If the handler did not run, the test could not pass by accident.
    int shown = -1;
    QWidget *owner = &main;
    // Has to be set up before the command is triggered. The handler works on the dialog while
    // trigger() is still running, and reject() closes the dialog so that trigger() can return.
    ModalDriver modals({{QStringLiteral("TfmTavSettings"), [&](QWidget *window) {
                             auto *dialog = qobject_cast<TfmTavSettings *>(window);
                             shown = int(dialog->activePage());
                             owner = dialog->parentWidget();
                             dialog->reject();
                         }}});
    main.findChild<QAction *>(item)->trigger();
    QVERIFY(modals.finished());
    QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(", ")));
    QCOMPARE(shown, page);
    QCOMPARE(owner, nullptr);
    QVERIFY(!main.findChild<TfmTavSettings *>()); // released when closed
}

// The number in a name counts documents created in the run and is not given again: with Документ1
// closed the next one is Документ3, not Документ1. The command in the menu continues the same
// count.
void MainWindowTest::untitledNumbers()
{
    NoStore noStore;
    TfmTavMain main;
    main.show();
    QCOMPARE(main.UntitledCount(), 0);
    TfmTavEditor *first = main.FileNew();
    TfmTavEditor *second = main.FileNew();
    QCOMPARE(first->DocumentName(), QStringLiteral("Документ1"));
    QCOMPARE(first->windowTitle(), QStringLiteral("Документ1 - Тарнавел"));
    QCOMPARE(second->DocumentName(), QStringLiteral("Документ2"));
    // The list follows the order of creation, and the document made last is the active one.
    QCOMPARE(main.documentWindows(), QList<TfmTavEditor *>({first, second}));
    QCOMPARE(main.ActiveDocumentWindow(), second);
    QVERIFY(first->close());
    QCOMPARE(main.FileNew()->DocumentName(), QStringLiteral("Документ3"));
    main.actions().FileNewCmd->trigger();
    QCOMPARE(main.ActiveDocumentWindow()->DocumentName(), QStringLiteral("Документ4"));
}

void MainWindowTest::fileCommandsFollowDocuments()
{
    NoStore noStore;
    TfmTavMain main;
    main.show();
    const MainActions &a = main.actions();
    // The commands that need a document. They must be off before the first one, on while it is
    // open and off again after it has closed.
    const QList<QAction *> documentCommands = {a.FileCloseCmd, a.FilePrintAllReportCmd,
                                               a.FileSaveCmd, a.FileSaveAsCmd, a.FilePrintCmd};
    for (QAction *action : documentCommands)
        QVERIFY(!action->isEnabled());
    for (QAction *action : {a.FileNewCmd, a.FileOpenCmd, a.FileExitCmd})
        QVERIFY(action->isEnabled());
    TfmTavEditor *window = main.FileNew();
    for (QAction *action : documentCommands)
        QVERIFY(action->isEnabled());
    a.FileCloseCmd->trigger();
    // Waits, because the window may leave the list only after the event loop has run. The checks
    // below would otherwise look too early.
    QTRY_VERIFY(main.documentWindows().isEmpty());
    Q_UNUSED(window);
    for (QAction *action : documentCommands)
        QVERIFY(!action->isEnabled());
    // With the document gone the first panel must be empty and not keep its caret position.
    QVERIFY(main.statusPanel(0)->text().isEmpty());
}

void MainWindowTest::windowMenuAndTiling()
{
    NoStore noStore;
    TfmTavMain main(QSize(1024, 768));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QMenu *windowMenu = main.menuBar()->actions()[3]->menu();
    // The entries for the documents are brought up to date on this signal. It is emitted by hand,
    // so the menu need not be opened; without it the actions would be those of the last time.
    emit windowMenu->aboutToShow();
    QCOMPARE(namesOf(windowMenu->actions()), QStringList({"TileItem", "CascadeItem"}));
    const QRect frame = main.geometry();
    main.TileItemClick(); // nothing open: nothing happens
    QVERIFY(main.mdiArea()->subWindowList().isEmpty());
    QVERIFY(main.documentWindows().isEmpty());
    QCOMPARE(main.geometry(), frame);
    emit windowMenu->aboutToShow();
    QCOMPARE(namesOf(windowMenu->actions()), QStringList({"TileItem", "CascadeItem"}));

    TfmTavEditor *a = main.FileNew();
    TfmTavEditor *b = main.FileNew();
    TfmTavEditor *c = main.FileNew();
    emit windowMenu->aboutToShow();
    const QList<QAction *> entries = windowMenu->actions();
    // The two commands, one entry after them and the three documents make six, so the documents
    // start at position 3 in the order of creation.
    QCOMPARE(entries.size(), 6);
    QCOMPARE(entries[3]->text(), QStringLiteral("&1 Документ1 - Тарнавел"));
    QVERIFY(entries[5]->isChecked()); // the active one
    entries[3]->trigger();
    QCOMPARE(main.mdiArea()->currentSubWindow(), a);

    main.TileItemClick();
    // The viewport and not the area itself, since the windows are placed inside the viewport.
    const QSize area = main.mdiArea()->viewport()->size();
    QList<int> tops;
    for (TfmTavEditor *window : {a, b, c}) {
        QCOMPARE(window->x(), 0);
        QCOMPARE(window->width(), area.width());
        // The height need not divide by three, so a difference of up to 2 pixels is accepted.
        QVERIFY(qAbs(window->height() - area.height() / 3) <= 2);
        tops << window->y();
    }
    // Which document gets which strip is left open; just the three positions are fixed. In an area
    // 601 high they are 0, 200 and 400, as the division drops the remainder.
    std::sort(tops.begin(), tops.end());
    QCOMPARE(tops, QList<int>({0, area.height() / 3, 2 * (area.height() / 3)}));

    main.CascadeItemClick();
    QVERIFY(a->pos() != b->pos() && b->pos() != c->pos());
}

// The exit has two stages: it first asks about the changed documents in turn and closes them when
// no answer was Cancel. A No for the first document must therefore have no effect yet when the
// second question is answered with Cancel.
void MainWindowTest::exitAsksEveryDocumentFirst()
{
    NoStore noStore;
    QTemporaryDir dir;
    TfmTavMain main;
    main.show();
    TfmTavEditor *first = main.FileNew();
    TfmTavEditor *second = main.FileNew();
    for (TfmTavEditor *window : {first, second}) {
        // The name lies in the temporary folder, which is removed when the test ends.
        window->AssignDocumentName(dir.filePath(window->DocumentName() + ".rtf"));
        window->Editor()->insertPlainText("текст");
        // Calls what the timer would call, so the test need not wait for it. The copy must be
        // there at once, as it is the thing whose fate is checked below.
        window->tmrAutoSaveTimer();
        QVERIFY(QFile::exists(window->AutoSaveName()));
    }
    // Kept as strings, because the windows can no longer be asked for them after the second exit
    // has closed them.
    const QString copies[] = {first->AutoSaveName(), second->AutoSaveName()};

    // No for the first, Cancel for the second: nothing closes.
    MessageRecorder messages;
    // The answers are used in the order given, one for a question.
    messages.answer(QMessageBox::No);
    messages.answer(QMessageBox::Cancel);
    QVERIFY(!main.close());
    QCOMPARE(messages.messages.size(), 2);
    QCOMPARE(main.documentWindows(), (QList<TfmTavEditor *>{first, second}));
    for (TfmTavEditor *window : {first, second}) {
        QVERIFY(window->Editor()->document()->isModified());
        QCOMPARE(window->Editor()->toPlainText(), QStringLiteral("текст"));
    }
    for (const QString &copy : copies) // both still guarded
        QVERIFY2(QFile::exists(copy), qPrintable(copy));
    QVERIFY(main.isVisible());

    // No for both: everything closes, each asked once, the copies go.
    messages.messages.clear();
    // The list was emptied above, so the count below covers just this second attempt; the two
    // answers of the first have been used up.
    messages.answer(QMessageBox::No);
    messages.answer(QMessageBox::No);
    QVERIFY(main.close());
    QCOMPARE(messages.messages.size(), 2);
    QVERIFY(main.documentWindows().isEmpty());
    for (const QString &copy : copies)
        QVERIFY2(!QFile::exists(copy), qPrintable(copy));
}

void MainWindowTest::hintsGoToFirstPanel()
{
    NoStore noStore;
    TfmTavMain main;
    main.statusPanel(0)->setText("before");
    QStatusTipEvent early(QStringLiteral("Печать файла"));
    // sendEvent() delivers the event before it returns, so the panel can be read directly
    // afterwards.
    QApplication::sendEvent(&main, &early);
    QCOMPARE(main.statusPanel(0)->text(), QStringLiteral("before")); // no document yet

    TfmTavEditor *window = main.FileNew();
    QStatusTipEvent hint(QStringLiteral("Печать файла"));
    QApplication::sendEvent(&main, &hint);
    QCOMPARE(main.statusPanel(0)->text(), QStringLiteral("Печать файла"));
    // Braces are needed here: with parentheses the line would declare a function and not an event.
    // An empty hint must leave the last text standing, and Qt sends such hints when the pointer
    // leaves an item.
    QStatusTipEvent empty{QString()};
    QApplication::sendEvent(&main, &empty);
    QCOMPARE(main.statusPanel(0)->text(), QStringLiteral("Печать файла"));

    // The display stays after its window has gone.
    window->close();
    // Differs from the start of the test: once a document has been opened, hints are shown even
    // though none is open any more.
    QStatusTipEvent later(QStringLiteral("Курсив"));
    QApplication::sendEvent(&main, &later);
    QCOMPARE(main.statusPanel(0)->text(), QStringLiteral("Курсив"));
}

// Without a viewer for HTML the user is told where the help page is.
void MainWindowTest::helpOpensPageInProgramFolder()
{
    NoStore noStore;
    QList<QUrl> opened;
    // The handler below holds it by reference, so switching it to false later makes the same
    // handler report that no viewer was found.
    bool viewer = true;
    DialogHandlers handlers({{}, {}, {}, [&](const QUrl &url) {
                                 opened << url;
                                 return viewer;
                             }});
    MessageRecorder messages;
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Removes the variable again however the test ends. It is declared before the window and the
    // temporary folder before it, so the window goes first, then the variable, then the folder.
    const auto unsetRuntime = qScopeGuard([] { qunsetenv("XDG_RUNTIME_DIR"); });
    TfmTavMain main;
    main.HelpItemClick();
    QCOMPARE(opened.size(), 1);
    // The desktop gets a page that leads on to the guide's section.
    QFile lead(opened[0].toLocalFile());
    QVERIFY(lead.open(QIODevice::ReadOnly));
    const QString page = QString::fromStdString(libload::programFolder()) + "phonostat.html";
    QUrl target = QUrl::fromLocalFile(page);
    target.setFragment(QStringLiteral("main-window"));
    // Compared in encoded form, because the path of the program's folder may hold characters that
    // a URL has to escape.
    QVERIFY(lead.readAll().contains("url=" + target.toEncoded()));
    QVERIFY(QFile::exists(page));
    QVERIFY(messages.messages.isEmpty());

    // The first call opened the page without a message; with the viewer gone the second must give
    // exactly one, and it has to name the page's path.
    viewer = false;
    main.HelpItemClick();
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].text.contains(page), qPrintable(messages.messages[0].text));
}

namespace {

// A main window with three documents Документ1..3, the last one active.
struct ThreeDocuments
{
    // The order of these members matters: the store fixture is in place before the window is
    // constructed, and it is destroyed after the window.
    NoStore noStore;
    TfmTavMain main{QSize(1024, 768)};
    // In order of creation, so windows[0] is Документ1. The list does not own the windows, and an
    // entry must not be used once its window has been closed and deleted.
    QList<TfmTavEditor *> windows;

    ThreeDocuments()
    {
        // Shown and activated before the documents are made, because the tests using this look at
        // the active document and at the keyboard focus.
        main.show();
        if (!QTest::qWaitForWindowActive(&main))
            qWarning("The main window is not active");
        for (int i = 0; i < 3; ++i)
            windows << main.FileNew();
    }
    QMdiSubWindow *active() const { return main.mdiArea()->activeSubWindow(); }
};

} // namespace

void MainWindowTest::windowMenuRestoresMinimized()
{
    ThreeDocuments docs;
    TfmTavEditor *first = docs.windows[0];
    first->showMinimized();
    QVERIFY(first->isMinimized());
    QMenu *windowMenu = docs.main.findChild<QMenu *>("WindowMenu");
    // Brings the entries up to date; the first document is then at position 3, after the two
    // commands and one more entry.
    emit windowMenu->aboutToShow();
    windowMenu->actions()[3]->trigger(); // "&1 Документ1 - Тарнавел"
    QCOMPARE(docs.active(), first);
    QVERIFY(!first->isMinimized());
    QVERIFY(first->isVisible());
    // The focus can arrive after a turn of the event loop, so this waits. The text must have it,
    // so that typing goes on in the restored document.
    QTRY_VERIFY(first->Editor()->hasFocus());
}

void MainWindowTest::closingActivatesTheOneUsedBefore()
{
    ThreeDocuments docs;
    QMdiArea *area = docs.main.mdiArea();
    // Sets an order of use that differs from the order of creation. When the third is closed the
    // first must follow, where going by creation would give the second; the second comes up last.
    area->setActiveSubWindow(docs.windows[1]);
    area->setActiveSubWindow(docs.windows[0]);
    area->setActiveSubWindow(docs.windows[2]);
    // Used last: 3, then 1, then 2.
    QVERIFY(docs.windows[2]->close());
    QTRY_COMPARE(docs.active(), docs.windows[0]);
    QVERIFY(docs.windows[0]->close());
    QTRY_COMPARE(docs.active(), docs.windows[1]);
}

void MainWindowTest::exitBringsEachQuestionsDocumentToFront()
{
    ThreeDocuments docs;
    // The third document stays unchanged, so no question about it may appear in the list below.
    docs.windows[0]->Editor()->insertPlainText("изменен");
    docs.windows[1]->Editor()->insertPlainText("изменен");
    // The hardest case for showing the document: it is minimized and another one is active when
    // its question comes.
    docs.windows[0]->showMinimized();
    QList<QMdiSubWindow *> shown;
    // Notes which document is active at the moment of the question, since looking after the exit
    // would be too late. The previous handler is put back by the guard, before the documents the
    // new one refers to are destroyed.
    const prompts::Handler previous = prompts::setHandler([&](const prompts::Message &) {
        shown << docs.active();
        return QMessageBox::No;
    });
    const auto restore = qScopeGuard([&] { prompts::setHandler(previous); });
    QVERIFY(docs.main.close());
    QCOMPARE(shown, (QList<QMdiSubWindow *>{docs.windows[0], docs.windows[1]}));
}

void MainWindowTest::arrangingShowsActiveDocument_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("tile") << "TileItem";
    QTest::newRow("cascade") << "CascadeItem";
}

// After tiling or cascading the tool bar and the panels show the active
// document, and cascaded windows keep a useful size.
void MainWindowTest::arrangingShowsActiveDocument()
{
    QFETCH(QString, command);
    ThreeDocuments docs;
    const MainActions &a = docs.main.actions();
    // Gives the documents different alignments and caret positions, so that the tool bar and the
    // panel show which document they describe. If one of the first two were shown after arranging,
    // the centre button and position 2 or 3 would give it away.
    for (int i = 0; i < 3; ++i) {
        QTextEdit *editor = docs.windows[i]->Editor();
        editor->setPlainText(QStringLiteral("строка\nвторая строка документа %1").arg(i));
        QTextBlockFormat format;
        format.setAlignment(i == 2 ? Qt::AlignRight : Qt::AlignHCenter);
        // A cursor made from the document stands at its start, so just the first line is aligned.
        // The carets below are in that line as well.
        QTextCursor(editor->document()).mergeBlockFormat(format);
        QTextCursor caret(editor->document());
        caret.setPosition(i + 1);
        editor->setTextCursor(caret);
    }
    docs.main.mdiArea()->setActiveSubWindow(docs.windows[2]);
    // The state before arranging is checked first, so a failure further down can be put down to
    // the command.
    QVERIFY(a.FormatAlignRight->isChecked());
    QCOMPARE(docs.main.statusPanel(0)->text(), QStringLiteral("Строка:   1 Поз:   4"));

    docs.main.findChild<QAction *>(command)->trigger();
    QCOMPARE(docs.active(), docs.windows[2]);
    QVERIFY(a.FormatAlignRight->isChecked());
    QVERIFY(!a.FormatAlignCenter->isChecked());
    QCOMPARE(docs.main.statusPanel(0)->text(), QStringLiteral("Строка:   1 Поз:   4"));
    const QSize area = docs.main.mdiArea()->viewport()->size();
    // Three windows share the area, so a third of the height is what tiling can give them; the
    // same limit keeps cascaded windows from shrinking to their title bars.
    for (TfmTavEditor *window : docs.windows) {
        QVERIFY(window->width() >= area.width() / 2);
        QVERIFY(window->height() >= area.height() / 3);
        QVERIFY(window->geometry().right() <= area.width());
    }
}

// A maximized document shows its title in the main window. Both titles contain the program's name,
// so simply joining them would give it twice; the document's title has to stand alone until the
// window is back to normal size.
void MainWindowTest::titleNamesProgramOnce()
{
    ThreeDocuments docs;
    docs.windows[1]->showMaximized();
    QTRY_COMPARE(docs.main.windowTitle(), QStringLiteral("Документ2 - Тарнавел"));
    QCOMPARE(docs.main.windowTitle().count(QStringLiteral("Тарнавел")), 1);
    docs.windows[1]->showNormal();
    QTRY_COMPARE(docs.main.windowTitle(), QStringLiteral("Тарнавел"));
}

void MainWindowTest::faceListShowsWholeNames()
{
    NoStore noStore;
    TfmTavMain main;
    QComboBox *face = main.formatControls().FontName;
    // Measured with the font of the list and not with that of the box, because the entries are
    // drawn in the list.
    const QFontMetrics metrics(face->view()->font());
    int widest = 0;
    for (int i = 0; i < face->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(face->itemText(i)));
    // Strictly greater than the longest name, since the list needs some room beside the text.
    QVERIFY(face->view()->minimumWidth() > widest);
    QCOMPARE(face->width(), 125); // the box itself stays as it is
}

// Creates the application object and runs the private slots in the order of their declaration. The
// class is declared in a source file and not in a header, so its moc output has to be included
// after it.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
