/*
 * Lays out a finished profile report once, in the constructor, and afterwards only reads it. There
 * are three layouts: a note when no sounds were counted, a note when the profile has no values,
 * and otherwise the leading text above a splitter with the profile and its carrier words. The
 * export methods format the same report rather than reading the widgets back.
 */
#include "profilewindow.h"

#include "chartwidget.h"
#include "reporttable.h"
#include "textreports.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace textprobe {
namespace {

QLabel *bigNote(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    QFont big = label->font();
    big.setPointSize(big.pointSize() * 2);
    label->setFont(big);
    return label;
}

} // namespace

TextProfileWindow::TextProfileWindow(const ProfileReport &report, QWidget *parent)
    : TextWindow(QStringLiteral("Фоносемантика текста"), "fmTextProfile",
                 QStringLiteral("text-profile"), parent),
      m_report(report)
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // The label interprets its text as HTML, so the caption is escaped to keep characters such as
    // "<" or "&" literal.
    auto *totals = new QLabel(QStringLiteral("<b>%1</b>&nbsp;&nbsp;&nbsp;Звуков учтено: <b>%2</b>")
                                  .arg(report.source.caption().toHtmlEscaped())
                                  .arg(report.letters),
                              content);
    totals->setObjectName(QStringLiteral("lbTotals"));
    layout->addWidget(totals);
    // Created in every case because finish() is handed a chart even when none is to be seen. The
    // branches that put it in no layout hide it.
    chart::ChartWidget *chart = createChart();
    if (report.letters == 0) {
        layout->addWidget(bigNote(QStringLiteral("В тексте нет звуков"), "NoSoundsLabel", content),
                          1);
        chart->hide();
    } else if (!report.hasValues()) {
        layout->addWidget(bigNote(leadingText(report), "NoLeadingLabel", content), 1);
        chart->hide();
    } else {
        auto *leading = new QLabel(leadingText(report), content);
        leading->setObjectName(QStringLiteral("lbLeading"));
        leading->setWordWrap(true);
        // Without this the label would guess the format, and text resembling markup could be
        // rendered as such.
        leading->setTextFormat(Qt::PlainText);
        layout->addWidget(leading);
        auto *split = new QSplitter(Qt::Vertical, content);
        split->addWidget(createProfile(chart));
        split->addWidget(createCarriers());
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        layout->addWidget(split, 1);
    }
    finish(content, chart);
}

chart::ChartWidget *TextProfileWindow::createChart()
{
    auto *chart = new chart::ChartWidget(this);
    chart->setObjectName(QStringLiteral("Chart1"));
    chart->setMinimumSize(400, 250);
    chart->setFormat(sonprobe::shortValue);
    chart->setData(sonprobe::chartData(m_report.profile));
    return chart;
}

// With no significant scale the note takes the chart's place at the same stretch of 3, and the
// table stays beside it. The chart then remains a hidden child of the window; otherwise adding it
// to the row makes it a child of this panel.
QWidget *TextProfileWindow::createProfile(chart::ChartWidget *chart)
{
    auto *profile = new QWidget(this);
    auto *row = new QHBoxLayout(profile);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_report.profile.significantCount() == 0) {
        chart->hide();
        row->addWidget(bigNote(QStringLiteral("Нет значимых признаков!"), "NoValuesLabel", profile),
                       3);
    } else {
        row->addWidget(chart, 3);
    }
    auto *scroll = new QScrollArea(profile);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    // The table is created without a parent because the scroll area takes ownership of it.
    scroll->setWidget(new sonprobe::ReportTable(m_report.profile));
    scroll->setMinimumWidth(260);
    row->addWidget(scroll, 2);
    return profile;
}

// Builds a two-level tree: a top item for each significant pole and its words as children. Passing
// the parent to an item's constructor both inserts it and hands over ownership, so nothing is
// deleted here.
QWidget *TextProfileWindow::createCarriers()
{
    auto *box = new QGroupBox(QStringLiteral("Слова-носители значимых признаков"), this);
    m_carriers = new QTreeWidget(box);
    m_carriers->setObjectName(QStringLiteral("CarrierTree"));
    m_carriers->setHeaderLabels({QStringLiteral("Признак / слово"), QStringLiteral("Значение"),
                                 QStringLiteral("Встречается")});
    m_carriers->setRootIsDecorated(true);
    for (const CarrierGroup &g : m_report.carriers) {
        auto *pole =
            new QTreeWidgetItem(m_carriers, {g.pole, sonprobe::formatValue(g.value), QString()});
        QFont bold = pole->font(0);
        bold.setBold(true);
        // Only the first two columns are styled, since a pole has no occurrence count and its
        // third column is empty.
        for (int c = 0; c < 2; ++c) {
            pole->setFont(c, bold);
            pole->setForeground(c, Qt::red);
        }
        for (const CarrierWord &w : g.words)
            new QTreeWidgetItem(
                pole, {w.word, sonprobe::formatValue(w.value), QString::number(w.occurrences)});
        // A placeholder child tells the reader that the pole was considered and no word was found
        // for it.
        if (g.words.isEmpty())
            new QTreeWidgetItem(pole, {QStringLiteral("нет слов с этим признаком")});
    }
    // Expanding affects only items that already exist, so it comes after the tree is filled.
    m_carriers->expandAll();
    m_carriers->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A tree's header stretches its last column by default. Turning that off leaves the spare
    // width to the first column, where the words are.
    m_carriers->header()->setStretchLastSection(false);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    // The note goes above the tree, which is still added and shows just its headers.
    if (m_report.carriers.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("В тексте нет значимых признаков."), box));
    layout->addWidget(m_carriers);
    return box;
}

// Must stay in step with the branches that hide the chart: the constructor does so for a report
// without values, createProfile() for one without significant scales.
bool TextProfileWindow::hasChart() const
{
    return m_report.hasValues() && m_report.profile.significantCount() > 0;
}

QStringList TextProfileWindow::section(const QString &picturePath) const
{
    return profileSection(m_report, picturePath);
}

QByteArray TextProfileWindow::csv() const
{
    return profileCsv(m_report);
}

// Takes the profile alone, so the carrier words are not in this text, whereas section() and csv()
// pass on the whole report.
QString TextProfileWindow::tableText() const
{
    return sonprobe::tableText(m_report.profile);
}

} // namespace textprobe
