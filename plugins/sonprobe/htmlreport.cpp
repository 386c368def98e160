#include "htmlreport.h"

#include "reportprofile.h"
#include "wordentry.h"

namespace sonprobe {
namespace {

class Lines
{
public:
    void add(const QString &line)
    {
        m_bytes += QByteArray::fromStdString(pluginkit::toCp1251(line));
        m_bytes += "\r\n";
    }
    // A line whose letters outside Windows-1251 are written as character
    // references, which browsers and office suites read back as the letter.
    void addHtml(const QString &line)
    {
        m_bytes += QByteArray::fromStdString(pluginkit::toCp1251Html(line));
        m_bytes += "\r\n";
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// `colour` must bring the closing quote and bracket of the font tag, which the second line here
// leaves open.
void addCell(Lines &out, const QString &text, const QString &colour)
{
    out.add(QStringLiteral("<td align=\"center\" valign=\"middle\" width=\"50%\">"));
    out.add(QStringLiteral("<p align=\"center\"><font size=\"3\" color=\"") + colour);
    out.add(text);
    out.add(QStringLiteral("</font></p>"));
    out.add(QStringLiteral("</td>"));
}

} // namespace

QByteArray htmlReport(const ReportProfile &profile, const QString &picturePath)
{
    Lines out;
    out.add(QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" "
                           "content=\"text/html; charset=windows-1251\"></head>"));
    out.add(QStringLiteral("<body>"));
    out.add(QStringLiteral("<p align=\"center\"><font size=\"5\">"));
    out.add(QStringLiteral("Фоносемантика слова<br>") + profile.word);
    out.add(QStringLiteral("</font></p>"));
    out.add(QStringLiteral("<p></p>"));
    if (!picturePath.isEmpty()) {
        // The path as it stands. Only what would cut it short or lose it is
        // written otherwise: a double quote (which would end the attribute)
        // and letters outside Windows-1251 (which would become '?').
        QString source = picturePath;
        source.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        out.addHtml(QStringLiteral("<p align=\"center\"><img src=\"") + source +
                    QStringLiteral("\"></p>"));
    }
    out.add(QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
                           "align=\"center\" bordercolor=\"#000000\">"));
    for (const ReportEntry &e : profile.entries) {
        const QString colour = e.significant ? QStringLiteral("#ff0000\">") : QStringLiteral("#000000\">");
        out.add(QStringLiteral("<tr>"));
        addCell(out, e.pole, colour);
        addCell(out, formatValue(e.value), colour);
        out.add(QStringLiteral("</tr>"));
    }
    out.add(QStringLiteral("</table>"));
    out.add(QStringLiteral("</body></html>"));
    return out.bytes();
}

} // namespace sonprobe
