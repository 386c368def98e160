// What the report window's export buttons do: save the chart as a picture
// (BMP, PNG, SVG), save the report as an HTML page, a Word document (or .docx,
// .odt, .rtf) and print it through the preview library.
#pragma once

#include "savedialog.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace sonprobe {

class TfmReport;

// How a report is saved, from the chosen filter and the typed name.
enum class ReportFormat
{
    Word,  // through the office bridge, in the format the extension names
    Rtf,   // by the program's own writer
    Html
};
struct ReportTarget
{
    QString fileName;
    ReportFormat format = ReportFormat::Html;
};
// Filter 1 (Word) gives the name the extension ".doc", filter 2 (HTML)
// ".htm"; with filter 3 (all files) the name stays and its extension picks
// the format: .doc, .docx and .odt through the bridge, .rtf by our writer,
// anything else HTML.
ReportTarget reportTarget(const QString &typedName, int filterIndex);

class ReportExports : public QObject
{
    Q_OBJECT

public:
    explicit ReportExports(TfmReport *report);

    void saveChart();
    void saveReport();
    void print();

    // The HTML report, with the chart picture beside it as NAME.bmp when the
    // chart has points. Shows "Ошибка при создании отчета" when it fails.
    bool writeHtmlReport(const QString &fileName);
    // The Word report (or RTF) through the office bridge; shows the bridge's
    // message when it fails.
    bool writeWordReport(const QString &fileName, ReportFormat format);

    // Saves a picture in the format ("BMP" is 24-bit, "PNG"), replacing the
    // file; an empty name puts it on the clipboard.
    bool writePicture(const QImage &image, const QString &fileName, const char *format, QString *error);

    pluginkit::SaveDialogState &chartDialog() { return m_chartDialog; }
    pluginkit::SaveDialogState &reportDialog() { return m_reportDialog; }

    // The chart for paper: laid out as on the screen, with the pixels of a
    // 300 dpi printer and that resolution recorded in the picture, so that
    // the preview places it at its screen size and prints it sharp.
    QImage paperChart() const;

private:
    enum class ChartResolution
    {
        Screen, // the chart area as the window shows it (CopyChartToFile)
        Paper   // paperChart()
    };
    // The picture NAME.bmp the HTML report NAME.htm writes beside it; empty
    // when the chart has no points.
    QString pictureOf(const QString &fileName) const;
    // The HTML report's page and picture NAME.bmp, as writeHtmlReport writes
    // them, without a message; false with the reason in *error.
    bool writeHtmlFiles(const QString &fileName, QString *error,
                        ChartResolution resolution = ChartResolution::Screen);
    bool writeSvg(const QString &fileName, QString *error);

    TfmReport *m_report;
    pluginkit::SaveDialogState m_chartDialog;
    pluginkit::SaveDialogState m_reportDialog;
};

} // namespace sonprobe
