/*
 * Shows a finished sound report as a sortable table beside a bar chart of the z values, or as a
 * single note when the text has no sounds. The constructor builds everything once, with table and
 * chart both reading the report's rows and taking their colours from one function. Text and file
 * exports go back to the report as well, so re-sorting the table on screen does not change them.
 */
#include "soundswindow.h"

#include "chartwidget.h"
#include "reportprofile.h"
#include "textreports.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace textprobe {

// These two colours serve the table, the chart and the legend alike, so a change here keeps all
// three in agreement.
const QColor AboveNorm(0xd0, 0x10, 0x10);
const QColor BelowNorm(0x10, 0x40, 0xc0);

namespace {

// Used for chart bars only; a table row within the norm keeps the default text colour.
const QColor Within(0xa0, 0xa0, 0xa0);

// Sorts by the number it carries, not by the text the locale writes.
class NumberItem : public QTableWidgetItem
{
public:
    // The key is kept in the user role, apart from the displayed text. Compared as text, "10"
    // would sort before "9"; compared by key, 9 comes first.
    NumberItem(const QString &text, double key) : QTableWidgetItem(text) { setData(Qt::UserRole, key); }
    // The table calls this when it sorts. It expects the other item to carry a key too, which
    // holds because createTable() fills every cell with this class.
    bool operator<(const QTableWidgetItem &other) const override
    {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// An invalid colour means the sound is within the norm. Callers must test for that before painting
// with it.
QColor colourOf(const SoundLine &line)
{
    return line.Stands > 0 ? AboveNorm : line.Stands < 0 ? BelowNorm : QColor();
}

QLabel *legendLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lbLegend"));
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<span style=\"color:%1\">&#9632; чаще нормы</span>&nbsp;&nbsp;&nbsp;"
                                  "<span style=\"color:%2\">&#9632; реже нормы</span>&nbsp;&nbsp;&nbsp;(|z| &gt; 1)")
                       .arg(AboveNorm.name(), BelowNorm.name()));
    return label;
}

} // namespace

TextSoundsWindow::TextSoundsWindow(const SoundsReport &report, QWidget *parent)
    : TextWindow(QStringLiteral("Звуковой состав текста"), "fmTextSounds", QStringLiteral("text-sounds"), parent),
      m_report(report)
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    const SoundMakeup &m = report.makeup;
    auto *totals = new QLabel(QStringLiteral("<b>%1</b>&nbsp;&nbsp;&nbsp;Звуков: <b>%2</b>&nbsp;&nbsp;&nbsp;"
                                             "Гласных букв: <b>%3</b>")
                                  .arg(report.source.caption().toHtmlEscaped())
                                  .arg(m.Sounds)
                                  .arg(m.Vowels),
                              content);
    totals->setObjectName(QStringLiteral("lbTotals"));
    layout->addWidget(totals);
    // Made before the check for sounds because finish() takes the chart in both cases. Without
    // sounds it is hidden and no table is created.
    chart::ChartWidget *chart = createChart();
    if (m.Sounds == 0) {
        auto *none = new QLabel(QStringLiteral("В тексте нет звуков"), content);
        none->setObjectName(QStringLiteral("NoSoundsLabel"));
        none->setAlignment(Qt::AlignCenter);
        QFont big = none->font();
        big.setPointSize(big.pointSize() * 2);
        none->setFont(big);
        layout->addWidget(none, 1);
        chart->hide();
    } else {
        auto *split = new QSplitter(Qt::Horizontal, content);
        split->addWidget(createTable());
        // The splitter becomes the chart's parent in place of the window, and the stretch factors
        // below share spare width 2 to 3 between table and chart.
        split->addWidget(chart);
        split->setStretchFactor(0, 2);
        split->setStretchFactor(1, 3);
        layout->addWidget(split, 1);
        layout->addWidget(legendLabel(content));
    }
    finish(content, chart);
}

QWidget *TextSoundsWindow::createTable()
{
    const QStringList headers{QStringLiteral("Звук"), QStringLiteral("Количество"), QStringLiteral("Частота"),
                              QStringLiteral("Норма"), QStringLiteral("z")};
    m_table = new QTableWidget(int(m_report.makeup.Rows.size()), int(headers.size()), this);
    m_table->setObjectName(QStringLiteral("SoundTable"));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    int r = 0;
    for (const SoundLine &s : m_report.makeup.Rows) {
        // The first column's key is the row number, not the letter, so sorting by sound brings
        // back the inventory's order instead of an alphabetical one.
        QList<QTableWidgetItem *> items{new NumberItem(codeText(s.Code), r),
                                        new NumberItem(localNumber(s.Count, 0), s.Count),
                                        new NumberItem(localNumber(s.Frequency, 5), s.Frequency),
                                        new NumberItem(localNumber(s.Norm, 3), s.Norm),
                                        new NumberItem(localNumber(s.Z, 4), s.Z)};
        for (int c = 0; c < items.size(); ++c) {
            items[c]->setTextAlignment(c == 0 ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            // Any nonzero value counts, so sounds above and below the norm both turn bold and
            // differ only in colour.
            if (s.Stands) {
                items[c]->setForeground(colourOf(s));
                QFont bold = items[c]->font();
                bold.setBold(true);
                items[c]->setFont(bold);
            }
            m_table->setItem(r, c, items[c]);
        }
        ++r;
    }
    // Sorting is enabled only once all cells are in. If it were on during filling, a row could
    // move as soon as its sort cell was set, and the remaining cells would land in a different
    // row.
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(0, Qt::AscendingOrder);
    m_table->resizeColumnsToContents();
    // Adds up the width at which no column is cut off: the vertical scroll bar, the frame on both
    // sides, then each column with 12 pixels of extra room. The row header is hidden and so is
    // left out.
    int width = m_table->verticalScrollBar()->sizeHint().width() + 2 * m_table->frameWidth();
    for (int c = 0; c < m_table->columnCount(); ++c) {
        m_table->setColumnWidth(c, m_table->columnWidth(c) + 12);
        width += m_table->columnWidth(c);
    }
    m_table->setMinimumWidth(width);
    // Turned on after measuring, so that the minimum width is based on the last column's content
    // and not on its stretched size.
    m_table->horizontalHeader()->setStretchLastSection(true);
    return m_table;
}

chart::ChartWidget *TextSoundsWindow::createChart()
{
    auto *chart = new chart::ChartWidget(this);
    chart->setObjectName(QStringLiteral("Chart1"));
    chart->setMinimumSize(360, 300);
    chart->setDepth(false);
    chart->setMarks(false);
    chart->setFormat(sonprobe::shortValue);
    chart::Data data;
    data.title = QStringLiteral("z: отклонение от нормы");
    data.origin = 0.0;
    // The same bounds as the "|z| > 1" in the legend; the two have to be changed together.
    data.thresholds = {-1.0, 1.0};
    // The first sound of the inventory on top.
    const auto &rows = m_report.makeup.Rows;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const QColor colour = colourOf(*it);
        // A sound within the norm has no colour of its own, so its bar falls back to grey.
        data.points.append({codeText(it->Code), it->Z, colour.isValid() ? colour : Within});
    }
    chart->setData(data);
    return chart;
}

// The same condition by which the constructor chooses between the note and the chart, so the
// answer matches what is on screen.
bool TextSoundsWindow::hasChart() const
{
    return m_report.makeup.Sounds > 0;
}

QStringList TextSoundsWindow::section(const QString &picturePath) const
{
    return soundsSection(m_report, picturePath);
}

QByteArray TextSoundsWindow::csv() const
{
    return soundsCsv(m_report);
}

// Gives one tab-separated line per sound under a heading line, each ended by a newline. The rows
// follow the inventory even if the user has sorted the table, and a text without sounds needs no
// table widget here. The decimals (0, 5, 3 and 4) repeat those in createTable(), so copied numbers
// match the ones displayed.
QString TextSoundsWindow::tableText() const
{
    QString text = QStringLiteral("Звук\tКоличество\tЧастота\tНорма\tz\n");
    for (const SoundLine &s : m_report.makeup.Rows)
        text += QStringList{codeText(s.Code), localNumber(s.Count, 0), localNumber(s.Frequency, 5),
                            localNumber(s.Norm, 3), localNumber(s.Z, 4)}
                    .join(QLatin1Char('\t')) +
                QLatin1Char('\n');
    return text;
}

} // namespace textprobe
