/*
 * Turns a finished analysis into documents: the section functions build lists of HTML lines, and
 * the CSV functions build whole files as bytes. Small helpers append to one growing list, so the
 * order of the calls is the order on the page. Sections stay Unicode text until htmlPage wraps one
 * and encodes it as the last step. localNumber and the CSV separator both follow the default
 * QLocale at the time of the call, which keeps them in step with each other.
 */
#include "textreports.h"

#include "reportprofile.h"
#include "textanalysis.h"
#include "wordentry.h"

#include <QLocale>

namespace textprobe {
namespace {

const QString Red = QStringLiteral("#ff0000");
const QString Blue = QStringLiteral("#0000ff");
const QString Black = QStringLiteral("#000000");

// Above the norm red, below it blue, as the window shows them.
QString colourOf(const SoundLine &line)
{
    return line.Stands > 0 ? Red : line.Stands < 0 ? Blue : Black;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Only the caption is escaped: `title` goes in as markup, so callers pass fixed text.
void heading(QStringList &out, const QString &title, const QString &caption)
{
    out << QStringLiteral("<p align=\"center\"><font size=\"5\">") + title +
               QStringLiteral("<br>") + escaped(caption) + QStringLiteral("</font></p>");
}

// `text` is inserted as HTML, which lets profileSection pass bold tags; text taken from a report
// has to be escaped by the caller first.
void note(QStringList &out, const QString &text)
{
    out << QStringLiteral("<p align=\"center\"><font size=\"3\">") + text +
               QStringLiteral("</font></p>");
}

void picture(QStringList &out, const QString &path)
{
    if (!path.isEmpty())
        out << QStringLiteral("<p align=\"center\"><img src=\"") + escaped(path) +
                   QStringLiteral("\"></p>");
}

// Leaves the table open: the caller adds the rows and then the closing tag itself.
void tableStart(QStringList &out)
{
    out << QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
                          "align=\"center\" bordercolor=\"#000000\">");
}

void row(QStringList &out, const QStringList &cells, const QString &colour, bool bold = false)
{
    // Equal whole shares: five cells get 20 percent each, two get 50. `cells` must not be empty,
    // since its size is the divisor.
    const int width = 100 / int(cells.size());
    out << QStringLiteral("<tr>");
    // The width is filled in first, then the four texts in one arg call. Such a call replaces its
    // markers in a single pass, so a percent sign with a digit inside a cell is not taken for
    // another marker.
    for (const QString &cell : cells)
        out << QStringLiteral("<td align=\"center\" valign=\"middle\" width=\"%1%\"><font "
                              "size=\"3\" color=\"%2\">%3%4%5"
                              "</font></td>")
                   .arg(width)
                   .arg(colour, bold ? QStringLiteral("<b>") : QString(), escaped(cell),
                        bold ? QStringLiteral("</b>") : QString());
    out << QStringLiteral("</tr>");
}

// Spreadsheets split a line at the list separator of the user's locale:
// where the decimal separator is a comma, that is a semicolon.
QChar csvSeparator()
{
    // localNumber reads the same locale, so a number such as 2,1 does not contain the separator
    // and stays one field without quotes.
    return QLocale().decimalPoint() == QLatin1String(",") ? QLatin1Char(';') : QLatin1Char(',');
}

QString csvField(const QString &text)
{
    if (!text.contains(csvSeparator()) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields)
        out << csvField(f);
    return out.join(csvSeparator()) + QStringLiteral("\r\n");
}

QByteArray utf8WithMark(const QString &text)
{
    // Without the mark some spreadsheet programs read the bytes in the system's code page and
    // garble the Cyrillic.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

QString localNumber(double value, int decimals)
{
    QLocale locale;
    // Otherwise a count of 12345 could be written with a group separator, which a spreadsheet may
    // not read back as a number.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QStringList soundsSection(const SoundsReport &report, const QString &picturePath)
{
    QStringList out;
    heading(out, QStringLiteral("Звуковой состав текста"), report.source.caption());
    const SoundMakeup &m = report.makeup;
    note(out, QStringLiteral("Звуков: %1, гласных букв: %2").arg(m.Sounds).arg(m.Vowels));
    if (m.Sounds == 0) {
        note(out, QStringLiteral("В тексте нет звуков"));
        return out;
    }
    picture(out, picturePath);
    tableStart(out);
    row(out,
        {QStringLiteral("Звук"), QStringLiteral("Количество"), QStringLiteral("Частота"),
         QStringLiteral("Норма"), QStringLiteral("z")},
        Black, true);
    // The cells follow the order of the header row. soundsCsv writes the same columns with the
    // same decimals, so a change here belongs there too.
    for (const SoundLine &s : m.Rows)
        row(out,
            {codeText(s.Code), localNumber(s.Count, 0), localNumber(s.Frequency, 5),
             localNumber(s.Norm, 3), localNumber(s.Z, 4)},
            colourOf(s));
    out << QStringLiteral("</table>");
    return out;
}

QString leadingText(const ProfileReport &report)
{
    if (report.letters == 0)
        return {};
    if (report.leading.isEmpty())
        return QStringLiteral("Ни один звук не встречается чаще нормы");
    QStringList sounds;
    for (const LeadingEntry &e : report.leading)
        sounds << e.sound + QStringLiteral(" +") + localNumber(e.excess, 1);
    // A semicolon keeps the entries apart where the decimal separator is a comma. The entries stay
    // in the report's order; nothing is sorted here.
    return QStringLiteral("Ведущие звуки: ") + sounds.join(QStringLiteral("; "));
}

QStringList profileSection(const ProfileReport &report, const QString &picturePath)
{
    QStringList out;
    heading(out, QStringLiteral("Фоносемантика текста"), report.source.caption());
    if (report.letters == 0) {
        note(out, QStringLiteral("В тексте нет звуков"));
        return out;
    }
    note(out, escaped(leadingText(report)));
    // A text can have letters but no values; its section then ends with the note on the leading
    // sounds.
    if (!report.hasValues())
        return out;
    picture(out, picturePath);
    tableStart(out);
    for (const sonprobe::ReportEntry &e : report.profile.entries)
        row(out, {e.pole, sonprobe::formatValue(e.value)}, e.significant ? Red : Black);
    out << QStringLiteral("</table>");
    if (report.carriers.isEmpty())
        return out;
    note(out, QStringLiteral("<b>Слова-носители</b>"));
    for (const CarrierGroup &g : report.carriers) {
        QStringList words;
        for (const CarrierWord &w : g.words)
            words << QStringLiteral("%1 (%2, %3 р.)")
                         .arg(escaped(w.word), sonprobe::formatValue(w.value))
                         .arg(w.occurrences);
        out << QStringLiteral(
                   "<p><font size=\"3\"><font color=\"#ff0000\">%1 %2</font>: %3</font></p>")
                   .arg(escaped(g.pole), sonprobe::formatValue(g.value),
                        words.isEmpty() ? QStringLiteral("нет слов")
                                        : words.join(QStringLiteral(", ")));
    }
    return out;
}

QByteArray htmlPage(const QStringList &section)
{
    QStringList lines{QStringLiteral("<html>"),
                      QStringLiteral("<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                     "charset=windows-1251\"></head>"),
                      QStringLiteral("<body>")};
    lines << section << QStringLiteral("</body></html>");
    QByteArray bytes;
    // Each line is encoded on its own and gets its CR LF here, so section lines carry no line end.
    // The charset named in the head must match what this conversion produces.
    for (const QString &line : lines)
        bytes += QByteArray::fromStdString(pluginkit::toCp1251Html(line)) + "\r\n";
    return bytes;
}

QByteArray soundsCsv(const SoundsReport &report)
{
    QString text =
        csvLine({QStringLiteral("Звук"), QStringLiteral("Количество"), QStringLiteral("Частота"),
                 QStringLiteral("Норма"), QStringLiteral("z")});
    for (const SoundLine &s : report.makeup.Rows)
        text += csvLine({codeText(s.Code), localNumber(s.Count, 0), localNumber(s.Frequency, 5),
                         localNumber(s.Norm, 3), localNumber(s.Z, 4)});
    return utf8WithMark(text);
}

QByteArray profileCsv(const ProfileReport &report)
{
    QString text =
        csvLine({QStringLiteral("Полюс"), QStringLiteral("Значение"), QStringLiteral("Значимый")});
    for (const sonprobe::ReportEntry &e : report.profile.entries)
        text += csvLine({e.pole, localNumber(e.value, 2),
                         e.significant ? QStringLiteral("да") : QStringLiteral("нет")});
    // With letters but no sound above its norm, the block is its header line alone; without
    // letters the block and its empty line are left out.
    if (report.letters > 0) {
        text += QStringLiteral("\r\n");
        text +=
            csvLine({QStringLiteral("Ведущий звук"), QStringLiteral("Превышение нормы, п. п.")});
        for (const LeadingEntry &e : report.leading)
            text += csvLine({e.sound, localNumber(e.excess, 1)});
    }
    if (!report.carriers.isEmpty()) {
        text += QStringLiteral("\r\n");
        text += csvLine({QStringLiteral("Полюс"), QStringLiteral("Слово"),
                         QStringLiteral("Значение"), QStringLiteral("Встречается")});
        // The pole is repeated on each line, so a row keeps its meaning when the table is sorted.
        // A group without words adds no line here, while the HTML section still names it.
        for (const CarrierGroup &g : report.carriers)
            for (const CarrierWord &w : g.words)
                text +=
                    csvLine({g.pole, w.word, localNumber(w.value, 2), QString::number(w.occurrences)});
    }
    return utf8WithMark(text);
}

} // namespace textprobe
