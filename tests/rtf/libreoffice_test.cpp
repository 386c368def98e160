// LibreOffice both ways: its RTF of the source document is read with the same
// text as its own plain-text export and with the source's formats; our RTF,
// converted by LibreOffice to plain text, to HTML and to flat OpenDocument,
// keeps its text, formats, faces and raised and lowered runs. Four
// conversions in all, made once for the suite (LibreOffice is slow to start).
#include "prerequisites.h"
#include "producers.h"
#include "rtfcodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using producers::blockWith;
using producers::formatOf;

// The document our writer writes for LibreOffice to read.
void buildOurs(QTextDocument *doc)
{
    // The cursor starts in the one empty paragraph that a new document has, so the first run fills
    // it and no blank paragraph precedes the text.
    QTextCursor c(doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Liberation Serif")});
    plain.setFontPointSize(12);
    // Each run starts from a fresh copy of `plain`, so what one run sets (bold, colour, size) does
    // not leak into the next. The words without a format in between rely on this.
    const auto run = [&](const QString &text, const std::function<void(QTextCharFormat &)> &set) {
        QTextCharFormat f = plain;
        set(f);
        c.insertText(text, f);
    };
    const auto none = [](QTextCharFormat &) {};
    run(QStringLiteral("Текст с "), none);
    run(QStringLiteral("полужирным"), [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
    run(QStringLiteral(", "), none);
    run(QStringLiteral("наклонным"), [](QTextCharFormat &f) { f.setFontItalic(true); });
    run(QStringLiteral(", "), none);
    run(QStringLiteral("подчёркнутым"), [](QTextCharFormat &f) { f.setFontUnderline(true); });
    run(QStringLiteral(", "), none);
    run(QStringLiteral("зачёркнутым"), [](QTextCharFormat &f) { f.setFontStrikeOut(true); });
    run(QStringLiteral(" и "), none);
    run(QStringLiteral("синим"), [](QTextCharFormat &f) { f.setForeground(QColor(0, 0, 255)); });
    run(QStringLiteral(" словом; крупно: "), none);
    run(QStringLiteral("Большое"), [](QTextCharFormat &f) {
        f.setFontPointSize(20);
        f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    });
    // The last run holds characters of one UTF-16 unit (é, α), one of two units (😀, a surrogate
    // pair) and a tab, so the writer meets each kind.
    run(QStringLiteral(". Чужие знаки: é, α, 😀.\tТаб."), none);

    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // The block format is given with every change of alignment, because insertBlock() without
    // arguments would carry on that of the paragraph before.
    c.insertBlock(centre, plain);
    run(QStringLiteral("Строка по центру"), none);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right, plain);
    run(QStringLiteral("Строка справа"), none);

    // A default block format first clears the right alignment. createList() then makes this
    // paragraph the first item of the list.
    c.insertBlock(QTextBlockFormat(), plain);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    c.createList(bullets);
    run(QStringLiteral("Пункт один"), none);
    c.insertBlock(); // the same paragraph format: the same list
    run(QStringLiteral("Пункт два"), none);
    // The default block format takes the new paragraph out of the bulleted list, so that
    // createList() starts a second list with a first item of its own.
    c.insertBlock(QTextBlockFormat(), plain);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    c.createList(numbers);
    run(QStringLiteral("Номер один"), none);
    c.insertBlock();
    run(QStringLiteral("Номер два"), none);

    // This leaves the numbered list. OurRtfKeepsItsFormats checks that the paragraph belongs to no
    // list after the conversion.
    c.insertBlock(QTextBlockFormat(), plain);
    run(QStringLiteral("Перед таблицей"), none);
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 150), QTextLength(QTextLength::FixedLength, 150)});
    QTextTable *table = c.insertTable(2, 2, tf);
    const char16_t *cells[] = {u"Клетка А", u"Клетка Б", u"Клетка В", u"Клетка Г"};
    // The cells are filled row by row: i = 2 gives row 1, column 0, which is "Клетка В", and i = 3
    // gives row 1, column 1, "Клетка Г".
    for (int i = 0; i < 4; ++i)
        table->cellAt(i / 2, i % 2)
            .firstCursorPosition()
            .insertText(QString::fromUtf16(cells[i]), plain);
    // The last position of the table is still inside its last cell. One block further is the
    // paragraph after the table, where the picture belongs.
    c = table->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    run(QStringLiteral("Картинка: "), none);
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    // The image format below holds only a name. The pixels are found through the resource
    // registered under the same URL, so the two strings must stay equal.
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("test:green")), image);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("test:green"));
    c.insertImage(picture);
    run(QStringLiteral(" и последний абзац."), none);
}

// Paragraphs that end inside a superscript or subscript run, in a document
// whose runs name no face of their own: the face is the document's.
void buildMarks(QTextDocument *doc)
{
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPointSize(12);
    doc->setDefaultFont(face);
    QTextCursor c(doc);
    const auto run = [&c](const QString &text, QTextCharFormat::VerticalAlignment v) {
        QTextCharFormat f;
        // Only the vertical alignment is set. A family set here would hide whether the document's
        // default font reaches the RTF.
        f.setVerticalAlignment(v);
        c.insertText(text, f);
    };
    const auto normal = QTextCharFormat::AlignNormal;
    run(QStringLiteral("x"), normal);
    run(QStringLiteral("верхний"), QTextCharFormat::AlignSuperScript);
    // The cursor's character format is still raised here, so the new paragraph begins with it and
    // the paragraph break falls inside the raised run.
    c.insertBlock();
    run(QStringLiteral("x"), normal);
    run(QStringLiteral("нижний"), QTextCharFormat::AlignSubScript);
    c.insertBlock();
    // Here a lowered run stands in the middle of the text and a raised one at its end, so both
    // directions occur in one paragraph.
    run(QStringLiteral("H"), normal);
    run(QStringLiteral("2"), QTextCharFormat::AlignSubScript);
    run(QStringLiteral("O и E = mc"), normal);
    run(QStringLiteral("2"), QTextCharFormat::AlignSuperScript);
    c.insertBlock();
    run(QStringLiteral("Последний абзац."), normal);
}

// What a flat OpenDocument file says of its text: each paragraph's text, the
// runs raised or lowered, and the faces it declares.
struct OpenDocumentText
{
    QStringList paragraphs, raised, lowered, faces;
};

// Goes through the XML once. This works because the format puts its style declarations before the
// body: `position` is filled by the time a span asks for its style. Failures are reported with
// EXPECT, since ASSERT cannot be used in a function that returns a value.
OpenDocumentText readFlatOpenDocument(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    OpenDocumentText result;
    QHash<QString, int> position; // automatic text style -> +1 raised, -1 lowered
    // `style` is the style declaration met last, to which the text properties that follow belong.
    // `span` is the style of the span the text is in, empty outside spans.
    QString style, span;
    int depth = 0; // inside a paragraph
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.qualifiedName();
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.isStartElement()) {
            if (name == QLatin1String("style:font-face"))
                result.faces << a.value(QLatin1String("style:name")).toString();
            else if (name == QLatin1String("style:style"))
                style = a.value(QLatin1String("style:name")).toString();
            else if (name == QLatin1String("style:text-properties")) {
                // The first part of the value decides: "super 58%" is raised, "sub 58%" and "-33%
                // 58%" are lowered. A style without this attribute gives an empty string and gets
                // no entry.
                const QString p = a.value(QLatin1String("style:text-position")).toString();
                if (p.startsWith(QLatin1String("super")))
                    position[style] = 1;
                else if (p.startsWith(QLatin1String("sub")) || p.startsWith(QLatin1Char('-')))
                    position[style] = -1;
            } else if (name == QLatin1String("text:p") || name == QLatin1String("text:h")) {
                // Only an outermost paragraph starts a new entry. The text of a paragraph nested
                // in it, as in a text box, is added to the same entry.
                if (depth++ == 0)
                    result.paragraphs << QString();
            } else if (name == QLatin1String("text:span") && depth > 0) {
                span = a.value(QLatin1String("text:style-name")).toString();
            }
        } else if (xml.isEndElement()) {
            // Each start of a paragraph or heading is matched by its end here, so `depth` is back
            // at 0 between paragraphs and the white space there is not taken for text.
            if (name == QLatin1String("text:p") || name == QLatin1String("text:h"))
                --depth;
            else if (name == QLatin1String("text:span"))
                span.clear();
        } else if (xml.isCharacters() && depth > 0) {
            // An entry exists whenever depth is above 0, so last() is valid. Only character data
            // is collected: what the format writes as an element, such as a tab, adds nothing.
            result.paragraphs.last() += xml.text();
            // value() gives 0 for a style without an entry, so such text goes into neither list.
            // Each piece of character data becomes an entry of its own.
            const int v = position.value(span);
            if (v > 0)
                result.raised << xml.text().toString();
            else if (v < 0)
                result.lowered << xml.text().toString();
        }
    }
    // An error also ends the loop above, so without this check a file cut short would pass for a
    // short document.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return result;
}

// The tests share the static members: SetUpTestSuite writes the inputs and converts them, SetUp
// checks before each test that this worked, and the tests only read the results. They therefore do
// not depend on each other's order.
class LibreOffice : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Without the program `dir` and `ours` stay null. SetUp asks the same question before a
        // test can use them.
        if (!producers::available(QStringLiteral("soffice")))
            return;
        dir = std::make_unique<QTemporaryDir>();
        const QString d = dir->path();
        if (qEnvironmentVariableIsSet("RTF_TEST_KEEP")) { // to look at the files
            // The folder then outlives the reset in TearDownTestSuite, which is why its path is
            // printed.
            dir->setAutoRemove(false);
            std::printf("files in %s\n", qPrintable(d));
        }
        QFile source(d + QStringLiteral("/source.html"));
        source.open(QIODevice::WriteOnly);
        source.write(producers::sourceHtml());
        source.close();
        // Kept for the whole suite, because OurRtfKeepsItsText takes the expected text from this
        // document and not from a second copy of the strings.
        ours = std::make_unique<QTextDocument>();
        buildOurs(ours.get());
        QFile rtf(d + QStringLiteral("/ours.rtf"));
        rtf.open(QIODevice::WriteOnly);
        rtf.write(rtf::write(*ours));
        // Closing the file writes out what is buffered. LibreOffice is another process and would
        // otherwise find the file incomplete.
        rtf.close();
        QTextDocument marks;
        buildMarks(&marks);
        QFile marksFile(d + QStringLiteral("/marks.rtf"));
        marksFile.open(QIODevice::WriteOnly);
        marksFile.write(rtf::write(marks));
        marksFile.close();
        QTextDocument faceless;
        // A font with an empty family name leaves the document without a face, so the writer has
        // to supply one.
        faceless.setDefaultFont(QFont(QString()));
        faceless.setPlainText(QStringLiteral("Без шрифта"));
        QFile facelessFile(d + QStringLiteral("/faceless.rtf"));
        facelessFile.open(QIODevice::WriteOnly);
        facelessFile.write(rtf::write(faceless));
        facelessFile.close();

        // LibreOffice gets a user profile of its own inside the temporary folder, so neither the
        // user's settings nor an instance already running with the usual profile affects the
        // conversion. The option takes a URL, not a plain path.
        const QString profile = QStringLiteral("-env:UserInstallation=") +
                                QUrl::fromLocalFile(d + "/profile").toString();
        // Converts several files with one start of the program. The results keep their base names
        // and get the extension from the filter: "source.html" with output folder "txt" becomes
        // txt/source.txt. The separate folders keep results away from the inputs.
        const auto convert = [&](const QString &filter, const QString &out,
                                 const QStringList &files) {
            QStringList args{profile,
                             "--headless",
                             "--norestore",
                             "--convert-to",
                             filter,
                             "--outdir",
                             d + QLatin1Char('/') + out};
            for (const QString &f : files)
                args << d + QLatin1Char('/') + f;
            QString log;
            // Five minutes instead of the default two, as the first start also has to create the
            // profile.
            const bool ok = producers::run(QStringLiteral("soffice"), args, &log, 300000);
            conversionLog += log;
            return ok;
        };
        // The chain stops at the first conversion that fails, so the log then ends with the output
        // of that one, and `converted` is true only if all four succeeded.
        converted = convert(QStringLiteral("rtf:Rich Text Format"), "rtf", {"source.html"}) &&
                    convert(QStringLiteral("txt:Text (encoded):UTF8"), "txt",
                            {"source.html", "ours.rtf"}) &&
                    convert(QStringLiteral("html:HTML (StarWriter)"), "html", {"ours.rtf"}) &&
                    convert(QStringLiteral("fodt"), "fodt", {"marks.rtf", "faceless.rtf"});
    }

    static void TearDownTestSuite()
    {
        // Frees both here and not at static destruction, which comes after main() has returned.
        // Resetting a null pointer does nothing, so this also holds when the set-up returned
        // early.
        ours.reset();
        dir.reset();
    }

    void SetUp() override
    {
        // This has to come before the check of `converted`, which is false too when LibreOffice is
        // missing; that case would otherwise look like a failed conversion.
        GTEST_REQUIRE_PREREQUISITE(producers::available(QStringLiteral("soffice")),
                                   "LibreOffice (scripts/deps.sh installs it)");
        ASSERT_TRUE(converted) << conversionLog.toStdString();
    }

    // Takes a name relative to the temporary folder, with the output folder in front, as in
    // "rtf/source.rtf". It needs `dir`, so it can be used only once SetUp has passed.
    static QString path(const QString &name) { return dir->path() + QLatin1Char('/') + name; }

    static std::unique_ptr<QTemporaryDir> dir;
    static std::unique_ptr<QTextDocument> ours;
    static bool converted;
    static QString conversionLog;
};

std::unique_ptr<QTemporaryDir> LibreOffice::dir;
std::unique_ptr<QTextDocument> LibreOffice::ours;
bool LibreOffice::converted = false;
QString LibreOffice::conversionLog;

// Returns nothing because ASSERT needs a void function. A failed ASSERT leaves only this function:
// the calling test is marked as failed but goes on with the document as it is.
void readRtfFile(const QString &path, QTextDocument *doc)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QString error;
    ASSERT_TRUE(rtf::read(file.readAll(), doc, &error)) << error.toStdString();
}

TEST_F(LibreOffice, ItsRtfReadsLikeItsPlainText)
{
    QTextDocument doc;
    readRtfFile(path("rtf/source.rtf"), &doc);
    const QString text = producers::readFile(path("txt/source.txt"));
    // This local text hides the fixture's document of the same name.
    const QString ours = producers::plainText(doc);
    EXPECT_EQ(producers::lines(ours), producers::lines(text));
    // The comparison above cannot show a character that both texts lack, so the special ones are
    // also looked for by themselves.
    EXPECT_TRUE(ours.contains(QStringLiteral("ї, є, ґ; чужие é, α, € и 😀; знаки — «кавычки» и ё.")))
        << ours.toStdString();
}

TEST_F(LibreOffice, ItsRtfKeepsTheFormats)
{
    QTextDocument doc;
    readRtfFile(path("rtf/source.rtf"), &doc);
    EXPECT_EQ(formatOf(doc, QStringLiteral("жирное")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("курсив")).fontItalic());
    EXPECT_EQ(formatOf(doc, QStringLiteral("красный")).foreground().color(), QColor(255, 0, 0));
    // The mask drops the vertical bits, which may be set along with the horizontal ones.
    EXPECT_EQ(blockWith(doc, QStringLiteral("По центру")).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(blockWith(doc, QStringLiteral("Справа")).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    const QTextList *bullets = blockWith(doc, QStringLiteral("Первый пункт")).textList();
    ASSERT_TRUE(bullets);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    // Comparing the pointers shows that both paragraphs are items of the same list object, not of
    // two lists that look alike.
    EXPECT_EQ(blockWith(doc, QStringLiteral("Второй")).textList(), bullets);
    const QTextList *numbers = blockWith(doc, QStringLiteral("Один")).textList();
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    // currentTable() is null for a cursor outside a table, so the check below also fails if the
    // cell's text was read as an ordinary paragraph.
    const QTextTable *table = QTextCursor(blockWith(doc, QStringLiteral("Четыре"))).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
}

TEST_F(LibreOffice, OurRtfKeepsItsText)
{
    const QString text = producers::readFile(path("txt/ours.txt"));
    EXPECT_EQ(producers::lines(text), producers::lines(producers::plainText(*ours)));
}

// LibreOffice's HTML is loaded into a QTextDocument, so most formats can be checked with the same
// helpers as for RTF. What Qt's HTML reader would not show is looked for in the HTML itself.
TEST_F(LibreOffice, OurRtfKeepsItsFormats)
{
    const QString html = producers::readFile(path("html/ours.html"));
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("<img"))) << "the picture is lost";
    QTextDocument doc;
    doc.setHtml(html);
    EXPECT_EQ(formatOf(doc, QStringLiteral("полужирным")).fontWeight(), QFont::Bold);
    // The counterpart of the line above: a bold that was never switched off would pass that one
    // but not this.
    EXPECT_NE(formatOf(doc, QStringLiteral("Текст с")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("наклонным")).fontItalic());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("подчёркнутым")).fontUnderline());
    // Qt's HTML reader knows no <strike>, which LibreOffice writes.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<strike>(<[^>]*>)*зачёркнутым"))))
        << html.toStdString();
    EXPECT_EQ(formatOf(doc, QStringLiteral("синим")).foreground().color(), QColor(0, 0, 255));
    const QTextCharFormat big = formatOf(doc, QStringLiteral("Большое"));
    EXPECT_EQ(big.fontPointSize(), 20);
    // value(0) gives an empty string for an empty list, so a lost face fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(big.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Sans"));
    // The horizontal mask includes AlignAbsolute (0x10), which may accompany the side. Without
    // that bit, AlignRight | AlignAbsolute (0x12) becomes 0x02 and equals AlignRight.
    const Qt::Alignment mask = Qt::AlignHorizontal_Mask & ~Qt::Alignment(Qt::AlignAbsolute);
    EXPECT_EQ(blockWith(doc, QStringLiteral("по центру")).blockFormat().alignment() & mask,
              Qt::AlignHCenter);
    EXPECT_EQ(blockWith(doc, QStringLiteral("справа")).blockFormat().alignment() & mask,
              Qt::AlignRight);
    const QTextList *bullets = blockWith(doc, QStringLiteral("Пункт один")).textList();
    ASSERT_TRUE(bullets);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    // Exactly two items: the second paragraph joined the list, and the numbered one after it did
    // not.
    EXPECT_EQ(bullets->count(), 2);
    const QTextList *numbers = blockWith(doc, QStringLiteral("Номер один")).textList();
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(numbers->count(), 2);
    EXPECT_FALSE(blockWith(doc, QStringLiteral("Перед таблицей")).textList());
    const QTextTable *table =
        QTextCursor(blockWith(doc, QStringLiteral("Клетка Г"))).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    // The cell is now reached by its place instead of its text, which shows that the order of rows
    // and columns was kept.
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text().trimmed(),
              QStringLiteral("Клетка Г"));
}

// LibreOffice reads every character of paragraphs that end inside a raised
// or lowered run (such a run left open across the paragraph mark lost its
// text and the paragraph break), and the document's own face by its name.
TEST_F(LibreOffice, OurRtfKeepsRaisedAndLoweredRunsAndTheFace)
{
    // Joined into one string, a list is compared in number, order and text at once, and a failure
    // prints all of it.
    const auto joined = [](const QStringList &list) { return list.join(" | ").toStdString(); };
    const OpenDocumentText text = readFlatOpenDocument(path("fodt/marks.fodt"));
    EXPECT_EQ(joined(text.paragraphs), "xверхний | xнижний | H2O и E = mc2 | Последний абзац.");
    // The "2" here is that of "mc2", the one among the lowered runs below is that of "H2O".
    EXPECT_EQ(joined(text.raised), "верхний | 2");
    EXPECT_EQ(joined(text.lowered), "нижний | 2");
    EXPECT_TRUE(text.faces.contains(QStringLiteral("DejaVu Sans"))) << joined(text.faces);

    // A document without a face of its own is written with the editor's; an
    // empty name became a face called "0".
    const OpenDocumentText faceless = readFlatOpenDocument(path("fodt/faceless.fodt"));
    EXPECT_EQ(joined(faceless.paragraphs), "Без шрифта");
    EXPECT_TRUE(faceless.faces.contains(QStringLiteral("Times New Roman")))
        << joined(faceless.faces);
    // Both files are checked for the two signs of an empty face name, "0" and the empty string.
    for (const OpenDocumentText *t : {&text, &faceless}) {
        EXPECT_FALSE(t->faces.contains(QStringLiteral("0"))) << joined(t->faces);
        EXPECT_FALSE(t->faces.contains(QString())) << joined(t->faces);
    }
}

} // namespace
