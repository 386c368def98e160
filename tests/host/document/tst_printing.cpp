// Printing a document: the whole text, as many pages as it needs, in one job
// titled with the document's name.
#include "dialogs/dialogseam.h"
#include "document/documentprint.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "prerequisites.h"
#include "qtestmain.h"
#include "rootpowers.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "modaldriver.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QTimer>

#include <unistd.h>

namespace {

// Counts page objects by their type entry. The byte after "Page" is part of each pattern, so the
// page tree's own "/Type /Pages" is not counted. This reads raw bytes, so it depends on the page
// dictionaries lying uncompressed in the file.
int pdfPageCount(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
               pdf.count("/Type /Page>"));
}

// Whether the PDF holds the text (its title, say) as PDF strings spell it.
bool pdfHolds(const QByteArray &pdf, const QString &text)
{
    // A PDF text string in UTF-16 opens with the byte order mark FE FF and stores the high byte
    // first: "Д" (U+0414) becomes 04 14. With the mark in front, the text is found only where it
    // begins such a string, not in the middle of a longer one.
    QByteArray utf16("\xfe\xff");
    for (QChar c : text)
        utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xff);
    // The UTF-8 form catches text the file holds outside UTF-16 strings, as in XML metadata. It
    // has no mark in front, so it also matches inside longer text.
    return pdf.contains(utf16) || pdf.contains(text.toUtf8());
}

// A file that cannot be opened gives the same empty array as an empty file. Callers then fail at
// their next check: no "%PDF" at the start, no title found or no pages counted.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text pdftotext finds on one page (from 1) inside `area` (in points from
// the paper's top left corner), its white space made single spaces; a null
// string when pdftotext fails. Text painted outside the area is clipped away
// on paper, though the file holds it.
QString pageText(const QString &pdf, int page, const QRect &area)
{
    QProcess text;
    const QString number = QString::number(page);
    // First and last page are the same number, so one page is read. At 72 dots per inch one pixel
    // is one point, which lets the area's numbers go to the crop options unscaled. The final "-"
    // sends the text to standard output.
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-r"),
                QStringLiteral("72"), QStringLiteral("-x"), QString::number(area.x()),
                QStringLiteral("-y"), QString::number(area.y()), QStringLiteral("-W"),
                QString::number(area.width()), QStringLiteral("-H"), QString::number(area.height()),
                QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // A program that does not start also ends here, because waitForFinished() then returns false.
    // The limit is one minute.
    if (!text.waitForFinished(60000) || text.exitStatus() != QProcess::NormalExit ||
        text.exitCode() != 0)
        return QString();
    // Line ends and page feeds become single spaces too, so a paragraph wrapped over several lines
    // compares equal to its source text.
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

// Prints `text` from a new document to the PDF file `pdf` on `paper`, with
// every stored margin `centimetres`, as the print command does.
void printWithMargins(double centimetres, const QString &text, const QString &pdf,
                      QPageSize::PageSizeId paper)
{
    FakeStore store;
    // QVERIFY returns from this helper alone, not from the test that called it. Callers therefore
    // check QTest::currentTestFailed() before they look at the PDF.
    QVERIFY(store.loaded());
    store.reset();
    // The margins are stored before the main window and the document exist, so they are in place
    // whenever the program reads them.
    for (const char *key : settingskeys::Margins)
        QVERIFY(SettingsStore::SetFloatValue(key, centimetres));
    TfmTavMain main;
    TfmTavEditor *window = main.FileNew();
    window->Editor()->setPlainText(text);
    // Stands in for the print dialog, and true means it was accepted. The paper is chosen in here,
    // as a user would choose it, so margins can be fitted to this paper only after the handler has
    // returned.
    DialogHandlers handlers({[&](QWidget *, QPrinter &printer) {
                                 printer.setOutputFormat(QPrinter::PdfFormat);
                                 printer.setOutputFileName(pdf);
                                 printer.setPageSize(QPageSize(paper));
                                 return true;
                             },
                             {},
                             {},
                             {}});
    window->FilePrint();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. Most tests answer the print
// dialog through DialogHandlers, send the output to a PDF in a temporary folder and judge that
// file, by its bytes or through the poppler tools.
class PrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = guardAgainstMessageBoxes(); }
    void printsEveryPageToPdf_data();
    void printsEveryPageToPdf();
    void pdfNameProposed_data();
    void pdfNameProposed();
    void cancelledDialogPrintsNothing();
    void copiesArePrinted_data();
    void copiesArePrinted();
    void printDialogOffersNoPageRange();
    void nothingLostBetweenPages_data();
    void nothingLostBetweenPages();
    void textLiesInsideMargins_data();
    void textLiesInsideMargins();
    void marginsWiderThanThePaper_data();
    void unwritablePdfIsReported_data();
    void unwritablePdfIsReported();
    void marginsWiderThanThePaper();

private:
    // Held in a member because the guard has to outlast initTestCase() and cover the tests that
    // follow.
    std::unique_ptr<MessageRecorder> m_guard;
};

void PrintingTest::printsEveryPageToPdf_data()
{
    QTest::addColumn<int>("paragraphs");
    // True only gives the document a name with a folder; nothing is written under that name.
    QTest::addColumn<bool>("saved");
    QTest::newRow("empty document: one page") << 0 << false;
    QTest::newRow("long untitled document") << 400 << false;
    QTest::newRow("long saved document") << 250 << true;
}

void PrintingTest::printsEveryPageToPdf()
{
    QFETCH(int, paragraphs);
    QFETCH(bool, saved);
    // Declared before the main window, so it is destroyed after it and stays in force while the
    // window closes.
    NoStore noStore;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    TfmTavMain main;
    main.show();
    TfmTavEditor *window = main.FileNew();
    if (saved)
        window->AssignDocumentName(dir.filePath("report.rtf"));
    QStringList lines;
    // With no paragraphs the loop is skipped and the joined text is empty, which is the empty
    // document of the first row.
    for (int i = 1; i <= paragraphs; ++i)
        lines << QStringLiteral("Абзац %1: текст внушения, который печатается целиком.").arg(i);
    window->Editor()->setPlainText(lines.join('\n'));

    int expectedPages = 0;
    QString jobTitle;
    int dialogs = 0;
    DialogHandlers handlers({[&](QWidget *, QPrinter &printer) {
                                 ++dialogs;
                                 printer.setOutputFormat(QPrinter::PdfFormat);
                                 printer.setOutputFileName(pdf);
                                 // Counted on the very printer that prints next, after its format
                                 // is set, so that count and output share one page size and
                                 // resolution. Counted earlier, the two could differ.
                                 expectedPages = documentprint::pageCount(
                                     *window->Editor()->document(), printer);
                                 return true;
                             },
                             {},
                             {},
                             {}});
    MessageRecorder messages;
    // Goes through the menu command rather than the window's FilePrint(), so the action's
    // connection is tested too. The checks below rely on printing being finished when trigger()
    // returns.
    main.actions().FilePrintCmd->trigger();
    QCOMPARE(dialogs, 1);
    QVERIFY(messages.messages.isEmpty());

    const QByteArray bytes = readAll(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // An empty document still gives one sheet, not none. The long ones have to pass two pages, or
    // the page count comparison below would prove little.
    if (paragraphs == 0)
        QCOMPARE(expectedPages, 1);
    else
        QVERIFY(expectedPages > 2);
    QCOMPARE(pdfPageCount(bytes), expectedPages);
    // The PDF's title is the document's name without its folder.
    const QString title = saved ? QStringLiteral("report.rtf") : QStringLiteral("Документ1");
    QVERIFY2(pdfHolds(bytes, title), qPrintable(title));
    // The full path must not reach the file. An untitled document has no folder to look for, so
    // the check is made only for the named one.
    if (saved)
        QVERIFY(!pdfHolds(bytes, window->DocumentName()));
}

void PrintingTest::pdfNameProposed_data()
{
    QTest::addColumn<QString>("document"); // in the test's folder; "" for untitled
    QTest::addColumn<bool>("lockedFolder");
    QTest::addColumn<QString>("proposed");      // in the test's folder
    QTest::addColumn<QString>("title");
    // The default folder is the test's "default/".
    QTest::newRow("saved rtf") << "docs/Сеанс.rtf" << false << "docs/Сеанс.pdf" << "Сеанс.rtf";
    // Only the last suffix is replaced: "a.b.odt" becomes "a.b.pdf", not "a.pdf".
    QTest::newRow("saved odt, dots in its name") << "docs/a.b.odt" << false << "docs/a.b.pdf"
                                                 << "a.b.odt";
    QTest::newRow("untitled") << "" << false << "default/Документ1.pdf" << "Документ1";
    // When the document's folder cannot be written, the proposal moves to the default folder but
    // keeps the document's own name.
    QTest::newRow("folder not writable") << "docs/Сеанс.rtf" << true << "default/Сеанс.pdf"
                                         << "Сеанс.rtf";
}

// Printing to a PDF file proposes the document's folder and name with .pdf
// (an untitled document: the default folder and its title), as the print
// dialog shows it, and the file's title is the name without the folder.
void PrintingTest::pdfNameProposed()
{
    QFETCH(QString, document);
    QFETCH(bool, lockedFolder);
    QFETCH(QString, proposed);
    QFETCH(QString, title);
    FakeStore store;
    QVERIFY(store.loaded());
    store.reset();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("docs"));
    // Both folders must exist before printing, since the handler keeps the proposed path and the
    // PDF is really written there.
    QDir(dir.path()).mkpath(QStringLiteral("default"));
    SettingsStore::SetStringValue(settingskeys::DefSavePath, dir.filePath("default") + '/');
    TfmTavMain main;
    TfmTavEditor *window = main.FileNew();
    if (!document.isEmpty())
        window->AssignDocumentName(dir.filePath(document));
    window->Editor()->setPlainText(QStringLiteral("Текст"));
    // Declared after the temporary folder, so on an early return from a failed check the lock is
    // released first and the folder can still be removed.
    std::unique_ptr<ReadOnlyFolder> locked;
    if (lockedFolder) {
        locked = std::make_unique<ReadOnlyFolder>(QFile::encodeName(dir.filePath("docs")).toStdString());
        QREQUIRE_PREREQUISITE(locked->active(), "a folder made read-only (as root: a read-only bind mount)");
    }
    QString offered;
    QString shown;
    QString titleBefore;
    DialogHandlers handlers({[&](QWidget *, QPrinter &printer) {
                                 // Name and title are read before the handler changes anything, so
                                 // they are what the program itself proposed.
                                 offered = printer.outputFileName();
                                 titleBefore = printer.docName();
                                 // What the real dialog shows in its file box.
                                 QPrintDialog dialog(&printer);
                                 dialog.setOptions(QAbstractPrintDialog::PrintToFile);
                                 // The dialog is never opened; building it on this printer is
                                 // enough to fill its file box. "filename" is the object name
                                 // inside Qt's own dialog. If no such box is found, `shown` stays
                                 // empty and the comparison with `offered` fails.
                                 if (auto *box = dialog.findChild<QLineEdit *>("filename"))
                                     shown = box->text();
                                 // No file name is set here, so the output goes to the proposed
                                 // path, where the last check reads it back.
                                 printer.setOutputFormat(QPrinter::PdfFormat);
                                 return true;
                             },
                             {},
                             {},
                             {}});
    window->FilePrint();
    locked.reset();
    QCOMPARE(offered, dir.filePath(proposed));
    QCOMPARE(shown, offered);
    QCOMPARE(titleBefore, title);
    QVERIFY(pdfHolds(readAll(dir.filePath(proposed)), title));
}

void PrintingTest::copiesArePrinted_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("reverse"); // the dialog's "Обратный порядок"
    // For a document of three pages and two copies, collated means 1 2 3 1 2 3 and page by page
    // means 1 1 2 2 3 3. With the last page first these become 3 2 1 3 2 1 and 3 3 2 2 1 1.
    QTest::newRow("two copies, collated") << 2 << true << false;
    QTest::newRow("two copies, page by page") << 2 << false << false;
    QTest::newRow("three copies") << 3 << true << false;
    QTest::newRow("last page first") << 1 << true << true;
    QTest::newRow("two copies, last page first") << 2 << true << true;
    QTest::newRow("two copies page by page, last page first") << 2 << false << true;
}

// A PDF file (or a printer without a print server) gets every copy asked for,
// in the order asked for.
void PrintingTest::copiesArePrinted()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, reverse);
    QREQUIRE_PREREQUISITE(prerequisites::onPath("pdfinfo") && prerequisites::onPath("pdftotext"),
                          "pdfinfo and pdftotext (poppler-utils; scripts/deps.sh test installs it)");
    NoStore noStore;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("copies.pdf");
    TfmTavMain main;
    TfmTavEditor *window = main.FileNew();
    QStringList lines;
    // Enough lines for more than one page, which is checked after printing: on a single page
    // neither collation nor page order could be told apart.
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Строка %1").arg(i);
    window->Editor()->setPlainText(lines.join('\n'));
    int pages = 0;
    DialogHandlers handlers({[&](QWidget *, QPrinter &printer) {
                                 printer.setOutputFormat(QPrinter::PdfFormat);
                                 printer.setOutputFileName(pdf);
                                 printer.setCopyCount(copies);
                                 printer.setCollateCopies(collate);
                                 printer.setPageOrder(reverse ? QPrinter::LastPageFirst
                                                              : QPrinter::FirstPageFirst);
                                 // This is the count for a single copy, though the copy count is
                                 // already set on the printer. The file is expected to hold
                                 // `copies` times as many pages.
                                 pages = documentprint::pageCount(*window->Editor()->document(), printer);
                                 return true;
                             },
                             {},
                             {},
                             {}});
    main.actions().FilePrintCmd->trigger();
    QVERIFY(pages > 1);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(60000));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1).toInt(), copies * pages);
    // Collated, the second page is the document's second; else its first again.
    const QRect page(0, 0, 1000, 1000);
    // Page by page, sheets 1 and 2 are copies of one page in either direction, so their texts are
    // equal. Collated, they are neighbouring pages and differ, which also holds for the row with a
    // single copy.
    QCOMPARE(pageText(pdf, 2, page) == pageText(pdf, 1, page), !collate);
    // The last line is on the last page, which comes first when asked.
    const QString first = pageText(pdf, 1, page);
    QCOMPARE(first.contains(QStringLiteral("Строка 120")), reverse);
    // The space after the 1 matters: without it a page starting with "Строка 10" or "Строка 100"
    // would pass for the document's first page.
    QCOMPARE(first.startsWith(QStringLiteral("Строка 1 ")), !reverse);
    const QString last = pageText(pdf, copies * pages, page);
    QCOMPARE(last.startsWith(QStringLiteral("Строка 1 ")), reverse);
}

void PrintingTest::printDialogOffersNoPageRange()
{
    QPrinter printer;
    // Each flag starts at the value that fails the test, so a dialog that never appears cannot
    // pass.
    bool shown = false, range = true, copies = false;
    ModalDriver modals({{QStringLiteral("QPrintDialog"), [&](QWidget *window) {
                             auto *dialog = static_cast<QPrintDialog *>(window);
                             shown = true;
                             range = dialog->testOption(QAbstractPrintDialog::PrintPageRange) ||
                                     dialog->testOption(QAbstractPrintDialog::PrintSelection) ||
                                     dialog->testOption(QAbstractPrintDialog::PrintCurrentPage);
                             // Looks at the widget as well as the options, since a hidden option
                             // could still leave its box on show. A box that is not found counts
                             // as offered, so the test fails rather than passing blindly if Qt
                             // renames it.
                             QWidget *box = dialog->findChild<QWidget *>(QStringLiteral("gbPrintRange"));
                             range = range || !box || box->isVisibleTo(dialog);
                             auto *count = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
                             copies = count && count->isEnabled();
                             // Queued, so the dialog closes from its event loop after this handler
                             // has returned. Rejecting it is what makes dialogs::print() return
                             // false below.
                             QTimer::singleShot(0, dialog, &QDialog::reject);
                         }}});
    QVERIFY(!dialogs::print(nullptr, printer));
    QVERIFY(shown);
    QVERIFY(!range);
    QVERIFY(copies);
}

void PrintingTest::cancelledDialogPrintsNothing()
{
    NoStore noStore;
    QTemporaryDir dir;
    TfmTavMain main;
    TfmTavEditor *window = main.FileNew();
    window->Editor()->setPlainText("текст");
    // The printer is fully set up before the refusal, so a missing file can only come from the
    // answer false and not from a missing file name.
    DialogHandlers handlers({[&](QWidget *, QPrinter &printer) {
                                 printer.setOutputFormat(QPrinter::PdfFormat);
                                 printer.setOutputFileName(dir.filePath("out.pdf"));
                                 return false;
                             },
                             {},
                             {},
                             {}});
    window->FilePrint();
    QVERIFY(!QFile::exists(dir.filePath("out.pdf")));
}

void PrintingTest::nothingLostBetweenPages_data()
{
    QTest::addColumn<QString>("shape");
    QTest::newRow("paragraphs") << "paragraphs";
    QTest::newRow("a bulleted list") << "list";
    QTest::newRow("a table of one column") << "table";
}

void PrintingTest::nothingLostBetweenPages()
{
    QFETCH(QString, shape);
    // Laid out on the page, no line crosses a page's end, and the page count
    // covers the last line: read back page by page, every page holds text and
    // every paragraph is there, whole, once and in order, across the page
    // breaks. Read within the printed area that is what the paper shows; read
    // over the whole sheet it is what a search or a copy of the file finds,
    // so no page may also carry a neighbour's line clipped away.
    QREQUIRE_PREREQUISITE(prerequisites::onPath("pdftotext"),
                          "pdftotext (poppler-utils; scripts/deps.sh test installs it)");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("x.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QTextDocument document;
    QStringList lines;
    // Paragraph i repeats its words i % 7 + 1 times: number 0 holds them once, number 6 seven
    // times, number 7 once again. The varying lengths keep the paragraphs from being all alike.
    // The trailing space is trimmed, as the search below adds its own.
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("строка %1 ").arg(i).repeated(i % 7 + 1).trimmed();
    if (shape == QLatin1String("table")) {
        QTextTableFormat grid;
        grid.setBorder(0);
        QTextTable *table = QTextCursor(&document).insertTable(int(lines.size()), 1, grid);
        for (int row = 0; row < lines.size(); ++row)
            table->cellAt(row, 0).firstCursorPosition().insertText(lines[row]);
    } else {
        document.setPlainText(lines.join('\n'));
        if (shape == QLatin1String("list")) {
            // The selection spans the whole document, so each paragraph becomes an item of one
            // list.
            QTextCursor all(&document);
            all.select(QTextCursor::Document);
            QTextListFormat bullets;
            bullets.setStyle(QTextListFormat::ListDisc);
            all.createList(bullets);
        }
    }
    const int pages = documentprint::pageCount(document, printer);
    QVERIFY(pages > 2);
    // print() has to report the same number of pages as pageCount() foretold, and the file has to
    // hold that many.
    QCOMPARE(documentprint::print(document, printer), pages);
    QCOMPARE(pdfPageCount(readAll(pdf)), pages);

    // Both rectangles are in points from the paper's corner, the unit pageText() expects.
    const QRect printedArea = printer.pageLayout().paintRectPoints();
    const QRect sheet = printer.pageLayout().fullRectPoints();
    for (const QRect &area : {printedArea, sheet}) {
        // The pages are joined with one space between them, so a paragraph that continues on the
        // next page reads as one unbroken string.
        QString printed;
        for (int page = 1; page <= pages; ++page) {
            QString text = pageText(pdf, page, area);
            // Taking a bullet out leaves the spaces on both sides of it: "a • b" becomes "a  b",
            // and the replacement makes that "a b" again. In the other shapes there is nothing to
            // remove.
            text.remove(QChar(0x2022)).replace(QStringLiteral("  "), QStringLiteral(" "));
            // A null string from a failed pdftotext is empty too and stops the test here.
            QVERIFY2(!text.isEmpty(), qPrintable(QStringLiteral("page %1 is empty").arg(page)));
            printed += text + QLatin1Char(' ');
        }
        qsizetype at = 0;
        for (const QString &line : lines) {
            // The added space keeps "строка 1" from matching the start of "строка 10". The search
            // starts where the previous paragraph ended, so a paragraph out of order is either not
            // found or leaves text in the gap checked next.
            const qsizetype found = printed.indexOf(line + QLatin1Char(' '), at);
            QVERIFY2(found >= 0, qPrintable(QStringLiteral("not printed: ") + line));
            // Nothing but this paragraph between the previous one and it.
            QVERIFY2(
                printed.mid(at, found - at).trimmed().isEmpty(),
                qPrintable(QStringLiteral("before ") + line + ": " + printed.mid(at, found - at)));
            at = found + line.size();
        }
        // Nothing may follow the last paragraph, which would catch a line repeated at the
        // document's end.
        QVERIFY(printed.mid(at).trimmed().isEmpty());
    }
}

void PrintingTest::textLiesInsideMargins_data()
{
    // The two columns use different units: 2.5 stored centimetres are 25.0 expected millimetres.
    QTest::addColumn<double>("stored"); // centimetres, every side
    QTest::addColumn<double>("expected"); // millimetres from the paper's edge
    QTest::newRow("25 mm") << 2.5 << 25.0;
    QTest::newRow("the usual 2 cm") << 2.0 << 20.0;
    QTest::newRow("5 mm") << 0.5 << 5.0;
    QTest::newRow("wide, but room left: kept as set") << 6.0 << 60.0;
}

// Printed to a PDF file, the text's left and top edges lie at the stored
// margins (pdftotext -bbox gives each word's box in points).
void PrintingTest::textLiesInsideMargins()
{
    QFETCH(double, stored);
    QFETCH(double, expected);
    QREQUIRE_PREREQUISITE(prerequisites::onPath("pdftotext"),
                          "pdftotext (poppler-utils; scripts/deps.sh test installs it)");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("margins.pdf");
    printWithMargins(stored, QStringLiteral("Первая строка текста\nвторая"), pdf, QPageSize::A4);
    // A check that failed inside the helper has returned only from there, so without this the test
    // would go on to read a PDF that may not exist.
    if (QTest::currentTestFailed())
        return;
    QProcess bbox;
    bbox.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(bbox.waitForFinished());
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    // "Первая" is the first word of the first line, so its box gives both the left and the top
    // edge of the text. The pattern captures xMin and yMin and skips the other attributes.
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Первая<"));
    const QRegularExpressionMatch match = word.match(html);
    QVERIFY2(match.hasMatch(), qPrintable(html.left(2000)));
    // A point is 1/72 inch and an inch is 25.4 mm, so a word starting at 70.9 points lies 25.0 mm
    // from the edge.
    const double pointsToMm = 25.4 / 72.0;
    const double left = match.captured(1).toDouble() * pointsToMm;
    const double top = match.captured(2).toDouble() * pointsToMm;
    QVERIFY2(qAbs(left - expected) < 1.0, qPrintable(QString::number(left)));
    // The top is allowed more room downwards than the left edge, because where a word's box begins
    // depends on the font and its line height. For 20 mm, values from 19.5 up to but not including
    // 24 pass.
    QVERIFY2(top >= expected - 0.5 && top < expected + 4.0, qPrintable(QString::number(top)));
}

void PrintingTest::marginsWiderThanThePaper_data()
{
    QTest::addColumn<double>("stored"); // centimetres, every side
    QTest::addColumn<int>("paper");     // QPageSize::PageSizeId
    // A6 is 105 mm wide, and two margins of 100 mm ask for 200.
    QTest::newRow("10 cm on A6") << 10.0 << int(QPageSize::A6);
    // A5 is 148 by 210 mm: the margins exceed its width but leave 10 mm of its height, so the two
    // directions differ.
    QTest::newRow("10 cm on A5") << 10.0 << int(QPageSize::A5);
    // Two margins of 70 mm take 140 of the 105 mm across and leave 8 of the 148 mm down.
    QTest::newRow("7 cm on A6") << 7.0 << int(QPageSize::A6);
}

// Margins that leave the paper chosen in the print dialog no room between
// them still print the whole text, readable, on a few pages, instead of a
// column of single letters or nothing.
void PrintingTest::marginsWiderThanThePaper()
{
    QFETCH(double, stored);
    QFETCH(int, paper);
    QREQUIRE_PREREQUISITE(prerequisites::onPath("pdftotext"),
                          "pdftotext (poppler-utils; scripts/deps.sh test installs it)");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("narrow.pdf");
    const QString text = QStringLiteral("Слова внушения печатаются целиком и по порядку.");
    printWithMargins(stored, text, pdf, QPageSize::PageSizeId(paper));
    if (QTest::currentTestFailed())
        return;
    const QByteArray printed = readAll(pdf);
    QVERIFY(!printed.isEmpty());
    // A column of single letters would need far more than two pages for this sentence.
    QVERIFY2(pdfPageCount(printed) <= 2, qPrintable(QString::number(pdfPageCount(printed))));
    QString all;
    // The area of 1000 by 1000 points is larger than either paper, so the whole sheet is read.
    for (int page = 1; page <= pdfPageCount(printed); ++page)
        all += pageText(pdf, page, QRect(0, 0, 1000, 1000)) + QLatin1Char(' ');
    // Line ends were turned into spaces, so a word broken across two lines would gain a space and
    // fail here; the words must be whole as well as complete and in order.
    QCOMPARE(all.simplified(), text);
}

void PrintingTest::unwritablePdfIsReported_data()
{
    QTest::addColumn<QString>("target"); // within the test's folder
    QTest::newRow("a folder that does not exist") << "gone/x.pdf";
    QTest::newRow("a folder that is a file") << "file/x.pdf";
    QTest::newRow("a folder given as the file") << "folder";
}

// A PDF that cannot be written is reported with the document's and the
// file's name, never passed over as printed.
void PrintingTest::unwritablePdfIsReported()
{
    QFETCH(QString, target);
    NoStore noStore;
    QTemporaryDir dir;
    // An empty file is enough: the second row uses its name as if it were a folder. It is made for
    // every row, as is the folder the third row gives as the target.
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString pdf = dir.filePath(target);
    TfmTavMain main;
    TfmTavEditor *window = main.FileNew();
    window->Editor()->setPlainText(QStringLiteral("Текст"));
    DialogHandlers handlers({[&](QWidget *, QPrinter &printer) {
                                 printer.setOutputFormat(QPrinter::PdfFormat);
                                 printer.setOutputFileName(pdf);
                                 return true;
                             },
                             {},
                             {},
                             {}});
    MessageRecorder messages;
    // Qt Test fails a test when an announced message does not arrive, so these lines require both
    // warnings as well as keeping them out of the log.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Printing .* failed$"));
    window->FilePrint();
    // Exactly one message: the failure is neither silent nor reported twice. Its text must hold
    // the full path of the PDF, since that is what the user has to correct.
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().text.contains(pdf));
    QVERIFY(messages.messages.first().text.startsWith(QStringLiteral("Не удалось напечатать")));
}

// The class with Q_OBJECT is declared in this source file rather than a header, so the generated
// moc code has to be included after it; without it the program would not link.
TARNAVEL_TEST_MAIN(PrintingTest)
#include "tst_printing.moc"
