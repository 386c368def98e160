// tarnavel-cli text reads an RTF document through the codec: the document
// and its plain text give the same statistics; convert writes RTF that names
// a real face, and plain text as a new document is saved.
#include "rtfcodec.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

QByteArray run(const QStringList &args, int *status = nullptr)
{
    QProcess cli;
    cli.start(QStringLiteral(TARNAVEL_CLI), args);
    EXPECT_TRUE(cli.waitForFinished(60000));
    if (status)
        *status = cli.exitCode();
    return cli.readAllStandardOutput();
}

TEST(CliText, RtfAndItsPlainTextGiveTheSameStatistics)
{
    for (const char *name : {"richedit", "word"}) {
        const QString base = QStringLiteral(RTF_FIXTURES "/") + QString::fromLatin1(name);
        int status = -1;
        const QByteArray fromRtf =
            run({QStringLiteral("text"), base + QStringLiteral(".rtf")}, &status);
        EXPECT_EQ(status, 0) << name;
        EXPECT_TRUE(fromRtf.startsWith("sounds\t")) << fromRtf.toStdString();
        EXPECT_FALSE(fromRtf.startsWith("sounds\t0\n")) << name;
        EXPECT_EQ(fromRtf.toStdString(),
                  run({QStringLiteral("text"), base + QStringLiteral(".txt")}).toStdString())
            << name;
    }
}

TEST(CliText, TableCellsAreLinesOfTheirOwn)
{
    // Each line break, each cell and each paragraph of a cell starts a line,
    // as the same text typed line by line does (sounds depend on their
    // neighbours, so joined lines would count differently).
    QTemporaryDir dir;
    const QString rtfPath = dir.filePath(QStringLiteral("t.rtf"));
    const QString txtPath = dir.filePath(QStringLiteral("t.txt"));
    QFile rtf(rtfPath), txt(txtPath);
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly) && txt.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1\\ansi\\ansicpg1251 \\'f8\\'e0\\line \\'f1\\par\\trowd\\cellx1000\\cellx2000"
              "\\intbl \\'e4\\'e0\\cell \\'ea\\'e0\\par \\'ec\\cell\\row\\pard end\\par}");
    txt.write("\xd1\x88\xd0\xb0\n\xd1\x81\n\xd0\xb4\xd0\xb0\n\xd0\xba\xd0\xb0\n\xd0\xbc\nend\n");
    rtf.close();
    txt.close();
    EXPECT_EQ(run({QStringLiteral("text"), rtfPath}).toStdString(),
              run({QStringLiteral("text"), txtPath}).toStdString());
}

// A plain text converted to RTF names the editor's face in its font table:
// a table entry without a name is read elsewhere as a face called "0".
TEST(CliConvert, TextToRtfNamesAFace)
{
    QTemporaryDir dir;
    const QString txtPath = dir.filePath(QStringLiteral("x.txt"));
    const QString rtfPath = dir.filePath(QStringLiteral("y.rtf"));
    QFile txt(txtPath);
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("Привет\n");
    txt.close();
    int status = -1;
    run({QStringLiteral("convert"), txtPath, rtfPath}, &status);
    ASSERT_EQ(status, 0);
    QFile rtf(rtfPath);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray bytes = rtf.readAll();
    const QString table = QString::fromLatin1(bytes.mid(bytes.indexOf("{\\fonttbl")));
    const QRegularExpression entry(QStringLiteral(R"(\{\\f\d+[^ ;}]* ([^;}]*);\})"));
    const QRegularExpressionMatch first = entry.match(table);
    ASSERT_TRUE(first.hasMatch()) << bytes.left(200).toStdString();
    EXPECT_EQ(first.captured(1).toStdString(), "Times New Roman");
    QTextDocument back;
    ASSERT_TRUE(rtf::read(bytes, &back));
    EXPECT_EQ(back.toPlainText().trimmed().toStdString(), "Привет");
}

// RTF converted to text: Windows-1251 with CR LF line ends, or UTF-8 with a
// byte-order mark (and the same line ends) when a character does not fit.
TEST(CliConvert, RtfToTextAsANewDocument)
{
    const struct
    {
        const char *rtf;
        QByteArray text;
    } cases[] = {
        {R"(\'cf\'f0\'e8\'e2\'e5\'f2\par \'ec\'e8\'f0)",
         QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0")},
        {R"(\'cf\'f0\'e8\'e2\'e5\'f2\par \'ec\'e8\'f0 \u945?)",
         QByteArray("\xEF\xBB\xBF") + "Привет\r\nмир α"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString rtfPath = dir.filePath(QStringLiteral("x.rtf"));
        const QString txtPath = dir.filePath(QStringLiteral("y.txt"));
        QFile rtf(rtfPath);
        ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
        rtf.write(
            QByteArray(R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Times New Roman;}}\pard\f0 )") +
            c.rtf + "\\par}");
        rtf.close();
        int status = -1;
        run({QStringLiteral("convert"), rtfPath, txtPath}, &status);
        ASSERT_EQ(status, 0) << c.rtf;
        QFile txt(txtPath);
        ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
        EXPECT_EQ(txt.readAll().toStdString(), c.text.toStdString()) << c.rtf;
    }
}

} // namespace
