/*
 * Builds the modal report window for one word: a chart page, a table page and a row of buttons.
 * The constructor lays out empty pages and does not fill them; FillChart and BuildTable put the
 * profile's values in. The window refers to the caller's profile, so the table, the legend, the
 * chart and the copied text come from the same entries. The save and print buttons hand their work
 * to the ReportExports object, and CopyChartToFile renders the picture here before passing it on
 * for writing.
 */
#include "reportwindow.h"

#include "chartwidget.h"
#include "dialogsize.h"
#include "icons.h"
#include "reportexports.h"
#include "reporttable.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace sonprobe {
namespace {

// Converts a height in pixels to points at 96 pixels per inch, so 11 pixels become 11 * 72 / 96 =
// 8.25 points. The fractional setter keeps the quarter point that an integer size would drop.
QFont timesFont(qreal pixels, bool bold = false)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(pixels * 72.0 / 96.0);
    font.setBold(bold);
    return font;
}

// The designed sizes of the window, its pages and its chart. The chart page
// holds the tool bar, the hint under it and, from 48 pixels down, the chart,
// so the chart is the page's width by its height less 48.
constexpr QSize WindowSize(561, 382);
constexpr QSize PagesSize(561, 345);
constexpr QSize PageSize(553, 316);
constexpr int ToolBarHeight = 29;
constexpr int ChartTop = 48;
constexpr QSize ChartSize(PageSize.width(), PageSize.height() - ChartTop);

// A tab of the page control: `page` at its designed size in the middle of
// the room the tab widget gives, on the page's own colour, so the rim the
// style leaves around it shows no seam.
QWidget *designedTab(QWidget *page)
{
    page->setFixedSize(PageSize);
    auto *tab = new QWidget;
    // Palette and fill flag are copied once, here, so `page` must have its colours before it is
    // passed in; createGraphPage sets them before it returns. The layout below makes `tab` the
    // parent of the page.
    tab->setPalette(page->palette());
    tab->setAutoFillBackground(page->autoFillBackground());
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page, 0, Qt::AlignCenter);
    return tab;
}

QPushButton *pictureButton(const char *name, Picture picture, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon(picture));
    button->setToolTip(hint);
    button->setMinimumSize(41, 25);
    // Without auto-default a focused picture button does not take Enter away from OK, the default
    // button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfmReport::TfmReport(const ReportProfile &profile, QWidget *parent)
    : QDialog(parent), m_profile(profile)
{
    setObjectName(QStringLiteral("fmReport"));
    setProperty("helpSection", QStringLiteral("word-report"));
    setWindowTitle(QStringLiteral("Фоносемантика слова"));
    setWindowIcon(icon(Picture::Item));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(timesFont(11));
    m_exports = new ReportExports(this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setMinimumSize(PagesSize);
    // The chart page must stay at index 0, which FillChart and showChartPage use. The caption
    // given here lasts until FillChart puts the marked word in its place.
    m_pages->addTab(designedTab(createGraphPage()), QStringLiteral("tbsGraph"));
    m_pages->addTab(designedTab(createTablePage()), QStringLiteral("Таблица"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pages);
    // Called after m_pages exists, because createButtons links the tab widget into the tab order.
    layout->addLayout(createButtons());
    // The designed size whatever the profile holds; only a style that needs
    // more room for the tabs or the buttons makes it larger.
    pluginkit::fixDesignedSize(this, WindowSize);
}

TfmReport::~TfmReport() = default;

QToolButton *TfmReport::addToolButton(QWidget *bar, const char *name, const QString &hint)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setMinimumWidth(57);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    return button;
}

QWidget *TfmReport::createGraphPage()
{
    m_graphPage = new QWidget;
    m_graphPage->setObjectName(QStringLiteral("tbsGraph"));

    auto *bar = new QToolBar(m_graphPage);
    bar->setObjectName(QStringLiteral("tbGraph"));
    bar->setFixedHeight(ToolBarHeight);
    bar->setIconSize(QSize(16, 16));
    QToolButton *line = addToolButton(bar, "tbLineSeries", QStringLiteral("График"));
    line->setIcon(icon(Picture::LineView));
    // Drawn as marked, whichever view is shown.
    line->setCheckable(true);
    line->setChecked(true);
    // A click on the checked button unchecks it, and this handler checks it again at once. The
    // nested toggled signal finds the button checked already, so the recursion ends there. clicked
    // is still emitted, so the click still switches the view.
    connect(line, &QToolButton::toggled, line, [line] { line->setChecked(true); });
    QToolButton *bars = addToolButton(bar, "tbBarSeries", QStringLiteral("Диаграмма"));
    bars->setIcon(icon(Picture::BarView));
    QToolButton *depth = addToolButton(bar, "tb3D", QStringLiteral("Обьемный график"));
    depth->setIcon(icon(Picture::Depth));
    bar->addWidget(line);
    bar->addSeparator();
    bar->addWidget(bars);
    bar->addSeparator();
    bar->addWidget(depth);
    connect(line, &QToolButton::clicked, this, &TfmReport::tbLineSeriesClick);
    connect(bars, &QToolButton::clicked, this, &TfmReport::tbBarSeriesClick);
    connect(depth, &QToolButton::clicked, this, &TfmReport::tb3DClick);

    auto *hint = new QLabel(
        QStringLiteral("Независимо от значения подсознание воспринимает это слово именно так:"), m_graphPage);
    hint->setObjectName(QStringLiteral("lbHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setFont(timesFont(13));
    QPalette green = hint->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    hint->setPalette(green);
    hint->setMinimumWidth(419);
    // 48 - 29 = 19 pixels, so the tool bar and the hint together end exactly where the chart
    // starts.
    hint->setFixedHeight(ChartTop - ToolBarHeight);

    m_chart = new chart::ChartWidget(m_graphPage);
    m_chart->setObjectName(QStringLiteral("Chart1"));
    m_chart->setFixedSize(ChartSize);
    m_chart->setFont(timesFont(11));
    m_chart->setFormat(shortValue);
    // The page and the chart on it in the one button-face colour, without a
    // seam under the hint, with or without a chart.
    const QColor face = palette().color(QPalette::Button);
    QPalette page = m_graphPage->palette();
    page.setColor(QPalette::Window, face);
    m_graphPage->setPalette(page);
    m_graphPage->setAutoFillBackground(true);
    m_chart->setBackground(face);

    m_noValues = new QLabel(QStringLiteral("Нет значимых признаков!"), m_graphPage);
    m_noValues->setObjectName(QStringLiteral("NoValuesLabel"));
    m_noValues->setAlignment(Qt::AlignCenter);
    m_noValues->setFont(timesFont(33));

    // Shows either the chart or the message in the same room. Both already have the page as their
    // parent, and the stack itself is adopted by addLayout below.
    m_chartStack = new QStackedLayout;
    m_chartStack->addWidget(m_chart);
    m_chartStack->addWidget(m_noValues);

    auto *layout = new QVBoxLayout(m_graphPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(hint);
    layout->addLayout(m_chartStack, 1);
    return m_graphPage;
}

QWidget *TfmReport::createTablePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tbsTable"));
    m_scrollBox = new QScrollArea(page);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_scrollBox->setWidgetResizable(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollBox);
    auto *copy = new QShortcut(QKeySequence::Copy, page);
    // Limits Ctrl+C to times when the focus is inside the table page; the copy button works from
    // both pages.
    copy->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QShortcut::activated, this, &TfmReport::copyTable);
    return page;
}

QLayout *TfmReport::createButtons()
{
    m_saveToFile = pictureButton("btSaveToFile", Picture::SaveChart, QStringLiteral("Сохранить график"), this);
    QPushButton *report = pictureButton("btSaveReport", Picture::SaveReport, QStringLiteral("Сохранить отчет"), this);
    QPushButton *print = pictureButton("btPagepeek", Picture::Print, QStringLiteral("Распечатать отчет"), this);
    QPushButton *copy =
        pictureButton("btCopyTable", Picture::Copy, QStringLiteral("Копировать таблицу (Ctrl+C)"), this);
    auto *ok = new QPushButton(icon(Picture::Ok), QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setMinimumSize(75, 25);
    ok->setDefault(true);
    connect(m_saveToFile, &QPushButton::clicked, this, &TfmReport::btSaveToFileClick);
    connect(report, &QPushButton::clicked, this, &TfmReport::btSaveReportClick);
    connect(print, &QPushButton::clicked, this, &TfmReport::btPagepeekClick);
    connect(copy, &QPushButton::clicked, this, &TfmReport::copyTable);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 7, 7, 5);
    row->setSpacing(7);
    for (QWidget *w : {static_cast<QWidget *>(m_saveToFile), static_cast<QWidget *>(report),
                       static_cast<QWidget *>(print), static_cast<QWidget *>(copy)})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(ok);
    // Tab runs from OK to the pages, then through the picture buttons from left to right. Each
    // call links one pair, so the calls follow the chain in this order.
    setTabOrder(ok, m_pages);
    setTabOrder(m_pages, m_saveToFile);
    setTabOrder(m_saveToFile, report);
    setTabOrder(report, print);
    setTabOrder(print, copy);
    return row;
}

void TfmReport::BuildTable()
{
    // setWidget takes ownership and deletes the table it held before, so a second call replaces
    // the rows instead of adding to them.
    auto *table = new ReportTable(m_profile);
    m_scrollBox->setWidget(table);
}

QString TfmReport::Chart1GetLegendText(int Index) const
{
    return legendText(m_profile, Index);
}

void TfmReport::FillChart()
{
    // Starts from the state for a profile with significant entries, so a repeated call also
    // recovers from an earlier empty chart.
    m_chartStack->setCurrentWidget(m_chart);
    m_saveToFile->setEnabled(true);
    const chart::Data data = chartData(m_profile);
    m_chart->setData(data);
    m_pages->setTabText(0, m_profile.markedWord());
    // Without a significant entry the message takes the chart's place and saving the chart is
    // switched off. The report, print and copy buttons stay enabled.
    if (data.points.isEmpty()) {
        m_chartStack->setCurrentWidget(m_noValues);
        m_saveToFile->setEnabled(false);
    }
    tbBarSeriesClick();
}

int TfmReport::pointCount() const
{
    return int(m_chart->data().points.size());
}

void TfmReport::showChartPage()
{
    m_pages->setCurrentIndex(0);
}

void TfmReport::tbLineSeriesClick()
{
    m_chart->setView(chart::View::Line);
}

void TfmReport::tbBarSeriesClick()
{
    m_chart->setView(chart::View::Bars);
}

void TfmReport::tb3DClick()
{
    // Flips the setting the chart holds now, so there is no second flag that could get out of step
    // with it.
    m_chart->setDepth(!m_chart->style().depth);
}

QSize TfmReport::chartSize() const
{
    // Taken from the constant and not from the widget, so it holds before the window has been
    // shown.
    return ChartSize;
}

QImage TfmReport::chartPicture(qreal scale) const
{
    // Works on a copy of the style, so the white background goes into the picture while the chart
    // on screen keeps the button-face colour. The depth setting comes along as the user last left
    // it.
    chart::Style style = m_chart->style();
    style.background = Qt::white;
    return chart::renderImage(m_chart->data(), style, chartSize(), scale);
}

bool TfmReport::CopyChartToFile(const QString &fileName, QString *error)
{
    // The page is brought forward before the write, so it is shown even when writing fails. The
    // picture does not depend on the visible page, as it is rendered afresh at scale 1.
    showChartPage();
    return m_exports->writePicture(chartPicture(), fileName, "BMP", error);
}

void TfmReport::btSaveToFileClick()
{
    m_exports->saveChart();
}

void TfmReport::btSaveReportClick()
{
    m_exports->saveReport();
}

void TfmReport::btPagepeekClick()
{
    m_exports->print();
}

void TfmReport::copyTable()
{
    // The text comes from the profile and not from the labels, so it does not need BuildTable to
    // have run.
    QApplication::clipboard()->setText(tableText(m_profile));
}

// Esc and the close box close the window as OK does.
void TfmReport::reject()
{
    // exec() therefore returns Accepted for Esc and the close box too, and a caller cannot tell
    // them from OK.
    accept();
}

} // namespace sonprobe
