// The plug-in host against the fixture plug-ins: which files become plug-ins,
// the items' actions, menu entries, buttons and pictures, the dispatch of an
// item to its library, the failures, and the unloading.
#include "pluginfixture.h"
#include "plugins/fullreport.h"
#include "plugins/pluginicon.h"
#include "plugins/shortcut.h"
#include "qtestmain.h"
#include "testhelpers.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// Renders the icon at the fixed size of 16 by 16 and in one pixel format. The tests compare
// pictures with QImage's equality, where a different size or format would already make equal
// pictures differ.
QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Asks the loader whether the library is resident in this process. RTLD_NOLOAD returns a handle
// for a library that is already in memory and otherwise null, so the question itself does not load
// the file.
bool stillLoaded(const QString &path)
{
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    // A successful probe adds a reference of its own. Without giving it back, the library would
    // stay in memory after the host frees it, and the unloading checks would fail.
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Reads the tool tips because they carry the caption with a single "&". The action's text doubles
// it: the fifth item of "features" has the text "Итог && <конец>" but the tool tip "Итог &
// <конец>".
QStringList tooltips(const QList<QAction *> &actions)
{
    QStringList result;
    for (QAction *action : actions)
        result << action->toolTip();
    return result;
}

// The items of the "mixed" folder in tag order, the two of a_two.so before the three of
// b_three.so. The "partial" row of loadFolder takes the first two of them.
const QStringList mixedItems = {QStringLiteral("Два 1"), QStringLiteral("Два 2"),
                                QStringLiteral("Три 1"), QStringLiteral("Три 2"),
                                QStringLiteral("Три 3")};

} // namespace

// Apart from the tests of the shortcut and picture helpers, each test builds its own HostWindow,
// loads one folder into its host and reads the result from the window, the scan log or the call
// logs inside the fixture libraries.
class PlugInHostTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = guardAgainstMessageBoxes(); }

    void shortcutFromVirtualKey_data();
    void shortcutFromVirtualKey();
    void itemPicture_data();
    void itemPicture();

    void loadFolder_data();
    void loadFolder();
    void filesThatAreNoPlugIns();
    void unsafeFilesAreNeverLoaded_data();
    void unsafeFilesAreNeverLoaded();
    void throwingPlugInFailsLikeAnyOther();
    void itemsOfAPlugIn();
    void itemRunsInItsLibrary_data();
    void itemRunsInItsLibrary();
    void libraryWithoutMainProc();
    void takenShortcutStaysWithItsCommand();
    void itemsFollowTheDocuments();
    void unloadFreesEverything();

private:
    // Held as a member so that the guard set in initTestCase lasts through the tests that follow
    // and is not gone when that method returns.
    std::unique_ptr<MessageRecorder> m_guard;
};

// The low byte is the key, and the bits above it are modifiers: 0x2000 Shift, 0x4000 Ctrl, 0x8000
// Alt. So 0xE05A is all three (0xE000) with 0x5A, the Z key.
void PlugInHostTest::shortcutFromVirtualKey_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QKeySequence>("expected");
    const auto key = [](Qt::KeyboardModifiers modifiers, Qt::Key k) {
        return QKeySequence(QKeyCombination(modifiers, k));
    };
    QTest::newRow("115 is F4") << 115 << key(Qt::NoModifier, Qt::Key_F4);
    QTest::newRow("0x4046 is Ctrl+F") << 0x4046 << key(Qt::ControlModifier, Qt::Key_F);
    QTest::newRow("Shift+A") << 0x2041 << key(Qt::ShiftModifier, Qt::Key_A);
    QTest::newRow("Alt+F1") << 0x8070 << key(Qt::AltModifier, Qt::Key_F1);
    QTest::newRow("Ctrl+Shift+Alt+Z")
        << 0xE05A << key(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Z);
    QTest::newRow("Ctrl+0") << 0x4030 << key(Qt::ControlModifier, Qt::Key_0);
    QTest::newRow("9") << 0x39 << key(Qt::NoModifier, Qt::Key_9);
    QTest::newRow("F12") << 0x7B << key(Qt::NoModifier, Qt::Key_F12);
    QTest::newRow("F24") << 0x87 << key(Qt::NoModifier, Qt::Key_F24);
    QTest::newRow("Left") << 0x25 << key(Qt::NoModifier, Qt::Key_Left);
    QTest::newRow("Up") << 0x26 << key(Qt::NoModifier, Qt::Key_Up);
    QTest::newRow("Right") << 0x27 << key(Qt::NoModifier, Qt::Key_Right);
    QTest::newRow("Down") << 0x28 << key(Qt::NoModifier, Qt::Key_Down);
    QTest::newRow("Insert") << 0x2D << key(Qt::NoModifier, Qt::Key_Insert);
    QTest::newRow("Shift+Delete") << 0x202E << key(Qt::ShiftModifier, Qt::Key_Delete);
    QTest::newRow("Home") << 0x24 << key(Qt::NoModifier, Qt::Key_Home);
    QTest::newRow("End") << 0x23 << key(Qt::NoModifier, Qt::Key_End);
    QTest::newRow("PgUp") << 0x21 << key(Qt::NoModifier, Qt::Key_PageUp);
    QTest::newRow("Ctrl+PgDn") << 0x4022 << key(Qt::ControlModifier, Qt::Key_PageDown);
    QTest::newRow("Enter") << 0x0D << key(Qt::NoModifier, Qt::Key_Return);
    QTest::newRow("Esc") << 0x1B << key(Qt::NoModifier, Qt::Key_Escape);
    QTest::newRow("Space") << 0x20 << key(Qt::NoModifier, Qt::Key_Space);
    QTest::newRow("Tab") << 0x09 << key(Qt::NoModifier, Qt::Key_Tab);
    QTest::newRow("Backspace") << 0x08 << key(Qt::NoModifier, Qt::Key_Backspace);
    // The keypad modifier has to be part of the result, or this key would equal the 5 of the main
    // row.
    QTest::newRow("numeric pad 5") << 0x65 << key(Qt::KeypadModifier, Qt::Key_5);
    // 0x10073 cut to its low 16 bits is 0x0073, which is 115, the same F4 as in the first row.
    QTest::newRow("bits above 16 ignored") << 0x10073 << key(Qt::NoModifier, Qt::Key_F4);
    QTest::newRow("none") << 0 << QKeySequence();
    QTest::newRow("unknown key") << 0xFF << QKeySequence();
    // The Ctrl bit is set but the key byte is 0. The result must be an empty sequence, not a
    // shortcut made of Ctrl alone.
    QTest::newRow("modifier alone") << 0x4000 << QKeySequence();
}

void PlugInHostTest::shortcutFromVirtualKey()
{
    QFETCH(int, code);
    QFETCH(QKeySequence, expected);
    QCOMPARE(shortcut::fromVirtualKey(code), expected);
}

void PlugInHostTest::itemPicture_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("picture");
    // Four times as wide as high, so that itemPicture can tell whether the picture is brought to a
    // square.
    QImage wide(40, 10, QImage::Format_ARGB32);
    wide.fill(Qt::green);
    QByteArray png;
    {
        // The inner block destroys the buffer, and so closes it, before the bytes are used in the
        // rows below.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        wide.save(&buffer, "PNG");
    }
    QTest::newRow("PNG, not square") << png << true;
    QTest::newRow("SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'>"
                                       "<circle cx='4' cy='4' r='3' fill='red'/></svg>")
                         << true;
    // Neither the leading "<?xml" nor the missing viewBox may keep the data from being taken as
    // SVG, and a drawing without any shapes still counts as a picture.
    QTest::newRow("XML prolog") << QByteArray("<?xml version='1.0'?><svg xmlns='http://www.w3.org/"
                                              "2000/svg' width='4' height='4'/>")
                                << true;
    QTest::newRow("broken SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><rect")
                                << false;
    // The PNG signature (8 bytes) and header chunk (25 bytes) take 33 bytes. The first 30
    // therefore still look like a PNG at the start, but cannot be decoded.
    QTest::newRow("truncated PNG") << png.left(30) << false;
    QTest::newRow("no picture") << QByteArray("plain words") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// Data that gives no picture must yield a null icon, which lets a caller tell it from a real one.
void PlugInHostTest::itemPicture()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, picture);
    const QIcon icon = pluginicon::fromData(data);
    QCOMPARE(!icon.isNull(), picture);
    if (picture) {
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        // QIcon keeps proportions when it scales down, so an icon made directly from the 40 by 10
        // image would give a pixmap of 16 by 4 here.
        QCOMPARE(icon.pixmap(16, 16).size(), QSize(16, 16));
    }
}

// Items and buttons have separate columns because they can differ: when loading breaks off, the
// menu keeps the items found so far while the tool bar gets no buttons.
void PlugInHostTest::loadFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("libraries");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    QTest::newRow("no plug-ins") << scenario("empty") << 0 << none << none << none;
    // A folder that does not exist is treated like an empty one, without a message to the user.
    QTest::newRow("no such folder") << scenario("missing") << 0 << none << none << none;
    // 2 and 3 items, a file that is no library, GetPlugInInfo only, 0 items, a
    // missing dependency, a named pipe: the 0-item library is kept, the others
    // are not, and the pipe is not even opened.
    QTest::newRow("2 + 3 items among other files")
        << scenario("mixed") << 3 << mixedItems << mixedItems << none;
    // The fixtures give some captions with a part in braces. "Ритм{1}" must show as "Ритм" in the
    // menu and on the button, while the full report keeps the whole caption (see itemsOfAPlugIn).
    const QStringList features = {
        QStringLiteral("Ритм"),  QStringLiteral("Темп"),           QStringLiteral("Тон"),
        QStringLiteral("Отказ"), QStringLiteral("Итог & <конец>"), QStringLiteral("Без процедуры")};
    QTest::newRow("captions cut at the brace")
        << scenario("features") << 2 << features << features << none;
    // A broken count ends the loading: the items so far stay in the menu, no
    // button is placed, the library after it is not looked at.
    QTest::newRow("failure while loading")
        << scenario("partial") << 2 << mixedItems.mid(0, 2) << none
        << QStringList{QStringLiteral("Ошибка загрузки модулей")};
}

void PlugInHostTest::loadFolder()
{
    QFETCH(QString, folder);
    QFETCH(int, libraries);
    QFETCH(QStringList, items);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, messages);

    // Created before the load so that the messages shown during it are recorded.
    MessageRecorder recorder;
    HostWindow window;
    expectLoadWarnings(folder);
    window.host->LoadPlugIns(folder);

    QCOMPARE(window.host->PlugInLibraries().size(), libraries);
    QCOMPARE(window.host->PlugInItemCount(), items.size());
    QCOMPARE(tooltips(window.host->PlugInActions()), items);
    QCOMPARE(tooltips(window.menu->actions()), items);
    // Compares the action pointers, so the menu must hold the host's own actions in the same
    // order, not look-alikes with the same text.
    QCOMPARE(window.host->PlugInMenuItems(), window.menu->actions());
    QCOMPARE(window.buttonCaptions(), buttons);
    // Counted against the items, not the buttons: after the broken load of "partial" there are two
    // images although no button was placed.
    QCOMPARE(window.images.size(), items.size());
    QStringList shown;
    for (const prompts::Message &message : recorder.messages) {
        shown << message.text;
        QCOMPARE(message.caption, QStringLiteral("Ошибка"));
    }
    QCOMPARE(shown, messages);
    for (int k = 0; k < items.size(); ++k) {
        QAction *action = window.host->PlugInActions()[k];
        // Tags count from 1 and image indexes from 0, both across all libraries. "Три 1", the
        // first item of the second library, has k = 2, so its tag is 3 and its image index 2.
        QCOMPARE(action->property("tag").toInt(), k + 1);
        QCOMPARE(action->property("imageIndex").toInt(), k);
        QCOMPARE(action->statusTip(), items[k]);
        QVERIFY(window.list->actions().contains(action));
    }
}

// The scan log keeps one entry per listed file with the last stage it reached, which shows how far
// a rejected file got. The named pipe in the folder has no entry.
void PlugInHostTest::filesThatAreNoPlugIns()
{
    HostWindow window;
    expectLoadWarnings(scenario("mixed"));
    window.host->LoadPlugIns(scenario("mixed"));
    // The reason is matched as a part of the logged text. An empty one matches anything, so for
    // the registered libraries just the file and stage are checked.
    struct Expected
    {
        const char *file;
        PlugInHost::Stage stage;
        const char *reason;
    };
    const Expected expected[] = {
        {"a_two.so", PlugInHost::Stage::ItemsRegistered, ""},
        {"b_three.so", PlugInHost::Stage::ItemsRegistered, ""},
        {"c_notlib.so", PlugInHost::Stage::Found, "not an ELF file"},
        {"d_infoonly.so", PlugInHost::Stage::Loaded, "no GetItemsInfo"},
        {"e_zero.so", PlugInHost::Stage::ItemsRegistered, ""},
        {"f_missingdep.so", PlugInHost::Stage::Found, "fixturedep.so"},
    };
    const QList<PlugInHost::ScanEntry> &log = window.host->scanLog();
    QCOMPARE(log.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Entries are compared by position, so this also pins the order of the scan, which is by
        // file name.
        QCOMPARE(log[i].file, QLatin1String(expected[i].file));
        QCOMPARE(log[i].stage, expected[i].stage);
        QVERIFY2(log[i].reason.contains(QLatin1String(expected[i].reason)),
                 qPrintable(log[i].reason));
    }
    // Loaded and freed again during the scan; the plug-ins stay.
    QVERIFY(!stillLoaded(scenario("mixed") + QStringLiteral("/d_infoonly.so")));
    QVERIFY(stillLoaded(scenario("mixed") + QStringLiteral("/e_zero.so")));
}

// Files that would fault or hang the loader are looked at first and
// skipped: the scan goes on with the rest.
void PlugInHostTest::unsafeFilesAreNeverLoaded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated library") << "truncated" << "truncated";
    QTest::newRow("FIFO (not even listed)") << "fifo" << "";
    QTest::newRow("link to a FIFO") << "fifo link" << "not a regular file";
    QTest::newRow("empty file") << "empty" << "not an ELF file";
}

void PlugInHostTest::unsafeFilesAreNeverLoaded()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString good = scenario("mixed") + "/a_two.so";
    // The name sorts after b_bad.so, so this library is registered only if the scan goes on past
    // the bad file.
    QVERIFY(QFile::copy(good, dir.filePath("z_two.so")));
    const QString bad = dir.filePath("b_bad.so");
    if (kind == "truncated") {
        QVERIFY(QFile::copy(good, bad));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The first half still begins with the ELF header, so the file passes as ELF and has to be
        // rejected for its missing end.
        QVERIFY(file.resize(file.size() / 2));
    } else if (kind == "fifo") {
        // Opening a FIFO for reading blocks until a writer appears. If the host opened it, the
        // test would hang here instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    } else if (kind == "fifo link") {
        // The pipe's own name has no .so ending, which leaves the link as the one candidate that
        // leads to it.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        QVERIFY(QFile::link(dir.filePath("pipe"), bad));
    } else {
        QFile file(bad);
        // Opening for writing creates the file with no content, and it is closed at the end of the
        // block.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    HostWindow window;
    // Must be set before the load. QTest fails the test when an announced message does not arrive,
    // so this also proves that the skip is logged. The plain FIFO is left out because no warning
    // is expected for it.
    if (!reason.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("skipped b_bad.so: "));
    window.host->LoadPlugIns(dir.path());
    const QList<PlugInHost::ScanEntry> &log = window.host->scanLog();
    // The plain FIFO leaves z_two.so as the sole entry; the other kinds add one for b_bad.so
    // before it.
    QCOMPARE(log.size(), reason.isEmpty() ? 1 : 2);
    if (!reason.isEmpty()) {
        QCOMPARE(log[0].file, QString("b_bad.so"));
        QCOMPARE(log[0].stage, PlugInHost::Stage::Found);
        QVERIFY2(log[0].reason.contains(reason), qPrintable(log[0].reason));
    }
    QCOMPARE(log.last().file, QString("z_two.so"));
    QCOMPARE(log.last().stage, PlugInHost::Stage::ItemsRegistered);
}

// An exception thrown inside a plug-in must not leave LoadPlugIns. It ends as a logged warning and
// the same single message that a broken count gives.
void PlugInHostTest::throwingPlugInFailsLikeAnyOther()
{
    HostWindow window;
    MessageRecorder messages;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("b_throws.so: exception: fixture failure"));
    window.host->LoadPlugIns(scenario("throwing"));
    const QList<PlugInHost::ScanEntry> &log = window.host->scanLog();
    QCOMPARE(log.size(), 2);
    // The throwing library stops after its exports were found, so the failure comes from calling
    // it and not from loading it.
    QCOMPARE(log[1].stage, PlugInHost::Stage::ExportsResolved);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text, QString("Ошибка загрузки модулей"));
}

void PlugInHostTest::itemsOfAPlugIn()
{
    HostWindow window;
    window.host->LoadPlugIns(scenario("features"));
    const QList<QAction *> &actions = window.host->PlugInActions();
    QCOMPARE(actions.size(), 6);

    // Shortcuts: 115 is F4, 0x4046 is Ctrl+F, 0 is none.
    QCOMPARE(actions[0]->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(actions[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(actions[2]->shortcut(), QKeySequence());
    // A "&" of a caption shows as itself, not as a mnemonic.
    QCOMPARE(actions[4]->text(), QStringLiteral("Итог && <конец>"));

    // Pictures: each item its own, the item without one a placeholder, and the
    // items after it keep theirs.
    const QImage placeholder = pictureOf(pluginicon::placeholder());
    // Item 3 is the one without a picture. Its place in the image list is filled rather than left
    // out, because image indexes follow the item numbers.
    QCOMPARE(pictureOf(window.images[2]), placeholder);
    QCOMPARE(pictureOf(actions[2]->icon()), placeholder);
    for (int k : {0, 1, 3, 4, 5})
        QVERIFY2(pictureOf(window.images[k]) != placeholder, qPrintable(QString::number(k)));
    // The centre pixel stands for the whole picture. The colour at index 3 shows that the missing
    // picture before it did not shift the list.
    QCOMPARE(pictureOf(window.images[1]).pixelColor(8, 8), QColor(200, 40, 40));
    QCOMPARE(pictureOf(window.images[3]).pixelColor(8, 8), QColor(0x20, 0x40, 0xc0));

    // Only InFullReport == 1 is offered, with the caption as given.
    TfmFullReport *report = window.host->fullReport();
    QVERIFY(report);
    QStringList captions;
    QList<int> tags;
    for (QCheckBox *box : report->ReportCheckBoxes()) {
        captions << box->property("caption").toString();
        tags << box->property("tag").toInt();
        QVERIFY(box->isChecked());
    }
    QCOMPARE(captions,
             (QStringList{QStringLiteral("Ритм{1}"), QStringLiteral("Отказ{x}"),
                          QStringLiteral("Итог & <конец>"), QStringLiteral("Без процедуры")}));
    // The boxes keep the tags of the whole host instead of being renumbered: items 2 and 3 are not
    // offered, so 4 follows 1.
    QCOMPARE(tags, (QList<int>{1, 4, 5, 6}));
    QCOMPARE(report->ReportCheckBoxes()[2]->text(), QStringLiteral("Итог && <конец>"));

    // No item offered: no dialog, and the command does nothing: no window
    // opens, no plug-in is asked, nothing is said.
    HostWindow plain;
    expectLoadWarnings(scenario("mixed"));
    plain.host->LoadPlugIns(scenario("mixed"));
    QVERIFY(!plain.host->fullReport());
    MessageRecorder recorder;
    // Taken before the command so that a window left open by it would show up as a difference in
    // the list.
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    plain.host->PrintAllReport();
    QCOMPARE(QApplication::topLevelWidgets(), windowsBefore);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!plain.host->fullReport());
    QVERIFY(recorder.messages.isEmpty());
    for (int i = 0; i < 2; ++i) // the two libraries with items
        QCOMPARE(fixtureLog(plain.host->PlugInLibraries()[i]), QString());
}

// Tags run on from one library to the next. With two items in the first library, tag 4 is the
// second item of the second library: 4 - 2 = 2.
void PlugInHostTest::itemRunsInItsLibrary_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("library");
    QTest::addColumn<int>("item");
    QTest::newRow("first of the first") << 1 << 0 << 1;
    QTest::newRow("last of the first") << 2 << 0 << 2;
    QTest::newRow("first of the second") << 3 << 1 << 1;
    QTest::newRow("tag 4: second library, item 2") << 4 << 1 << 2;
    QTest::newRow("last of all") << 5 << 1 << 3;
}

void PlugInHostTest::itemRunsInItsLibrary()
{
    QFETCH(int, tag);
    QFETCH(int, library);
    QFETCH(int, item);
    HostWindow window;
    // A path with Cyrillic letters, so that a wrong conversion on the way to the library would
    // show in its log.
    window.documentName = QStringLiteral("/home/пользователь/текст.rtf");
    expectLoadWarnings(scenario("mixed"));
    window.host->LoadPlugIns(scenario("mixed"));
    const QList<void *> &libraries = window.host->PlugInLibraries();
    QCOMPARE(window.host->locate(tag).library, libraries[library]);
    QCOMPARE(window.host->locate(tag).item, item);

    window.host->PlugInActions()[tag - 1]->trigger();
    // Both logs are read: the addressed library must hold exactly this one call, with its own item
    // number and not the tag, and the other library none.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(fixtureLog(libraries[i]),
                 i == library ? call("MainProc", item, window.documentName, &window.document)
                              : QString());
    using Clear = void (*)();
    // The log lives inside the library. It is emptied so that this call cannot turn up in a later
    // row should the library still be in memory.
    reinterpret_cast<Clear>(dlsym(libraries[library], "FixtureClear"))();
}

void PlugInHostTest::libraryWithoutMainProc()
{
    MessageRecorder recorder;
    HostWindow window;
    window.host->LoadPlugIns(scenario("features"));
    // Item 6 loads and appears like the others; the lacking export is noticed when the item is
    // run, and the user is then told with the item's caption.
    QTest::ignoreMessage(QtWarningMsg, "item 6 (Без процедуры) has no MainProc");
    window.host->PlugInActions()[5]->trigger();
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].text, QStringLiteral("Ошибка исполнения функции Без процедуры"));
    QCOMPARE(recorder.messages[0].caption, QStringLiteral("Ошибка"));

    // A tag beyond every library (a library that lost items) is no crash either.
    QCOMPARE(window.host->locate(99).library, nullptr);
}

void PlugInHostTest::takenShortcutStaysWithItsCommand()
{
    HostWindow window;
    auto *command = new QAction(QStringLiteral("Своя команда"), &window.window);
    command->setShortcut(QKeySequence(Qt::Key_F4));
    // The command has to belong to the window before the load, since the items' shortcuts are
    // checked against the existing ones while they are registered.
    window.window.addAction(command);
    QTest::ignoreMessage(QtWarningMsg, "F4 is taken by \"Своя команда\": item 1 gets no shortcut");
    window.host->LoadPlugIns(scenario("features"));
    QCOMPARE(window.host->PlugInActions()[0]->shortcut(), QKeySequence());
    // Just the clashing shortcut is dropped; the next item of the same load keeps its own.
    QCOMPARE(window.host->PlugInActions()[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

void PlugInHostTest::itemsFollowTheDocuments()
{
    HostWindow window;
    expectLoadWarnings(scenario("mixed"));
    window.host->LoadPlugIns(scenario("mixed"));
    void *first = window.host->PlugInLibraries()[0];
    window.host->actlistPlugInsUpdate(false);
    for (QAction *action : window.host->PlugInActions())
        QVERIFY(!action->isEnabled());
    for (QToolButton *button : window.host->PlugInButtons())
        QVERIFY(!button->isEnabled());
    // Triggering a disabled action does nothing in Qt, so the call must not reach the library.
    window.host->PlugInActions()[0]->trigger();
    QCOMPARE(fixtureLog(first), QString());

    window.host->actlistPlugInsUpdate(true);
    for (QAction *action : window.host->PlugInActions())
        QVERIFY(action->isEnabled());

    // Without a document the dispatcher has nothing to run the item on.
    window.documentOpen = false;
    // Calls the dispatcher directly while the action is enabled, so its own check for an open
    // document is what stops the call.
    window.host->PlugInsAction(window.host->PlugInActions()[0]);
    QCOMPARE(fixtureLog(first), QString());
}

void PlugInHostTest::unloadFreesEverything()
{
    HostWindow window;
    expectLoadWarnings(scenario("mixed"));
    window.host->LoadPlugIns(scenario("mixed"));
    // A QPointer turns null when its object is deleted, so the actions and buttons can be checked
    // afterwards without touching freed memory.
    QList<QPointer<QObject>> items;
    for (int k = 0; k < window.host->PlugInItemCount(); ++k)
        items << QPointer<QObject>(window.host->PlugInActions()[k])
              << QPointer<QObject>(window.host->PlugInButtons()[k]);
    // Unloads while the window still exists, so the deletions are the host's work and not the
    // window's. No event loop runs before the checks, so objects merely queued for deletion would
    // still be found.
    window.host->UnloadPlugIns();

    // The library without items is included: it was kept loaded as well and has to be freed with
    // the others.
    for (const char *file : {"a_two.so", "b_three.so", "e_zero.so"})
        QVERIFY2(!stillLoaded(scenario("mixed") + QLatin1Char('/') + QLatin1String(file)), file);
    for (const QPointer<QObject> &item : items)
        QVERIFY(item.isNull());
    QVERIFY(window.menu->actions().isEmpty());
    QVERIFY(window.toolBar->actions().isEmpty());
    QCOMPARE(window.host->PlugInItemCount(), 0);
    QVERIFY(window.host->PlugInLibraries().isEmpty());
}

TARNAVEL_TEST_MAIN(PlugInHostTest)
#include "tst_pluginhost.moc"
