// The full report: the page's heading, the dialog's layout and ticks, and
// btOKClick against the features fixture (two offered items that write, one
// that fails, one without CreateFullReport) with a preview library that
// records the page it was shown, or none at all.
#include "cp1251.h"
#include "pluginfixture.h"
#include "plugins/fullreport.h"
#include "plugins/fullreportfile.h"
#include "qtestmain.h"
#include "scopedenv.h"
#include "settingsstore.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encodes expected Russian text as Windows-1251 by way of UTF-8, so that it can be compared byte
// for byte with what the report page holds.
QByteArray from1251(const QString &text)
{
    return QByteArray::fromStdString(cp1251::encode(text.toStdString()));
}

// The page's lines for the items of the features fixture.
QByteArray itemPart(int item, const QString &documentName)
{
    // The document name stands here unescaped, unlike in the heading: the fixture's part carries
    // it as the host handed it over. It is filled in last, so a percent sign in a name is not
    // taken for a place marker.
    return from1251(
        QStringLiteral("<h3>Пункт %1</h3>\r\n<p>Документ: %2</p>\r\n").arg(item).arg(documentName));
}

} // namespace

// Qt Test runs a slot once for each row of its _data partner. Tests that load plug-ins make a new
// HostWindow each time, but the store and the preview fixture live as long as this object, so a
// test that depends on them sets or clears them first.
class FullReportTest : public QObject
{
    Q_OBJECT

private slots:
    // A failed check here keeps Qt Test from running the other slots, which could not work without
    // the store or the preview library.
    void initTestCase()
    {
        m_guard = guardAgainstMessageBoxes();
        QVERIFY(m_store.loaded());
        QVERIFY(m_preview.loaded());
    }

    void heading_data();
    void heading();
    void fileFailures_data();
    void fileFailures();
    void layout();
    void manyItemsScroll();
    void ticksKeptBetweenOpenings();
    void report_data();
    void report();
    void reportFileFailures_data();
    void reportFileFailures();

private:
    std::unique_ptr<MessageRecorder> m_guard;
    FakeStore m_store;
    // While this lives, the name "pagepeek" leads to the fixture instead of the real preview
    // library. A test that changes the name has to set it back to the fixture for the tests after
    // it.
    PreviewFixture m_preview;
};

// The second column is what stands between the parentheses of the heading's second line, in the
// page's own bytes.
void FullReportTest::heading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("untitled") << "Документ1" << from1251(QStringLiteral("Документ1"));
    // The ampersand is escaped once only: "<" becomes "&lt;" and not "&amp;lt;".
    QTest::newRow("markup characters escaped")
        << "/home/a&b/<i>\"x\".rtf" << QByteArray("/home/a&amp;b/&lt;i&gt;&quot;x&quot;.rtf");
    // A character Windows-1251 lacks becomes a decimal character reference: U+65E5 is 26085 and
    // U+672C is 26412. The letter ё has a code there, B8, and stays one byte. The full stop after
    // \xB8 is no hex digit, so it ends the escape.
    QTest::newRow("beyond Windows-1251")
        << "/tmp/日本 ё.rtf" << QByteArray("/tmp/&#26085;&#26412; \xB8.rtf");
    // With no name the parentheses are still written, with nothing between them.
    QTest::newRow("empty") << "" << QByteArray();
}

void FullReportTest::heading()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, shown);
    // The heading opens html and body without closing them; the closing tags come at the end of
    // the page, after the items' parts.
    QCOMPARE(
        FullReportFile::heading(name),
        "<html><body>\r\n" +
            from1251(QStringLiteral("<p align=\"center\"><font size=\"5\">Полный отчет</font>")) +
            "\r\n<br><font size=\"3\">(" + shown + ")</font></p>\r\n");
}

// A report file that cannot be written says which and why, for the user.
void FullReportTest::fileFailures_data()
{
    QTest::addColumn<QString>("path"); // relative to a fresh temporary folder, or absolute
    QTest::addColumn<bool>("opens");
    // Nobody creates the folder "gone", so the failure comes as early as open().
    QTest::newRow("its folder is gone") << "gone/tmpfullrpt.htm" << false;
    // The Linux device /dev/full can be opened, but every write to it fails as on a full disk. The
    // heading is still in the buffer when open() returns, so the error shows only in finish().
    QTest::newRow("a full disk") << "/dev/full" << true;
}

void FullReportTest::fileFailures()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);
    if (!QFileInfo(path).isRelative() && !QFileInfo::exists(path))
        QSKIP("no /dev/full here");
    QTemporaryDir folder;
    // The full path is kept because the message for the user has to name it.
    const QString full = QFileInfo(path).isRelative() ? folder.filePath(path) : path;
    FullReportFile file(full);
    QCOMPARE(file.open(QStringLiteral("Документ1")), opens);
    if (opens)
        QVERIFY(!file.finish()); // what the file buffered does not fit
    QVERIFY(file.failed());
    QVERIFY2(
        file.reason().startsWith(
            QStringLiteral("Не удалось записать файл %1: ").arg(QDir::toNativeSeparators(full))),
        qPrintable(file.reason()));
    // The right side is the length of the fixed words plus the path, so being longer means that a
    // cause follows the colon. Its wording comes from the system and is not compared.
    QVERIFY(file.reason().size() >
            QStringLiteral("Не удалось записать файл : ").size() + full.size());
    // No plug-in took part, so the failure must not be put down to one.
    QVERIFY(file.plugInReason().isEmpty());
}

// Checks how the parts lie relative to each other rather than at fixed places, since label and
// button sizes change with the font.
void FullReportTest::layout()
{
    HostWindow window;
    window.host->LoadPlugIns(scenario("features"));
    TfmFullReport *dialog = window.host->fullReport();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Краткий отчет"));
    QVERIFY(dialog->width() >= 280 && dialog->height() >= 355);
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

    // Nothing cut off or overlapping, whatever the font.
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("Label1"));
    auto *list = dialog->findChild<QScrollArea *>(QStringLiteral("sbxMain"));
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btOK"));
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("btCancel"));
    QVERIFY(label && list && ok && cancel);
    // The label may wrap, so the height it needs depends on the width it was given.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    // QRect::bottom() is the last row inside the rectangle: a label at y 10 with height 20 has
    // bottom 29, and the list must start at 30, with no gap and no overlap.
    QCOMPARE(list->y(), label->geometry().bottom() + 1);
    QVERIFY(ok->y() > list->geometry().bottom());
    QVERIFY(!ok->geometry().intersects(cancel->geometry()));
    QVERIFY(dialog->rect().contains(ok->geometry()) && dialog->rect().contains(cancel->geometry()));
    QVERIFY(ok->width() >= ok->sizeHint().width() && ok->height() >= ok->sizeHint().height());
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Отмена"));

    const QList<QCheckBox *> &boxes = dialog->ReportCheckBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        // Rows are 25 pixels apart and the first one is left free, so the boxes start at y 25, 50,
        // 75 and so on. Starting at x 20 and 22 narrower than the parent, a box ends 2 pixels
        // short of its right edge.
        QCOMPARE(boxes[i]->geometry(),
                 QRect(20, 25 * (i + 1), boxes[i]->parentWidget()->width() - 22, 25));
        QVERIFY(boxes[i]->height() >= boxes[i]->sizeHint().height());
    }
    // A maximum of 0 means that the fixture's own items fit without scrolling.
    QCOMPARE(list->verticalScrollBar()->maximum(), 0);
}

void FullReportTest::manyItemsScroll()
{
    HostWindow window;
    window.host->LoadPlugIns(scenario("features"));
    TfmFullReport *dialog = window.host->fullReport();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Items may come while the dialog is on screen too.
    for (int i = 0; i < 16; ++i)
        dialog->AddReportItem(QStringLiteral("Пункт %1").arg(i), 100 + i);
    // Qt leaves a child added to a visible parent hidden until it is shown explicitly, so this
    // fails if AddReportItem leaves that out.
    QVERIFY(dialog->ReportCheckBoxes().constLast()->isVisible());
    auto *list = dialog->findChild<QScrollArea *>(QStringLiteral("sbxMain"));
    QScrollBar *bar = list->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Scrolled to the end, the last box is in view.
    bar->setValue(bar->maximum());
    QCheckBox *last = dialog->ReportCheckBoxes().constLast();
    // mapTo() takes the scrolling into account, so the rectangle is where the box really appears
    // in the viewport, and all of it must lie inside.
    const QRect inView(last->mapTo(list->viewport(), QPoint()), last->size());
    QVERIFY(list->viewport()->rect().contains(inView));
}

void FullReportTest::ticksKeptBetweenOpenings()
{
    HostWindow window;
    window.host->LoadPlugIns(scenario("features"));
    TfmFullReport *dialog = window.host->fullReport();
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("btCancel"));
    // open() returns at once, unlike exec(), so the test can go on to click in the dialog.
    dialog->open();
    dialog->ReportCheckBoxes()[1]->setChecked(false);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    dialog->open();
    // This box was never touched, so the check also shows that boxes start ticked.
    QCOMPARE(dialog->ReportCheckBoxes()[0]->isChecked(), true);
    QCOMPARE(dialog->ReportCheckBoxes()[1]->isChecked(), false);
    dialog->reject();
}

void FullReportTest::report_data()
{
    // Boxes: 1 "Ритм{1}", 4 "Отказ{x}" (fails), 5 "Итог", 6 "Без процедуры"
    // (no CreateFullReport).
    QTest::addColumn<QList<bool>>("ticks");
    // Ticks go by the box's position, the next two columns by item number: positions 0, 1, 2 and 3
    // are items 1, 4, 5 and 6. Ticks of true, false, true, true thus ask items 1 and 5, since item
    // 6 has nothing to call.
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<QList<int>>("parts"); // items whose part is on the page
    QTest::addColumn<bool>("fails");

    QTest::newRow("failing item unticked")
        << QList<bool>{true, false, true, true} << QList<int>{1, 5} << QList<int>{1, 5} << false;
    // Item 1 has already written its part when item 4 fails, yet no page is shown, so no parts are
    // expected.
    QTest::newRow("failing item ticked: later items not asked, no preview")
        << QList<bool>{true, true, true, true} << QList<int>{1, 4} << QList<int>{} << true;
    QTest::newRow("nothing ticked: the heading alone")
        << QList<bool>{false, false, false, false} << QList<int>{} << QList<int>{} << false;
    // A ticked item without the export is passed over without an error, and the page is still
    // shown.
    QTest::newRow("only the item without CreateFullReport")
        << QList<bool>{false, false, false, true} << QList<int>{} << QList<int>{} << false;
}

void FullReportTest::report()
{
    QFETCH(QList<bool>, ticks);
    QFETCH(QList<int>, asked);
    QFETCH(QList<int>, parts);
    QFETCH(bool, fails);

    QTemporaryDir folder;
    // The folder is set only to show that the report leaves it alone; it must still be empty after
    // the click.
    QVERIFY(SettingsStore::SetStringValue(QStringLiteral("DefSavePath"), folder.path() + '/'));
    MessageRecorder recorder;
    // The fixture's records would otherwise carry over from the row before.
    m_preview.clear();
    HostWindow window;
    // Markup characters and Cyrillic in the name show the heading's escaping next to the plain
    // name in the items' parts.
    window.documentName = QStringLiteral("/home/a&b/<текст>.rtf");
    window.host->LoadPlugIns(scenario("features"));
    TfmFullReport *dialog = window.host->fullReport();
    for (int i = 0; i < ticks.size(); ++i)
        dialog->ReportCheckBoxes()[i]->setChecked(ticks[i]);

    const QString failed =
        QStringLiteral("Модуль «features.so» не смог составить свою часть отчета.");
    // Qt Test also fails a test when an announced message does not come, so these lines demand
    // both warnings as well as hiding them. They have to stand before the click.
    if (fails) {
        // The plug-in's own words go to the log, what the user is told too.
        QTest::ignoreMessage(QtWarningMsg,
                             "full report: features.so, item 4: no data for the item");
        QTest::ignoreMessage(QtWarningMsg, qPrintable("full report: " + failed));
    }
    dialog->btOKClick();

    QString expectedCalls;
    for (int item : asked)
        expectedCalls += call("CreateFullReport", item, window.documentName, &window.document);
    // Comparing the whole log checks the order of the calls, their arguments and that there were
    // no others. For ticks on items 1 and 5 it is two lines, each with the item, the document's
    // name and its window's address as a number.
    QCOMPARE(fixtureLog(window.host->PlugInLibraries()[0]), expectedCalls);
    QVERIFY(QDir(folder.path()).isEmpty());
    if (fails) {
        QCOMPARE(m_preview.calls(), 0);
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].text, QStringLiteral("Ошибка создания отчета"));
        QCOMPARE(recorder.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(recorder.messages[0].details, failed);
        return;
    }
    QCOMPARE(recorder.messages.size(), 0);
    QCOMPARE(m_preview.calls(), 1);
    // The page lay in a private folder of its own, gone with it afterwards.
    const QFileInfo shown(m_preview.path());
    QCOMPARE(shown.fileName(), QStringLiteral("tmpfullrpt.htm"));
    QVERIFY(shown.absolutePath() != QFileInfo(folder.path()).absoluteFilePath());
    // The fixture noted the mode while the page was shown, as the folder no longer exists by now.
    // Mode 0700 lets only the owner in.
    QCOMPARE(m_preview.folderMode(), 0700);
    QVERIFY(!shown.absoluteDir().exists());
    QByteArray page = FullReportFile::heading(window.documentName);
    for (int item : parts)
        page += itemPart(item, window.documentName);
    page += "</body></html>\r\n";
    // The page is compared whole: heading, the parts in item order, then the closing tags.
    QCOMPARE(m_preview.content(), page);
}

void FullReportTest::reportFileFailures_data()
{
    QTest::addColumn<QString>("folder"); // the default folder, relative to a fresh temporary one
    QTest::addColumn<QString>(
        "planted");                    // what lies there as "tmpfullrpt.htm": "", "file" or "link"
    QTest::addColumn<bool>("preview"); // the preview library is there
    // The system's temporary folder: "" as it is, "missing", or "file" (a
    // file stands where it should be).
    QTest::addColumn<QString>("temporary");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details"); // how the reason under the message begins

    QTest::newRow("no preview library: written, deleted, no message") << "/"
                                                                      << "" << false << ""
                                                                      << ""
                                                                      << "";
    QTest::newRow("an old report file in the default folder is left alone") << "/"
                                                                            << "file" << true << ""
                                                                            << ""
                                                                            << "";
    QTest::newRow("a link planted in the default folder is not followed") << "/"
                                                                          << "link" << true << ""
                                                                          << ""
                                                                          << "";
    QTest::newRow("no default folder: nothing in the current one") << ""
                                                                   << "" << true << ""
                                                                   << ""
                                                                   << "";
    // The folder is not created on the way either, since the current folder is checked to be empty
    // afterwards.
    QTest::newRow("default folder that does not exist") << "/missing/"
                                                        << "" << true << ""
                                                        << ""
                                                        << "";
    QTest::newRow("no temporary folder") << "/"
                                         << "" << true << "missing"
                                         << "Ошибка создания отчета"
                                         << "Не удалось создать временную папку для просмотра: "
                                            "временная папка %1 (TMPDIR) не найдена";
    QTest::newRow("a file for the temporary folder")
        << "/"
        << "" << true << "file"
        << "Ошибка создания отчета"
        << "Не удалось создать временную папку для просмотра в %1: ";
}

void FullReportTest::reportFileFailures()
{
    QFETCH(QString, folder);
    QFETCH(QString, planted);
    QFETCH(bool, preview);
    QFETCH(QString, temporary);
    QFETCH(QString, message);
    QFETCH(QString, details);

    // Both folders are made before TMPDIR is changed, so they lie in the real temporary folder.
    QTemporaryDir outside; // what stands for the system's temporary folder
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    // A relative path would end up in this fresh folder, where the check for new files finds it.
    QDir::setCurrent(current.path());
    const QString defaultFolder = folder.isEmpty() ? QString() : current.path() + folder;
    QVERIFY(SettingsStore::SetStringValue(QStringLiteral("DefSavePath"), defaultFolder));
    const QString file = current.filePath(QStringLiteral("tmpfullrpt.htm"));
    const QString victim = current.filePath(QStringLiteral("victim.txt"));
    const QByteArray victimBytes = "the user's own file\n";
    if (!planted.isEmpty()) {
        // For "link" the bytes go into victim.txt and the report's name becomes a link to it, so
        // writing through the link would change them. For "file" they lie under the report's name
        // itself.
        QFile own(planted == QLatin1String("link") ? victim : file);
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write(victimBytes);
        own.close();
        if (planted == QLatin1String("link"))
            QVERIFY(QFile::link(victim, file));
    }
    std::unique_ptr<ScopedEnv> temporaryFolder;
    if (!temporary.isEmpty()) {
        // For "missing" the path is only named in TMPDIR and never made. For "file", opening it
        // for writing creates an empty file there.
        const QString named = outside.filePath(QStringLiteral("temporary"));
        if (temporary == QLatin1String("file")) {
            QFile standIn(named);
            QVERIFY(standIn.open(QIODevice::WriteOnly));
        }
        temporaryFolder = std::make_unique<ScopedEnv>("TMPDIR", named);
        details = details.arg(QDir::toNativeSeparators(named));
        // Only the beginning is fixed, as the system's reason may follow. The text is escaped
        // because the path and the parentheses around TMPDIR would otherwise be read as pattern
        // signs.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^full report: " +
                                                              QRegularExpression::escape(details)));
    }
    // Only the host's lookup fails; the test still holds the fixture itself loaded, so its call
    // count can be read below.
    if (!preview)
        pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral("no-such-preview"));
    m_preview.clear();
    MessageRecorder recorder;
    HostWindow window;
    window.host->LoadPlugIns(scenario("features"));
    // This is item 4, which fails by design; without it, an error can only come from the files.
    window.host->fullReport()->ReportCheckBoxes()[1]->setChecked(false);

    window.host->fullReport()->btOKClick();

    // The library name, TMPDIR and the current folder belong to the whole process. They are put
    // back before the checks, because a failed check leaves the function at once and later tests
    // would inherit them.
    pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral(PREVIEW_FIXTURE));
    temporaryFolder.reset();
    QDir::setCurrent(previous);
    // Whatever lay in the default folder is as it was; nothing new is there.
    const QStringList left =
        QDir(current.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (planted.isEmpty()) {
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    } else {
        // A link must still be a link and a file a file: the right bytes alone would not show that
        // the entry had been replaced.
        QCOMPARE(QFileInfo(file).isSymLink(), planted == QLatin1String("link"));
        QFile own(planted == QLatin1String("link") ? victim : file);
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), victimBytes);
    }
    QCOMPARE(recorder.messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(recorder.messages[0].text, message);
        QVERIFY2(recorder.messages[0].details.startsWith(details),
                 qPrintable(recorder.messages[0].details));
        // The temporary folder is made before any plug-in is called, so when that fails the
        // fixture's log stays empty.
        QCOMPARE(fixtureLog(window.host->PlugInLibraries()[0]), QString()); // nobody asked
    }
    // A missing preview library alone brings no message, but then there is no call to count
    // either.
    const bool shown = preview && message.isEmpty();
    QCOMPARE(m_preview.calls(), shown ? 1 : 0);
    if (shown) {
        // Only the frame is checked here; report() compares the page in full.
        QVERIFY(m_preview.content().startsWith("<html><body>\r\n") &&
                m_preview.content().endsWith("</body></html>\r\n"));
        QVERIFY(!QFileInfo::exists(m_preview.path()));
    }
}

TARNAVEL_TEST_MAIN(FullReportTest)
#include "tst_fullreport.moc"
