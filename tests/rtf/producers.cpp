/*
 * Feeds one HTML document to external converters and brings their plain-text export and a parsed
 * QTextDocument to a form that can be compared. run() starts a converter and collects its output,
 * readFile() loads what it wrote, and plainText() flattens a document to one line per block. Both
 * texts then pass through lines() or words(), which strip the markers and spacing that may differ
 * between exports. blockWith() and formatOf() look a paragraph or run up by its text and record a
 * test failure when there is none.
 */
#include "producers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace producers {

QByteArray sourceHtml(bool astral)
{
    QByteArray html = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Проба</title></head><body>
<p>Обычный текст и <b>жирное слово</b>, <i>курсив</i> и <span style="color:#ff0000">красный</span> цвет.</p>
<p align="center">По центру</p>
<p align="right">Справа</p>
<ul><li>Первый пункт</li><li>Второй <b>пункт</b></li></ul>
<ol><li>Один</li><li>Два</li></ol>
<table border="1"><tr><td>Ячейка раз</td><td>Ячейка два</td></tr><tr><td>Три</td><td>Четыре</td></tr></table>
<p>Украинские ї, є, ґ; чужие é, α, € и 😀; знаки — «кавычки» и ё.</p>
<p>Последний абзац.</p>
</body></html>
)";
    // The replaced piece starts at the space, so "€ и 😀;" becomes "€;" and the sentence keeps its
    // punctuation.
    if (!astral)
        html.replace(" и 😀;", ";");
    return html;
}

bool available(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool run(const QString &program, const QStringList &args, QString *log, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // A program that does not start ends the test here, so timeoutMs limits only the run itself.
    const bool finished = process.waitForStarted() && process.waitForFinished(timeoutMs);
    if (!finished)
        process.kill();
    if (log)
        *log = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QLatin1Char('\n') +
               QString::fromUtf8(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList lines(const QString &text)
{
    // White space must follow the marker: "1. Один" loses its number, while "1.5" stays whole.
    static const QRegularExpression marker(QStringLiteral(R"(^\s*(?:[•·◦▪\-*o]|\d+[.)])\s+)"));
    // It matches an empty line too, so one test drops both table rules and blank lines.
    static const QRegularExpression rule(QStringLiteral(R"(^[\s\-+|=]*$)"));
    static const QRegularExpression space(QStringLiteral(R"(\s+)"));
    QStringList out;
    static const QRegularExpression breaks(QStringLiteral("[\n\r\u2028]"));
    for (QString line : text.split(breaks)) {
        // This comes before the patterns because \s does not match a no-break space by default,
        // and a marker followed by one would stay.
        line.replace(QChar::Nbsp, QLatin1Char(' '));
        line.remove(QChar::ObjectReplacementCharacter);
        line.remove(marker);
        if (rule.match(line).hasMatch())
            continue;
        out << line.split(space, Qt::SkipEmptyParts).join(QLatin1Char(' '));
    }
    return out;
}

QStringList words(const QString &text)
{
    QStringList out;
    for (const QString &line : lines(text))
        out << line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return out;
}

QString plainText(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        paragraphs << b.text();
    return paragraphs.join(QLatin1Char('\n'));
}

QTextBlock blockWith(const QTextDocument &document, const QString &text)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text))
            return b;
    // The caller gets an invalid block, which has no fragments, so formatOf() then records a
    // second failure.
    ADD_FAILURE() << "no paragraph with " << text.toStdString();
    return QTextBlock();
}

QTextCharFormat formatOf(const QTextDocument &document, const QString &text, const QString &within)
{
    const QTextBlock b = blockWith(document, within.isEmpty() ? text : within);
    // A fragment has a single format, so the text must lie within one run; the first match wins.
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().contains(text))
            return it.fragment().charFormat();
    ADD_FAILURE() << "no run with " << text.toStdString();
    return QTextCharFormat();
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

} // namespace producers
