// What the text plug-in's two windows share: the row of buttons under their
// content and what the buttons do: save the chart as PNG or SVG, save the
// report as an HTML page (with the chart picture beside it) or as CSV, print
// it through the preview library, copy the table; OK, Esc and the close box
// close the window.
#pragma once

#include "pagepreview.h"
#include "savedialog.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

class QPushButton;

namespace chart {
class ChartWidget;
}

namespace textprobe {

class TextWindow : public QDialog
{
    Q_OBJECT

public:
    chart::ChartWidget *chart() const { return m_chart; }

    // The report's section of HTML lines, with the chart picture's path.
    virtual QStringList section(const QString &picturePath) const = 0;
    virtual QByteArray csv() const = 0;
    // The table as tab-separated text.
    virtual QString tableText() const = 0;
    // Whether there is a chart to save (a text with sounds, something to show).
    virtual bool hasChart() const = 0;

    // The chart as a picture on white, at least 640 by 480.
    QImage chartImage() const;
    // The chart as SVG on white, at least 640 by 480.
    QByteArray chartSvg() const;
    // In the format the name's extension names (.png, .svg, .bmp), else in
    // that of the chosen filter (1 PNG, 2 SVG, 3 BMP).
    bool writeChart(const QString &fileName, QString *error, int filterIndex = 1) const;
    // Likewise: .htm and .html an HTML page with the chart beside it as
    // NAME.png, .csv CSV; else the filter's (1 HTML, 2 CSV).
    bool writeReport(const QString &fileName, QString *error, int filterIndex = 1) const;
    // The picture NAME.png writeReport puts beside an HTML page; empty for a
    // CSV table or without a chart.
    QString pictureOf(const QString &fileName, int filterIndex = 1) const;
    // Hands the HTML page (with the chart picture) to the preview library.
    using Preview = pluginkit::Preview;
    Preview preview(QString *problem = nullptr) const;

    pluginkit::SaveDialogState &chartDialog() { return m_chartDialog; }
    pluginkit::SaveDialogState &reportDialog() { return m_reportDialog; }

public slots:
    void saveChartClicked();
    void saveReportClicked();
    void printClicked();
    void copyClicked();

protected:
    TextWindow(const QString &title, const char *objectName, const QString &helpSection, QWidget *parent);
    // Builds the window around its content and the button row.
    void finish(QWidget *content, chart::ChartWidget *chart);
    void reject() override;

private:
    chart::ChartWidget *m_chart = nullptr;
    QPushButton *m_saveChart = nullptr;
    pluginkit::SaveDialogState m_chartDialog;
    pluginkit::SaveDialogState m_reportDialog;
};

} // namespace textprobe
