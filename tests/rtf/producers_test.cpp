// RTF written by pandoc and AbiWord from the same source document: read with
// the same text as each program's own plain-text export, and with the formats
// that program keeps.
#include "prerequisites.h"
#include "producers.h"
#include "rtfcodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

// One row of the table at the end of the file. The flags switch off checks for what a program does
// not write, so that the tests fail only for what the reader should have read.
struct Producer
{
    // Serves as the name of the executable, as the choice of the command line in convert() and as
    // the name of the test case.
    const char *program;
    // Whether its plain text keeps the paragraphs line by line (pandoc draws
    // tables, so only the words compare).
    bool lineByLine;
    // The formats its RTF keeps from the source.
    bool colours, alignment, lists;
    // Decides both whether the source contains such a character and whether the test then looks
    // for it.
    bool astral; // its RTF writer handles characters beyond 16 bits
};

// Filled through a reference by convert(), because a QTextDocument cannot be copied.
struct Converted
{
    QTextDocument document;
    QString plainText;
};

// Writes the source into `dir`, has the program export it once as RTF and once as plain text, and
// reads both. It returns false if a file cannot be opened or a conversion fails. An RTF that does
// not read is recorded as a failure, but the result is still true.
bool convert(const Producer &p, const QString &dir, Converted &out)
{
    const QString source = dir + QStringLiteral("/source.html");
    QFile html(source);
    if (!html.open(QIODevice::WriteOnly))
        return false;
    html.write(producers::sourceHtml(p.astral));
    html.close();
    const QString rtf = dir + QStringLiteral("/out.rtf");
    const QString txt = dir + QStringLiteral("/out.txt");
    QString log;
    bool ok = false;
    if (QLatin1String(p.program) == QLatin1String("pandoc")) {
        // "-s" asks for a complete document: without it pandoc writes a fragment that lacks the
        // RTF header. "--wrap=none" keeps it from breaking long paragraphs into lines.
        ok = producers::run(QStringLiteral("pandoc"), {"-s", source, "-o", rtf}, &log) &&
             producers::run(QStringLiteral("pandoc"),
                            {"-s", "--wrap=none", "-t", "plain", source, "-o", txt}, &log);
    } else {
        ok = producers::run(QStringLiteral("abiword"), {"--to=rtf", "-o", rtf, source}, &log) &&
             producers::run(QStringLiteral("abiword"), {"--to=txt", "-o", txt, source}, &log);
    }
    EXPECT_TRUE(ok) << log.toStdString();
    QFile file(rtf);
    // `ok` is tested first, so after a failed conversion the missing result is not opened.
    if (!ok || !file.open(QIODevice::ReadOnly))
        return false;
    QString error;
    EXPECT_TRUE(rtf::read(file.readAll(), &out.document, &error)) << error.toStdString();
    out.plainText = producers::readFile(txt);
    return true;
}

class Producers : public testing::TestWithParam<Producer>
{
};

TEST_P(Producers, ReadLikeTheirOwnPlainText)
{
    const Producer &p = GetParam();
    GTEST_REQUIRE_PREREQUISITE(producers::available(QString::fromLatin1(p.program)),
                               std::string(p.program) + " (scripts/deps.sh test installs it)");
    // Each test has its own folder and converts anew, so the tests share no state. The folder is
    // removed when the test ends.
    QTemporaryDir dir;
    Converted c;
    ASSERT_TRUE(convert(p, dir.path(), c));
    const QString ours = producers::plainText(c.document);
    // Holds for every program, since words do not depend on how the lines are broken. The stricter
    // comparison by lines follows only where the program's text allows it.
    EXPECT_EQ(producers::words(ours), producers::words(c.plainText));
    if (p.lineByLine) {
        EXPECT_EQ(producers::lines(ours), producers::lines(c.plainText));
    }
    // Looked for separately, because a character lost in both texts would not show in the
    // comparison.
    EXPECT_TRUE(ours.contains(QStringLiteral("ї, є, ґ; чужие é, α, €"))) << ours.toStdString();
    if (p.astral) {
        EXPECT_TRUE(ours.contains(QStringLiteral("😀"))) << ours.toStdString();
    }
}

TEST_P(Producers, KeepTheFormatsTheyWrite)
{
    const Producer &p = GetParam();
    GTEST_REQUIRE_PREREQUISITE(producers::available(QString::fromLatin1(p.program)),
                               std::string(p.program) + " (scripts/deps.sh test installs it)");
    QTemporaryDir dir;
    Converted c;
    ASSERT_TRUE(convert(p, dir.path(), c));
    const QTextDocument &doc = c.document;
    using producers::blockWith;
    using producers::formatOf;
    EXPECT_EQ(formatOf(doc, QStringLiteral("жирное")).fontWeight(), QFont::Bold);
    // Shows that bold is limited to its run and does not cover the whole document.
    EXPECT_FALSE(formatOf(doc, QStringLiteral("Обычный")).fontWeight() == QFont::Bold);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("курсив")).fontItalic());
    // The word occurs in more than one item, so the paragraph is named too.
    EXPECT_EQ(formatOf(doc, QStringLiteral("пункт"), QStringLiteral("Второй")).fontWeight(),
              QFont::Bold);
    if (p.colours) {
        EXPECT_EQ(formatOf(doc, QStringLiteral("красный")).foreground().color(), QColor(255, 0, 0));
    }
    if (p.alignment) {
        EXPECT_EQ(blockWith(doc, QStringLiteral("По центру")).blockFormat().alignment() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_EQ(blockWith(doc, QStringLiteral("Справа")).blockFormat().alignment() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
    }
    // Looked up before the branch, because the paragraph's text is there in both cases, whether
    // its mark became a list or plain characters.
    const QTextBlock first = blockWith(doc, QStringLiteral("Первый пункт"));
    const QTextBlock one = blockWith(doc, QStringLiteral("Один"));
    if (p.lists) {
        ASSERT_TRUE(first.textList());
        EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
        EXPECT_EQ(blockWith(doc, QStringLiteral("Второй")).textList(), first.textList());
        ASSERT_TRUE(one.textList());
        EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDecimal);
        // itemText() gives the number as shown. "2." means that the second paragraph continues the
        // list of the first instead of starting again at 1.
        EXPECT_EQ(one.textList()->itemText(blockWith(doc, QStringLiteral("Два"))),
                  QStringLiteral("2."));
    } else {
        // The marks are written as text.
        EXPECT_TRUE(first.text().startsWith(QChar(0x2022))) << first.text().toStdString();
    }
}

// After the program the values are, in order, lineByLine, colours, alignment, lists and astral.
INSTANTIATE_TEST_SUITE_P(Programs, Producers,
                         testing::Values(
                             // pandoc writes neither colours nor alignment, and
                             // bullets and numbers as text.
                             Producer{"pandoc", false, false, false, false, true},
                             // AbiWord's RTF writer misplaces the space next to
                             // a surrogate pair: not a case for our reader.
                             Producer{"abiword", true, true, true, true, false}),
                         [](const testing::TestParamInfo<Producer> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique. Both program names meet this as they
                             // are.
                             return std::string(info.param.program);
                         });

} // namespace
