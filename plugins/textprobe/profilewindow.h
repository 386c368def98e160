// "Фоносемантика текста": the text's profile as the word report shows a
// word's (the chart of the significant scales and the table of all 25 with the
// significant rows in red), and below it the words of the text that carry each
// significant pole most.
#pragma once

#include "textanalysis.h"
#include "textwindow.h"

class QTreeWidget;

namespace textprobe {

class TextProfileWindow : public TextWindow
{
    Q_OBJECT

public:
    // The report must outlive the window.
    explicit TextProfileWindow(const ProfileReport &report, QWidget *parent = nullptr);

    QTreeWidget *carriers() const { return m_carriers; }
    const ProfileReport &report() const { return m_report; }

    QStringList section(const QString &picturePath) const override;
    QByteArray csv() const override;
    QString tableText() const override;
    bool hasChart() const override;

private:
    QWidget *createProfile(chart::ChartWidget *chart);
    QWidget *createCarriers();
    chart::ChartWidget *createChart();

    const ProfileReport &m_report;
    QTreeWidget *m_carriers = nullptr;
};

} // namespace textprobe
