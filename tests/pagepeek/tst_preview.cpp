// The preview module as the program uses it: loaded by path, one call, a
// modal dialog; what it prints lands in a PDF file that poppler's tools read.
#include "previewdriver.h"
#include "prerequisites.h"
#include "qtestmain.h"
#include "reportpages.h"
#include "settingsstore.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGraphicsView>
#include <QPrintDialog>
#include <QSpinBox>
#include <QUrl>
#include <QImage>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs a tool to its end and returns what it wrote to standard output. Failure has no signal of
// its own: the result is then an empty string, which the helpers below turn into no text or a
// count of 0.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished() is also false when the program could not be started, so a tool that is not
    // installed ends here too, as does one that runs longer than 60 seconds.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &pdf)
{
    // The final "-" sends the text to standard output instead of a file beside the PDF.
    return runTool("pdftotext", {"-enc", "UTF-8", pdf, "-"});
}

int pdfPages(const QString &pdf)
{
    // Picks the number out of the "Pages:" line of pdfinfo. Without such a line the count is 0,
    // which no printed report has, so the page checks fail on it.
    const QRegularExpressionMatch match =
        QRegularExpression("Pages:\\s+(\\d+)").match(runTool("pdfinfo", {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

int pdfPictures(const QString &pdf)
{
    // Two heading lines, then one line per picture.
    const QStringList lines = runTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    // Empty output has no lines and would come to -2, so the count is held at 0.
    return qMax(0, int(lines.size()) - 2);
}

// The first page at `dpi` dots per inch.
QImage pdfPage(const QString &pdf, int dpi)
{
    const QString prefix = pdf + ".page";
    // With -singlefile the tool adds only ".png" to the prefix and no page number, so the name to
    // load is known. If nothing was written, the image returned is null.
    runTool("pdftoppm", {"-png", "-singlefile", "-f", "1", "-l", "1", "-r", QString::number(dpi), pdf, prefix});
    return QImage(prefix + ".png");
}

bool isRed(QRgb pixel)
{
    // The limits leave room for rendering that is slightly off pure #ff0000, yet pass over black
    // text, the blue bars of the chart and the pale edges of red letters, such as 255, 128, 128.
    return qRed(pixel) > 200 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

int redPixels(const QImage &page)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            count += isRed(page.pixel(x, y)) ? 1 : 0;
    return count;
}

// The bounding box of everything not white on the page.
QRect inkBox(const QImage &page)
{
    // Starts as a null rectangle, and uniting that with a dot's 1 x 1 rectangle gives the dot
    // itself. A blank page therefore returns a null rectangle. Grey values from 200 up count as
    // paper, so faint edges do not widen the box.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

void storeMargins(double left, double top, double right, double bottom)
{
    // The values are centimetres. A QVERIFY that fails here leaves only this helper: the test is
    // marked as failed, but its caller goes on to the next line.
    QVERIFY(SettingsStore::SetFloatValue("LeftMargin", left));
    QVERIFY(SettingsStore::SetFloatValue("TopMargin", top));
    QVERIFY(SettingsStore::SetFloatValue("RightMargin", right));
    QVERIFY(SettingsStore::SetFloatValue("BottomMargin", bottom));
}

} // namespace

// The tests share one loaded module, one temporary folder and the stored margins. Files written by
// one row stay for the next, and a test that changes the margins has to put them back, as the
// others count on the 2 cm set at the start.
class PreviewTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other tests and skips them if it fails, so they can rely
    // on the module, the folder and the text tools being there.
    void initTestCase()
    {
        QVERIFY2(m_driver.loaded(), PAGEPEEK_PATH);
        QVERIFY(m_dir.isValid());
        // Setting PAGEPEEK_KEEP to something keeps the folder after the run, so the pages and PDF
        // files can be looked at.
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("PAGEPEEK_KEEP"));
        QREQUIRE_PREREQUISITE(prerequisites::onPath("pdftotext") && prerequisites::onPath("pdfinfo"),
                              "pdftotext and pdfinfo (poppler-utils; scripts/deps.sh test installs it)");
        // Gives the tests the same layout whatever margins were stored before.
        storeMargins(2, 2, 2, 2);
    }

    void printsReportsToPdf_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("red");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("pages");
        const QStringList word = {"Фоносемантика слова", "ёж, їжак, ґанок, є, і, №1"};
        QTest::newRow("word report with its picture") << "picture" << word << true << 1 << 1;
        QTest::newRow("word report, nothing significant") << "plain" << word << false << 0 << 1;
        // The name is written into the page as "&amp;" and must come out on paper as "&". The 3 is
        // a least number of pages, not an exact one.
        QTest::newRow("full report over pages") << "full" << QStringList{"Полный отчет", "(/texts/a & b.rtf)"} << true << 0 << 3;
    }

    void printsReportsToPdf()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        QFETCH(bool, red);
        QFETCH(int, pictures);
        QFETCH(int, pages);
        const QString page = m_dir.filePath(kind + ".htm");
        const QString picture = m_dir.filePath(kind + ".bmp");
        if (kind == "full") {
            // 150 rows go through the 25 poles six times, so each pole's name is in the text to be
            // checked below.
            QVERIFY(reportpages::writeFullReport(page, "/texts/a &amp; b.rtf", 150));
        } else {
            QVERIFY(reportpages::writePicture(picture));
            // The picture file is written for the plain report too, but its page does not mention
            // it, so the PDF must hold no picture. Rows 0, 1, 2 and 24 are the red ones, which
            // takes in both ends of the table; the plain report has none.
            QVERIFY(reportpages::writeWordReport(page, "ёж, їжак, ґанок, є, і, №1",
                                                 kind == "picture" ? picture : QString(),
                                                 kind == "picture" ? std::set<int>{0, 1, 2, 24} : std::set<int>{}));
        }
        const QString pdf = m_dir.filePath(kind + ".pdf");
        // Printing has to happen inside the step, because the dialog and its printer exist only
        // while the call runs. The result 1 is what the call returns once the preview has been
        // shown.
        QCOMPARE(m_driver.run(QFile::encodeName(page),
                              [&](QPrintPreviewDialog *dialog) {
                                  PreviewDriver::printToPdf(dialog, pdf);
                                  // To look at: PAGEPEEK_SHOTS=folder, under a real display.
                                  const QString shots = qEnvironmentVariable("PAGEPEEK_SHOTS");
                                  if (!shots.isEmpty())
                                      dialog->grab().save(shots + "/preview-" + kind + ".png");
                              }),
                 1);
        QCOMPARE(m_driver.dialogsSeen, 1);
        QVERIFY2(m_driver.unexpected.isEmpty(), qPrintable(m_driver.unexpected.join(", ")));

        const QString text = pdfText(pdf);
        for (const QString &expected : std::as_const(texts))
            QVERIFY2(text.contains(expected), qPrintable(expected));
        for (const auto &pole : reportpages::poles()) {
            QVERIFY2(text.contains(QString::fromStdString(pole.first)), pole.first.c_str());
            if (kind != "full")
                QVERIFY(text.contains(QString::fromStdString(pole.second)));
        }
        QCOMPARE(pdfPictures(pdf), pictures);
        QCOMPARE(pdfPages(pdf) >= pages, true);
        // Checked both ways: a report with nothing significant must show no red at all. The chart
        // cannot upset this, as its bars are blue. 50 dpi is enough for red letters to leave some
        // dots.
        QCOMPARE(redPixels(pdfPage(pdf, 50)) > 0, red);
    }

    void picturesAreFound_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("pictures");
        QTest::newRow("absolute path") << "abs" << "ABSOLUTE" << 1;
        QTest::newRow("beside the page") << "beside" << "chart.bmp" << 1;
        QTest::newRow("below the page's folder") << "below" << "pics/chart.bmp" << 1;
        // In a URL '#' starts a fragment and '%' an escape, so this picture is found only if its
        // path is treated as a file name.
        QTest::newRow("'#', '%' and spaces in the folder's name") << "my #1 100%" << "ABSOLUTE" << 1;
        QTest::newRow("missing picture") << "missing" << "nowhere.bmp" << 0;
    }

    void picturesAreFound()
    {
        QFETCH(QString, folder);
        QFETCH(QString, reference);
        QFETCH(int, pictures);
        const QString dir = m_dir.filePath(folder);
        // Makes the row's folder along with "pics". Both pictures are written for each row, and
        // only the reference in the page differs.
        QVERIFY(QDir().mkpath(dir + "/pics"));
        QVERIFY(reportpages::writePicture(dir + "/chart.bmp"));
        QVERIFY(reportpages::writePicture(dir + "/pics/chart.bmp"));
        // ABSOLUTE stands for the picture's full path, which depends on the temporary folder and
        // is put together here.
        if (reference == "ABSOLUTE")
            reference = dir + "/chart.bmp";
        const QString page = dir + "/report.htm";
        QVERIFY(reportpages::writeWordReport(page, "дом", reference, {}));
        const QString pdf = dir + "/report.pdf";
        // Has to be announced before the call. The test also fails if this exact warning does not
        // come, so the row checks that a missing picture is reported.
        if (pictures == 0)
            QTest::ignoreMessage(QtWarningMsg, qPrintable("pagepeek: picture " + reference + " cannot be read"));
        QCOMPARE(m_driver.run(QFile::encodeName(page),
                              [&](QPrintPreviewDialog *dialog) { PreviewDriver::printToPdf(dialog, pdf); }),
                 1);
        QCOMPARE(pdfPictures(pdf), pictures);
        // This word is neither in the title nor the word reported on, so it comes from the table:
        // the rest of the page is printed even when its picture is missing.
        QVERIFY(pdfText(pdf).contains("Печальный"));
    }

    void unreadablePageShowsNothing_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("reason"); // logged, when there is a file name
        QTest::newRow("missing file") << QFile::encodeName(m_dir.filePath("none.htm"))
                                      << "No such file or directory";
        // The path exists but cannot be read as a file, so a mere check for existence would let it
        // through.
        QTest::newRow("a folder") << QFile::encodeName(m_dir.path()) << "file to open is a directory";
        QTest::newRow("empty name") << QByteArray() << "";
    }

    void unreadablePageShowsNothing()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, reason);
        // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the path
        // would not be taken for a place to fill. The row without a reason expects no warning.
        if (!reason.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("pagepeek: %1 cannot be read: %2")
                                                              .arg(QFile::decodeName(path), reason)));
        // The call returns 0 and opens no window, neither the preview nor a message box.
        QCOMPARE(m_driver.run(path), 0);
        QCOMPARE(m_driver.dialogsSeen, 0);
        QVERIFY(m_driver.unexpected.isEmpty());
    }

    // Margins in centimetres from the settings; the table spans the text
    // width, so its lines mark the margins on paper.
    void marginsComeFromSettings_data()
    {
        QTest::addColumn<QList<double>>("stored");
        QTest::addColumn<QList<double>>("expectedMm");
        QTest::newRow("stored margins") << QList<double>{5, 3, 1, 4} << QList<double>{50, 30, 10, 40};
        // Shows that the decimals survive the way from the settings to the page: 1.55 cm is 15.5
        // mm, not 15 or 20.
        QTest::newRow("fractions") << QList<double>{1.55, 2, 2.5, 2} << QList<double>{15.5, 20, 25, 20};
        // -1 counts as 0, which is then raised to the least margin the printer allows; that value
        // is known only once the dialog is open, so the row says 0.
        QTest::newRow("below zero: the printer's least") << QList<double>{-1, 2, 2, 2} << QList<double>{0, 20, 20, 20};
    }

    void marginsComeFromSettings()
    {
        QFETCH(QList<double>, stored);
        QFETCH(QList<double>, expectedMm);
        storeMargins(stored[0], stored[1], stored[2], stored[3]);
        const QString page = m_dir.filePath("margins.htm");
        // Without a picture the table is the widest thing on the page, so the leftmost and
        // rightmost ink are its outer lines.
        QVERIFY(reportpages::writeWordReport(page, "дом", QString(), {}));
        const QString pdf = m_dir.filePath("margins.pdf");
        QMarginsF used, least;
        QSizeF paper;
        QCOMPARE(m_driver.run(QFile::encodeName(page),
                              [&](QPrintPreviewDialog *dialog) {
                                  PreviewDriver::printToPdf(dialog, pdf);
                                  // The layout is copied out while the dialog is open, since its
                                  // printer is out of reach after the call.
                                  const QPageLayout layout = dialog->printer()->pageLayout();
                                  used = layout.margins(QPageLayout::Millimeter);
                                  least = layout.minimumMargins();
                                  paper = layout.fullRect(QPageLayout::Millimeter).size();
                              }),
                 1);
        // Put back before the checks that follow, because a failing check leaves the function at
        // once and later tests would print with this row's margins.
        storeMargins(2, 2, 2, 2);
        // The printer's least margin wins where it is larger than the stored one, as for the row
        // below zero.
        const QMarginsF expected(qMax(expectedMm[0], least.left()), qMax(expectedMm[1], least.top()),
                                 qMax(expectedMm[2], least.right()), qMax(expectedMm[3], least.bottom()));
        QVERIFY(qAbs(used.left() - expected.left()) < 0.1 && qAbs(used.top() - expected.top()) < 0.1 &&
                qAbs(used.right() - expected.right()) < 0.1 && qAbs(used.bottom() - expected.bottom()) < 0.1);

        // On paper: the table's outer lines stand on the left and right margins.
        const int dpi = 100;
        const QImage image = pdfPage(pdf, dpi);
        QVERIFY(!image.isNull());
        const QRect ink = inkBox(image);
        // At 100 dpi a dot is 0.254 mm, so the 1 mm allowed below is about four dots.
        const double mmPerDot = 25.4 / dpi;
        QVERIFY2(qAbs(ink.left() * mmPerDot - expected.left()) < 1.0, qPrintable(QString::number(ink.left() * mmPerDot)));
        // QRect::right() is the last column with ink, so this counts the blank columns after it.
        // On a page 827 dots wide with ink up to column 787, that is 39 columns or 9.9 mm, which
        // fits a margin of 10 mm.
        QVERIFY2(qAbs((image.width() - 1 - ink.right()) * mmPerDot - expected.right()) < 1.0,
                 qPrintable(QString::number((image.width() - 1 - ink.right()) * mmPerDot)));
        // The first ink is the heading, not the table, and text starts a little below the top of
        // its line. So the top is only held to a range, from 0.5 mm above the margin to 10 mm
        // below it.
        QVERIFY(ink.top() * mmPerDot >= expected.top() - 0.5);
        QVERIFY(ink.top() * mmPerDot < expected.top() + 10);
        // The scale holds only if the rendered page is as wide as the printer's paper.
        QVERIFY(qAbs(image.width() * mmPerDot - paper.width()) < 1.0);
    }

    // The preview's print button: the printer and the number of copies, no
    // page range; every page printed in every copy, collated or not.
    void printButtonPrintsEveryPageInEveryCopy_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::newRow("one copy") << 1 << true;
        QTest::newRow("two copies, collated") << 2 << true;
        QTest::newRow("two copies, page by page") << 2 << false;
    }

    void printButtonPrintsEveryPageInEveryCopy()
    {
        QFETCH(int, copies);
        QFETCH(bool, collate);
        const QString page = m_dir.filePath("copies.htm");
        QVERIFY(reportpages::writeFullReport(page, "a.rtf", 150));
        const QString single = m_dir.filePath("single.pdf"), pdf = m_dir.filePath("copies.pdf");
        // Prints the report once without the print dialog, to learn how many pages one copy has.
        QCOMPARE(m_driver.run(QFile::encodeName(page),
                              [&](QPrintPreviewDialog *dialog) { PreviewDriver::printToPdf(dialog, single); }),
                 1);
        const int pages = pdfPages(single);
        // With a single page, collated and uncollated copies would look the same.
        QVERIFY(pages > 1);
        // Removes the file of the row before, so that its pages cannot be counted for this one.
        QFile::remove(pdf);

        // Both start at the value that fails, so the test cannot pass if the step for the print
        // dialog does not run.
        bool rangeOffered = true, printed = false;
        QList<ModalDriver::Step> steps{
            {"QPrintPreviewDialog",
             [&](QWidget *window) {
                 auto *dialog = static_cast<QPrintPreviewDialog *>(window);
                 // The output is set to a PDF file before the print button is used, so the job
                 // ends up in a file that can be counted.
                 dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                 dialog->printer()->setOutputFileName(pdf);
                 auto *print = dialog->findChild<QAction *>("actPrint");
                 QVERIFY(print);
                 // trigger() returns only when the print dialog has closed again. Queued on the
                 // event loop, it lets this step finish first, so the next step can act on that
                 // dialog.
                 QTimer::singleShot(0, print, &QAction::trigger);
             }},
            {"QPrintDialog",
             [&](QWidget *window) {
                 auto *dialog = static_cast<QPrintDialog *>(window);
                 rangeOffered = dialog->testOption(QAbstractPrintDialog::PrintPageRange) ||
                                dialog->testOption(QAbstractPrintDialog::PrintCurrentPage) ||
                                dialog->testOption(QAbstractPrintDialog::PrintSelection);
                 // Besides the options, the group box itself must be hidden. isVisibleTo() asks
                 // whether it would show inside the dialog, whatever the state of the dialog's own
                 // window.
                 if (QWidget *range = dialog->findChild<QWidget *>("gbPrintRange"))
                     rangeOffered = rangeOffered || range->isVisibleTo(dialog);
                 auto *count = dialog->findChild<QSpinBox *>("copies");
                 auto *collation = dialog->findChild<QCheckBox *>("collate");
                 // Inside a lambda a failing QVERIFY leaves only the lambda. The dialog is then
                 // not accepted from here and `printed` stays false.
                 QVERIFY(count && collation);
                 count->setValue(copies);
                 collation->setChecked(collate);
                 printed = true;
                 // Queued as well, so the step is over before the dialog closes and printing
                 // starts.
                 QTimer::singleShot(0, dialog, &QDialog::accept);
             }},
            // The preview may come to the front again before it closes itself.
            {"QPrintPreviewDialog", {}}};
        QCOMPARE(m_driver.runSteps(QFile::encodeName(page), steps), 1);
        QVERIFY(printed);
        QVERIFY2(m_driver.unexpected.isEmpty(), qPrintable(m_driver.unexpected.join(", ")));
        QVERIFY(!rangeOffered);
        // If the report takes 4 pages, two copies make 8, collated or not.
        QCOMPARE(pdfPages(pdf), copies * pages);
        // Collated: the whole report, then again; else each page twice.
        const QString second = runTool("pdftotext", {"-f", "2", "-l", "2", "-enc", "UTF-8", pdf, "-"});
        const QString first = runTool("pdftotext", {"-f", "1", "-l", "1", "-enc", "UTF-8", pdf, "-"});
        // Two copies page by page run 1, 1, 2, 2, so the first two pages have the same text.
        // Collated they run 1, 2 and so on, and differ, as they do in a single copy.
        QCOMPARE(second == first, copies == 2 && !collate);
    }

    // At the zoom the preview opens with, and any other, a picture is scaled
    // smoothly: fine lines turn grey rather than breaking up. A picture made
    // for paper (300 dpi, laid out at its stated size) is shrunk evenly for
    // the screen, so hardly a pixel of it stays black or white.
    void previewDrawsPicturesSmoothly_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("dpi");
        QTest::newRow("72 %") << 0.72 << 96;
        QTest::newRow("45 %") << 0.45 << 96;
        QTest::newRow("300 dpi at 72 %") << 0.72 << 300;
        QTest::newRow("300 dpi at 100 %") << 1.0 << 300;
    }

    void previewDrawsPicturesSmoothly()
    {
        QFETCH(double, zoom);
        QFETCH(int, dpi);
        // At 300 dpi this is 937 x 625 pixels, which at the stated resolution is laid out at about
        // the same 300 x 200 as the 96 dpi picture.
        QImage stripes(300 * dpi / 96, 200 * dpi / 96, QImage::Format_RGB888);
        // Columns one pixel wide, black and white in turn, are the finest pattern there is, so a
        // careless scaling shows up at once.
        for (int y = 0; y < stripes.height(); ++y)
            for (int x = 0; x < stripes.width(); ++x)
                stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        if (dpi != 96) {
            stripes.setDotsPerMeterX(qRound(dpi / 0.0254));
            stripes.setDotsPerMeterY(qRound(dpi / 0.0254));
        }
        QVERIFY(stripes.save(m_dir.filePath("stripes.bmp"), "BMP"));
        const QString page = m_dir.filePath("stripes.htm");
        QVERIFY(reportpages::writeLines(page, {"<html><body><p><img src=\"stripes.bmp\"></p></body></html>"}));
        QImage shown;
        bool smooth = false;
        QCOMPARE(m_driver.run(QFile::encodeName(page),
                              [&](QPrintPreviewDialog *dialog) {
                                  auto *preview = dialog->findChild<QPrintPreviewWidget *>();
                                  // Set before the view is grabbed, so the grab shows the page at
                                  // this row's zoom and not at the one the dialog opened with.
                                  preview->setZoomFactor(zoom);
                                  auto *view = preview->findChild<QGraphicsView *>();
                                  // The hint is read as well as the pixels, so a failure tells
                                  // whether smoothing is off or just does not do enough.
                                  smooth = view->renderHints().testFlag(QPainter::SmoothPixmapTransform);
                                  shown = view->viewport()->grab().toImage();
                              }),
                 1);
        QVERIFY(smooth);
        // Off the page the view's own colour; on it the stripes, which
        // smooth scaling turns grey and nearest-pixel scaling leaves black
        // and white.
        const QRgb around = shown.pixel(0, 0);
        int black = 0, grey = 0, white = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                if (p == around)
                    continue;
                // An even mix of a black and a white stripe is about 127 and counts as grey.
                // Values of 250 and more are not counted, because white stripes cannot be told
                // from bare paper there.
                black += qGray(p) < 50 ? 1 : 0;
                grey += qGray(p) >= 50 && qGray(p) < 205 ? 1 : 0;
                white += qGray(p) >= 205 && qGray(p) < 250 ? 1 : 0;
            }
        const QString counts =
            QStringLiteral("%1 grey, %2 black, %3 light").arg(grey).arg(black).arg(white);
        // The least of 1000 makes sure that the picture was drawn at all; on an empty page the
        // counts would all be near 0.
        QVERIFY2(grey > 1000 && grey > black, qPrintable(counts));
        // Shrunk by a simple filter, a third of the stripes stay black or
        // white; shrunk evenly, next to none.
        if (dpi > 96)
            QVERIFY2((black + white) * 10 < grey, qPrintable(counts));
    }

    // An SVG picture goes onto paper as a drawing: the file holds no bitmap,
    // and the drawing is there.
    void svgPicturesPrintAsDrawings()
    {
        // The red bar can be found by colour and the text takes Cyrillic letters, so the drawing
        // holds both shapes and text.
        QByteArray svg = "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" "
                         "height=\"200\" viewBox=\"0 0 400 200\"><rect x=\"10\" y=\"10\" width=\"300\" "
                         "height=\"40\" fill=\"#ff0000\"/><text x=\"20\" y=\"120\" font-size=\"20\">";
        svg += QStringLiteral("Чертёж").toUtf8() + "</text></svg>";
        QDir().mkpath(m_dir.filePath("drawing"));
        QFile file(m_dir.filePath(QStringLiteral("drawing/ДОМ.svg")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size());
        // Closed before the preview runs, so that the whole drawing is on disk when it is read.
        file.close();
        const QString page = m_dir.filePath("drawing/report.htm");
        // Named as a browser reads it: percent-encoded.
        QVERIFY(reportpages::writeWordReport(page, "дом", QUrl::toPercentEncoding(QStringLiteral("ДОМ.svg")), {0}));
        const QString pdf = m_dir.filePath("drawing/report.pdf");
        QCOMPARE(m_driver.run(QFile::encodeName(page),
                              [&](QPrintPreviewDialog *dialog) { PreviewDriver::printToPdf(dialog, pdf); }),
                 1);
        // A drawing turned into pixels on its way to the printer would be listed here as a
        // picture.
        QCOMPARE(pdfPictures(pdf), 0);
        const QString text = pdfText(pdf);
        // The table below the drawing must still be printed.
        QVERIFY(text.contains("Мужественный"));
        // The first table row is red too, so more than a few dots are asked for. Laid out at its
        // own size, the 300 x 40 bar is about 156 x 21 dots at 50 dpi, over 3000 in all.
        QVERIFY(redPixels(pdfPage(pdf, 50)) > 100);
    }

private:
    // Loads the module when the test object is made and unloads it with it, so the rows all run in
    // one loaded copy.
    PreviewDriver m_driver;
    QTemporaryDir m_dir;
};

TARNAVEL_TEST_MAIN(PreviewTest)
#include "tst_preview.moc"
