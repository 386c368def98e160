// Pages shaped like the program's two reports, written as the reports are:
// Windows-1251, CR LF, no character-set declaration. Shared by the preview's
// tests and its benchmark.
#pragma once

#include "cp1251.h"
#include "domprofile.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace reportpages {

// The 25 poles of the word дом, in rank order, with their values.
inline const std::vector<std::pair<std::string, std::string>> &poles()
{
    return kDomProfile;
}

// Writes UTF-8 lines as Windows-1251 with CR LF.
inline bool writeLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += QByteArray::fromStdString(cp1251::encode(line.toStdString()));
        bytes += "\r\n";
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A chart-like picture as a 24-bit BMP, `size` pixels at 96 dpi; at another
// resolution it has as many more pixels and states that resolution.
inline bool writePicture(const QString &path, QSize size = QSize(640, 380), int dpi = 96)
{
    QImage image(size * dpi / 96, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(dpi / 96.0, dpi / 96.0);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(20, 20, -21, -21));
    for (int i = 0; i < 25; ++i)
        painter.fillRect(40 + i * 22, size.height() - 40 - i * 12, 14, i * 12 + 1,
                         QColor(0, 0, 200));
    painter.end();
    if (dpi != 96) {
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    return image.save(path, "BMP");
}

// The word report: title, word, the picture line when `picture` is not empty
// (its name written as given), the 25 x 2 table, significant rows red.
inline bool writeWordReport(const QString &path, const QString &word, const QString &picture,
                            const std::set<int> &significant)
{
    QStringList lines = {"<html>", "<body>", "<p align=\"center\"><font size=\"5\">",
                         "Фоносемантика слова<br>" + word, "</font></p>", "<p></p>"};
    if (!picture.isEmpty())
        lines << "<p align=\"center\"><img src=\"" + picture + "\"></p>";
    lines << "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\" "
             "bordercolor=\"#000000\">";
    for (int i = 0; i < 25; ++i) {
        const QString colour = significant.count(i) ? "#ff0000\">" : "#000000\">";
        const QString cells[2] = {QString::fromStdString(poles()[size_t(i)].first),
                                  QString::fromStdString(poles()[size_t(i)].second)};
        lines << "<tr>";
        for (const QString &cell : cells)
            lines << "<td align=\"center\" valign=\"middle\" width=\"50%\">"
                  << "<p align=\"center\"><font size=\"3\" color=\"" + colour << cell << "</font></p>"
                  << "</td>";
        lines << "</tr>";
    }
    lines << "</table>" << "</body></html>";
    return writeLines(path, lines);
}

// The full report: heading, the document's name, then `rows` lines of a
// two-column table as a plug-in might append them.
inline bool writeFullReport(const QString &path, const QString &documentName, int rows)
{
    QStringList lines = {"<html><body>", "<p align=\"center\"><font size=\"5\">Полный отчет</font>",
                         "<br><font size=\"3\">(" + documentName + ")</font></p>",
                         "<p><b>Звуковой состав текста</b></p>",
                         "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"80%\" align=\"center\">",
                         "<tr bgcolor=\"#e0e0e0\"><td align=\"center\"><b>Звук</b></td>"
                         "<td align=\"center\"><b>Частота, %</b></td></tr>"};
    for (int i = 0; i < rows; ++i) {
        // Every fifth row red, as a plug-in marks what stands out.
        const auto &pole = poles()[size_t(i) % poles().size()];
        const QString open = i % 5 == 0 ? "<font color=\"#FF0000\">" : "<font>";
        lines << "<tr><td align=\"center\">" + open + QString::fromStdString(pole.first) +
                     "</font></td><td align=\"center\">" + open + QString::fromStdString(pole.second) +
                     "</font></td></tr>";
    }
    lines << "</table>" << "</body></html>";
    return writeLines(path, lines);
}

} // namespace reportpages
