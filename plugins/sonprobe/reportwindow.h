// TfmReport: the modal window with the profile of one word, a chart of the
// significant scales on its first page and a table of all 25 on its second,
// with the buttons that save, print and copy the report.
#pragma once

#include "reportprofile.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QTabWidget;
class QToolButton;

namespace chart {
class ChartWidget;
}

namespace sonprobe {

class ReportExports;

class TfmReport : public QDialog
{
    Q_OBJECT

public:
    // The profile must outlive the window.
    explicit TfmReport(const ReportProfile &profile, QWidget *parent = nullptr);
    ~TfmReport() override;

    // Builds the table page from the profile.
    void BuildTable();
    // Fills the chart from the profile; the word becomes the first tab's
    // caption and the chart's title. The window opens in the bar view.
    void FillChart();
    // The text of legend row Index (0-based): the value of entry Index + 1 in
    // its shortest form, a blank and its pole, so the rows run strongest first.
    QString Chart1GetLegendText(int Index) const;

    // Writes the chart area as a 24-bit BMP on white into the file (replacing
    // it), or onto the clipboard when the name is empty; shows the chart page.
    // False, with the reason in *error, when the file could not be written.
    bool CopyChartToFile(const QString &fileName, QString *error = nullptr);
    // The chart on white, laid out at its designed size (the chart area of
    // the window), with `scale` times its pixels.
    QImage chartPicture(qreal scale = 1.0) const;
    // The designed size of the chart: 553 x 268, for any profile.
    QSize chartSize() const;

    const ReportProfile &profile() const { return m_profile; }
    chart::ChartWidget *chart() const { return m_chart; }
    ReportExports *exports() const { return m_exports; }
    // The number of points in the chart: the significant entries.
    int pointCount() const;
    void showChartPage();

public slots:
    void tbLineSeriesClick();
    void tbBarSeriesClick();
    void tb3DClick();
    void btSaveToFileClick();
    void btSaveReportClick();
    void btPagepeekClick();
    // The table as tab-separated text on the clipboard.
    void copyTable();

protected:
    void reject() override;

private:
    QWidget *createGraphPage();
    QWidget *createTablePage();
    QLayout *createButtons();
    QToolButton *addToolButton(QWidget *bar, const char *name, const QString &hint);

    const ReportProfile &m_profile;
    QTabWidget *m_pages = nullptr;
    QWidget *m_graphPage = nullptr;
    QStackedLayout *m_chartStack = nullptr;
    chart::ChartWidget *m_chart = nullptr;
    QLabel *m_noValues = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QPushButton *m_saveToFile = nullptr;
    ReportExports *m_exports = nullptr;
};

} // namespace sonprobe
