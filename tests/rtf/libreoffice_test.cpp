// LibreOffice both ways: its RTF of the source document is read with the same
// text as its own plain-text export and with the source's formats; our RTF,
// converted by LibreOffice to plain text and to HTML, keeps its text and
// formats. Three conversions in all, made once for the suite (LibreOffice is
// slow to start).
#include "prerequisites.h"
#include "producers.h"
#include "rtfcodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using producers::blockWith;
using producers::formatOf;

// The document our writer writes for LibreOffice to read.
void buildOurs(QTextDocument *doc)
{
    QTextCursor c(doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Liberation Serif")});
    plain.setFontPointSize(12);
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
    run(QStringLiteral(". Чужие знаки: é, α, 😀.\tТаб."), none);

    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centre, plain);
    run(QStringLiteral("Строка по центру"), none);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right, plain);
    run(QStringLiteral("Строка справа"), none);

    c.insertBlock(QTextBlockFormat(), plain);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    c.createList(bullets);
    run(QStringLiteral("Пункт один"), none);
    c.insertBlock(); // the same paragraph format: the same list
    run(QStringLiteral("Пункт два"), none);
    c.insertBlock(QTextBlockFormat(), plain);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    c.createList(numbers);
    run(QStringLiteral("Номер один"), none);
    c.insertBlock();
    run(QStringLiteral("Номер два"), none);

    c.insertBlock(QTextBlockFormat(), plain);
    run(QStringLiteral("Перед таблицей"), none);
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 150), QTextLength(QTextLength::FixedLength, 150)});
    QTextTable *table = c.insertTable(2, 2, tf);
    const char16_t *cells[] = {u"Клетка А", u"Клетка Б", u"Клетка В", u"Клетка Г"};
    for (int i = 0; i < 4; ++i)
        table->cellAt(i / 2, i % 2)
            .firstCursorPosition()
            .insertText(QString::fromUtf16(cells[i]), plain);
    c = table->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    run(QStringLiteral("Картинка: "), none);
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("test:green")), image);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("test:green"));
    c.insertImage(picture);
    run(QStringLiteral(" и последний абзац."), none);
}

class LibreOffice : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!producers::available(QStringLiteral("soffice")))
            return;
        dir = std::make_unique<QTemporaryDir>();
        const QString d = dir->path();
        if (qEnvironmentVariableIsSet("RTF_TEST_KEEP")) { // to look at the files
            dir->setAutoRemove(false);
            std::printf("files in %s\n", qPrintable(d));
        }
        QFile source(d + QStringLiteral("/source.html"));
        source.open(QIODevice::WriteOnly);
        source.write(producers::sourceHtml());
        source.close();
        ours = std::make_unique<QTextDocument>();
        buildOurs(ours.get());
        QFile rtf(d + QStringLiteral("/ours.rtf"));
        rtf.open(QIODevice::WriteOnly);
        rtf.write(rtf::write(*ours));
        rtf.close();

        const QString profile = QStringLiteral("-env:UserInstallation=") +
                                QUrl::fromLocalFile(d + "/profile").toString();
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
            const bool ok = producers::run(QStringLiteral("soffice"), args, &log, 300000);
            conversionLog += log;
            return ok;
        };
        converted = convert(QStringLiteral("rtf:Rich Text Format"), "rtf", {"source.html"}) &&
                    convert(QStringLiteral("txt:Text (encoded):UTF8"), "txt",
                            {"source.html", "ours.rtf"}) &&
                    convert(QStringLiteral("html:HTML (StarWriter)"), "html", {"ours.rtf"});
    }

    static void TearDownTestSuite()
    {
        ours.reset();
        dir.reset();
    }

    void SetUp() override
    {
        GTEST_REQUIRE_PREREQUISITE(producers::available(QStringLiteral("soffice")),
                                   "LibreOffice (scripts/deps.sh installs it)");
        ASSERT_TRUE(converted) << conversionLog.toStdString();
    }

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
    const QString ours = producers::plainText(doc);
    EXPECT_EQ(producers::lines(ours), producers::lines(text));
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
    EXPECT_EQ(blockWith(doc, QStringLiteral("По центру")).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(blockWith(doc, QStringLiteral("Справа")).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    const QTextList *bullets = blockWith(doc, QStringLiteral("Первый пункт")).textList();
    ASSERT_TRUE(bullets);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockWith(doc, QStringLiteral("Второй")).textList(), bullets);
    const QTextList *numbers = blockWith(doc, QStringLiteral("Один")).textList();
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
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

TEST_F(LibreOffice, OurRtfKeepsItsFormats)
{
    const QString html = producers::readFile(path("html/ours.html"));
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("<img"))) << "the picture is lost";
    QTextDocument doc;
    doc.setHtml(html);
    EXPECT_EQ(formatOf(doc, QStringLiteral("полужирным")).fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(doc, QStringLiteral("Текст с")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("наклонным")).fontItalic());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("подчёркнутым")).fontUnderline());
    // Qt's HTML reader knows no <strike>, which LibreOffice writes.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<strike>(<[^>]*>)*зачёркнутым"))))
        << html.toStdString();
    EXPECT_EQ(formatOf(doc, QStringLiteral("синим")).foreground().color(), QColor(0, 0, 255));
    const QTextCharFormat big = formatOf(doc, QStringLiteral("Большое"));
    EXPECT_EQ(big.fontPointSize(), 20);
    EXPECT_EQ(big.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Sans"));
    const Qt::Alignment mask = Qt::AlignHorizontal_Mask & ~Qt::Alignment(Qt::AlignAbsolute);
    EXPECT_EQ(blockWith(doc, QStringLiteral("по центру")).blockFormat().alignment() & mask,
              Qt::AlignHCenter);
    EXPECT_EQ(blockWith(doc, QStringLiteral("справа")).blockFormat().alignment() & mask,
              Qt::AlignRight);
    const QTextList *bullets = blockWith(doc, QStringLiteral("Пункт один")).textList();
    ASSERT_TRUE(bullets);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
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
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text().trimmed(),
              QStringLiteral("Клетка Г"));
}

} // namespace
