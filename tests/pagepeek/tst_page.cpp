// The preview's parts: the margins it lays out with, how report tables and
// pictures are made ready for paper, and how a page is read.
#include "htmlpage.h"
#include "previewmargins.h"
#include "qtestmain.h"
#include "reportpages.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
#include <limits>

namespace {

// Looks only at the root frame's direct children, so a table nested in another table's cell is not
// found. Returns null when the page has no top-level table, which the caller checks for.
QTextTable *firstTable(QTextDocument &document)
{
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

// The format of the picture a page of one picture starts with.
QTextImageFormat firstPicture(QTextDocument &document)
{
    // A picture takes one character in a QTextDocument, and charFormat() describes the character
    // before the cursor, so the cursor first steps over that character.
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::NextCharacter);
    // The format is invalid when the first character is not a picture, so the tests check
    // isValid() before they compare sizes.
    return cursor.charFormat().toImageFormat();
}

} // namespace

// Calls the preview's functions directly, without its dialog. A test with a partner named _data
// runs once for each row added there, and the names and types of the columns must match the QFETCH
// lines that read them.
class PageTest : public QObject
{
    Q_OBJECT

private slots:
    void marginsFitThePage_data()
    {
        QTest::addColumn<QMarginsF>("wanted");
        QTest::addColumn<QMarginsF>("least");
        QTest::addColumn<QMarginsF>("expected");
        const QMarginsF none(0, 0, 0, 0);
        QTest::newRow("as stored") << QMarginsF(20, 15, 10, 25) << none << QMarginsF(20, 15, 10, 25);
        // Only the sides below the least are raised: 2 and 0 become 4.2, while both 20s stay.
        QTest::newRow("never inside what the printer cannot reach")
            << QMarginsF(2, 20, 0, 20) << QMarginsF(4.2, 4.2, 4.2, 4.2) << QMarginsF(4.2, 20, 4.2, 20);
        QTest::newRow("negative counts as nothing") << QMarginsF(-10, 20, 20, 20) << none << QMarginsF(0, 20, 20, 20);
        // Infinity goes to 0 as well, not to the 40% cap that a merely huge number meets in the
        // next row.
        QTest::newRow("not a number counts as nothing")
            << QMarginsF(std::nan(""), 20, std::numeric_limits<double>::infinity(), 20) << none
            << QMarginsF(0, 20, 0, 20);
        // The page is 210 x 297, so the caps are 0.4 * 210 = 84 at the left and 0.4 * 297 = 118.8
        // at the top.
        QTest::newRow("at most 40% of the page each")
            << QMarginsF(500, 500, 20, 20) << none << QMarginsF(84, 118.8, 20, 20);
    }

    void marginsFitThePage()
    {
        QFETCH(QMarginsF, wanted);
        QFETCH(QMarginsF, least);
        QFETCH(QMarginsF, expected);
        const QMarginsF fitted = pagepeek::fitMargins(wanted, least, QSizeF(210, 297));
        // Compared within 1e-9 because a product such as 0.4 * 297 may be rounded in binary. A
        // failure prints all four sides.
        QVERIFY2(qAbs(fitted.left() - expected.left()) < 1e-9 && qAbs(fitted.top() - expected.top()) < 1e-9 &&
                     qAbs(fitted.right() - expected.right()) < 1e-9 &&
                     qAbs(fitted.bottom() - expected.bottom()) < 1e-9,
                 qPrintable(QString("%1 %2 %3 %4").arg(fitted.left()).arg(fitted.top()).arg(fitted.right()).arg(fitted.bottom())));
    }

    void tablesLookLikePaper_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("solid");
        QTest::addColumn<double>("border");
        QTest::addColumn<QColor>("colour");
        // Without cell spacing the border is halved: the touching lines of two neighbouring cells,
        // 0.5 each, make up the 1 asked for.
        QTest::newRow("report table")
            << R"(<table border="1" cellspacing="0" cellpadding="0" bordercolor="#000000"><tr><td>a</td></tr></table>)"
            << true << 0.5 << QColor(Qt::black);
        QTest::newRow("no colour given: black")
            << R"(<table border="1" cellspacing="0"><tr><td>a</td></tr></table>)" << true << 0.5 << QColor(Qt::black);
        QTest::newRow("colour kept") << R"(<table border="2" cellspacing="0" bordercolor="#0000ff"><tr><td>a</td></tr></table>)"
                                     << true << 1.0 << QColor(Qt::blue);
        // Spaced cells do not share a line, so the border keeps its full width of 1.
        QTest::newRow("spaced cells keep their lines")
            << R"(<table border="1" cellspacing="3"><tr><td>a</td></tr></table>)" << true << 1.0 << QColor(Qt::black);
        // The colour here is a filler: colour and padding are compared only when the border is
        // solid.
        QTest::newRow("no border: untouched")
            << R"(<table border="0" cellspacing="0"><tr><td>a</td></tr></table>)" << false << 0.0 << QColor();
    }

    void tablesLookLikePaper()
    {
        QFETCH(QString, html);
        QFETCH(bool, solid);
        QFETCH(double, border);
        QFETCH(QColor, colour);
        QTextDocument document;
        document.setHtml(html);
        pagepeek::tidyTables(document);
        QTextTable *table = firstTable(document);
        QVERIFY(table);
        const QTextTableFormat format = table->format();
        QCOMPARE(format.borderStyle() == QTextFrameFormat::BorderStyle_Solid, solid);
        QCOMPARE(format.border(), border);
        if (solid) {
            QCOMPARE(format.borderBrush().color(), colour);
            // The report table asks for a cellpadding of 0, so in that row the padding can only
            // come from tidyTables.
            QVERIFY(format.cellPadding() >= 2);
        }
    }

    void widePicturesFitTheText_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("narrow: natural size") << "" << QSize(300, 100) << QSizeF(300, 100);
        QTest::newRow("wide: scaled") << "" << QSize(1200, 600) << QSizeF(600, 300);
        // An expected height of 0 means that the format sets none; only the width is cut to the
        // 600 available.
        QTest::newRow("width given, wide") << R"(width="900")" << QSize(300, 100) << QSizeF(600, 0);
        // A height of 200 doubles the picture to 2400 x 200. Bringing 2400 down to 600 is a
        // quarter, so the height becomes 50.
        QTest::newRow("height given, wide") << R"(height="200")" << QSize(1200, 100) << QSizeF(600, 50);
    }

    void widePicturesFitTheText()
    {
        QFETCH(QString, attributes);
        QFETCH(QSize, picture);
        QFETCH(QSizeF, expected);
        QTextDocument document;
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Registered under the name the src uses, and before the HTML is set, so the picture needs
        // no file.
        document.addResource(QTextDocument::ImageResource, QUrl("pic.png"), image);
        document.setHtml(QString(R"(<p><img src="pic.png" %1></p>)").arg(attributes));
        pagepeek::fitPictures(document, 600);
        const QTextImageFormat format = firstPicture(document);
        QVERIFY(format.isValid());
        // A picture that fits and has no attributes keeps a format without sizes, read back as 0 x
        // 0. The row with 300 x 100 is therefore compared with 0 x 0, the others as written.
        const QSizeF natural = attributes.isEmpty() && expected.width() == picture.width() ? QSizeF(0, 0) : expected;
        QCOMPARE(QSizeF(format.width(), format.height()), natural);
    }

    // A bitmap that states its resolution is laid out at the size it gives
    // (in pixels at 96 dpi), so a chart drawn for a 300 dpi printer takes as
    // much of the page as the chart on the screen; a size the page gives wins.
    void picturesTakeTheirStatedSize_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QSize>("pixels");
        // 0: the screen's, as a picture made without one has it; -1: none in
        // the file's header.
        QTest::addColumn<int>("dotsPerMetre");
        QTest::addColumn<QSizeF>("expected"); // 0 x 0: laid out at its pixels
        QTest::newRow("the screen's") << "" << QSize(553, 268) << 0 << QSizeF(0, 0);
        QTest::newRow("none in the file") << "" << QSize(553, 268) << -1 << QSizeF(0, 0);
        // 11811 dots per metre * 0.0254 is about 300 dpi, so the size is 1728 * 96 / 300 = 552.96
        // by 838 * 96 / 300 = 268.16, within the 0.1 allowed below.
        QTest::newRow("300 dpi") << "" << QSize(1728, 838) << 11811 << QSizeF(553, 268.2);
        // 2835 dots per metre is about 72 dpi, so this picture grows: 300 * 96 / 72 = 400.
        QTest::newRow("72 dpi") << "" << QSize(300, 150) << 2835 << QSizeF(400, 200);
        QTest::newRow("width given by the page")
            << R"(width="200")" << QSize(1728, 838) << 11811 << QSizeF(200, 0);
    }

    void picturesTakeTheirStatedSize()
    {
        QFETCH(QString, attributes);
        QFETCH(QSize, pixels);
        QFETCH(int, dotsPerMetre);
        QFETCH(QSizeF, expected);
        QTemporaryDir dir;
        QImage image(pixels, QImage::Format_RGB888);
        image.fill(Qt::white);
        // For 0 and -1 the image keeps the resolution QImage gives it, and save() writes that into
        // the file.
        if (dotsPerMetre > 0) {
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
        }
        QVERIFY(image.save(dir.filePath("chart.bmp"), "BMP"));
        // A BMP file keeps its two resolution fields, four bytes each, from byte 38 on: 14 bytes
        // of file header, then 24 into the next header. They are zeroed after saving, as the save
        // fills them in.
        if (dotsPerMetre < 0) {
            QFile file(dir.filePath("chart.bmp"));
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(38));
            QCOMPARE(file.write(QByteArray(8, '\0')), qint64(8));
        }
        const QString path = dir.filePath("page.htm");
        // The picture is named without a folder, so it is found only if the loader looks beside
        // the page.
        QVERIFY(reportpages::writeLines(
            path, {QString(R"(<html><body><p><img src="chart.bmp" %1></p></body></html>)")
                       .arg(attributes)}));
        const auto page = pagepeek::loadHtmlPage(path);
        QVERIFY(page);
        const QTextImageFormat format = firstPicture(*page);
        QVERIFY(format.isValid());
        QVERIFY2(qAbs(format.width() - expected.width()) < 0.1 &&
                     qAbs(format.height() - expected.height()) < 0.1,
                 qPrintable(QString("%1 x %2").arg(format.width()).arg(format.height())));
    }

    // The page's bytes are Windows-1251, whatever they look like.
    void pageReadsAsWindows1251()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        // These letters and signs lie outside ASCII and the page declares no character set, so
        // reading it in another encoding would garble them.
        QVERIFY(reportpages::writeLines(path, {"<html><body><p>Фонема ёж їжак ґ № «»</p></body></html>"}));
        QString error;
        const auto page = pagepeek::loadHtmlPage(path, &error);
        QVERIFY(page);
        QCOMPARE(page->toPlainText().trimmed(), QString("Фонема ёж їжак ґ № «»"));
        // A missing file gives a null page and a reason in `error`.
        QVERIFY(!pagepeek::loadHtmlPage(dir.filePath("none.htm"), &error));
        QVERIFY(!error.isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
TARNAVEL_TEST_MAIN(PageTest)
#include "tst_page.moc"
