// "Звуковой состав текста": the totals of the text, a sortable table of the
// active inventory's sounds (code, count, relative frequency, norm, z) with
// the sounds above the norm in red and those below it in blue, and a chart of
// the z values as bars either side of 0.
#pragma once

#include "textanalysis.h"
#include "textwindow.h"

class QTableWidget;

namespace textprobe {

// The colours of the sounds that stand out: above the norm and below it.
extern const QColor AboveNorm;
extern const QColor BelowNorm;

class TextSoundsWindow : public TextWindow
{
    Q_OBJECT

public:
    // The report must outlive the window.
    explicit TextSoundsWindow(const SoundsReport &report, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    const SoundsReport &report() const { return m_report; }

    QStringList section(const QString &picturePath) const override;
    QByteArray csv() const override;
    QString tableText() const override;
    bool hasChart() const override;

private:
    QWidget *createTable();
    chart::ChartWidget *createChart();

    const SoundsReport &m_report;
    QTableWidget *m_table = nullptr;
};

} // namespace textprobe
