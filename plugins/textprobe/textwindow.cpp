/*
 * Implements a dialog base that derived windows fill through section, csv, tableText and hasChart.
 * A derived class constructs the base and then calls finish, which stores the chart, lays out the
 * window and connects the buttons. Both saves run alike: the dialog state yields a name and a
 * filter, a missing extension is added, replacing is confirmed, and a write method produces the
 * file. formatFor turns name and filter into a format for all of them, so the question asked and
 * the file written agree. Printing builds the same HTML page but hands it to the preview library.
 */
#include "textwindow.h"

#include "chartwidget.h"
#include "exportname.h"
#include "htmlreport.h"
#include "icons.h"
#include "libraries.h"
#include "pagepreview.h"
#include "prompts.h"
#include "savefiles.h"
#include "textreports.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace textprobe {
namespace {

using sonprobe::Picture;

// The formats of the two save dialogs, filter by filter.
const QList<QStringList> ChartFormats{{QStringLiteral("png")}, {QStringLiteral("svg")}, {QStringLiteral("bmp")}};
// A list's position is the number formatFor returns, here 0 for HTML and 1 for CSV. The order must
// match the dialog filters set in the constructor and the numbers the write methods test. The
// first extension of a list is the one added to a bare name.
const QList<QStringList> ReportFormats{{QStringLiteral("htm"), QStringLiteral("html")}, {QStringLiteral("csv")}};

// The format the name's extension names, else the filter's (from 1).
int formatFor(const QString &fileName, int filterIndex, const QList<QStringList> &formats)
{
    const int named = pluginkit::formatOfName(fileName, formats);
    // The filter counts only when the extension names no format: "a" with filter 2 of 3 gives 1.
    // Clamping turns a filter of 0 into the first format instead of an index of -1.
    return named >= 0 ? named : std::clamp(filterIndex, 1, int(formats.size())) - 1;
}

QPushButton *button(const QString &text, Picture picture, const QString &hint, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(sonprobe::icon(picture), text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press the
    // focused one; this leaves Enter to OK.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The buttons are not built here because their state depends on hasChart, which is pure virtual
// and cannot be called from this constructor.
TextWindow::TextWindow(const QString &title, const char *objectName, const QString &helpSection, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(objectName));
    setProperty("helpSection", helpSection);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    m_chartDialog.filters = {QStringLiteral("Рисунки PNG (*.png)"), QStringLiteral("Рисунки SVG (*.svg)"),
                             QStringLiteral("Точечные рисунки (*.bmp)")};
    m_reportDialog.filters = {QStringLiteral("Файлы HTML (*.htm)"), QStringLiteral("Таблицы CSV (*.csv)")};
}

// Call once, after whatever hasChart looks at is in place. The layout makes the window the parent
// of `content`; `chart` is only remembered, not added to the layout, so it has to sit inside
// `content` to be seen.
void TextWindow::finish(QWidget *content, chart::ChartWidget *chart)
{
    m_chart = chart;
    m_saveChart = button(QStringLiteral("График..."), Picture::SaveChart, QStringLiteral("Сохранить график (PNG, SVG)"),
                         "btSaveChart", this);
    QPushButton *report = button(QStringLiteral("Отчет..."), Picture::SaveReport,
                                 QStringLiteral("Сохранить отчет (HTML, CSV)"), "btSaveReport", this);
    QPushButton *print =
        button(QStringLiteral("Печать..."), Picture::Print, QStringLiteral("Распечатать отчет"), "btPagepeek", this);
    QPushButton *copy = button(QStringLiteral("Копировать"), Picture::Copy,
                               QStringLiteral("Копировать таблицу (Ctrl+C)"), "btCopyTable", this);
    auto *ok = new QPushButton(sonprobe::icon(Picture::Ok), QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setMinimumWidth(75);
    ok->setDefault(true);
    m_saveChart->setEnabled(hasChart());
    connect(m_saveChart, &QPushButton::clicked, this, &TextWindow::saveChartClicked);
    connect(report, &QPushButton::clicked, this, &TextWindow::saveReportClicked);
    connect(print, &QPushButton::clicked, this, &TextWindow::printClicked);
    connect(copy, &QPushButton::clicked, this, &TextWindow::copyClicked);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *shortcut = new QShortcut(QKeySequence::Copy, this);
    connect(shortcut, &QShortcut::activated, this, &TextWindow::copyClicked);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_saveChart, report, print, copy})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(content, 1);
    layout->addLayout(buttons);
    resize(900, 650);
}

QImage TextWindow::chartImage() const
{
    // Each side grows on its own: a chart of 900 by 300 is drawn at 900 by 480. m_chart is used
    // without a check, so finish must have stored a chart before.
    const QSize size = m_chart->size().expandedTo(QSize(640, 480));
    // A copy of the style, so the white background does not reach the chart on screen. The picture
    // is drawn anew from the data, not grabbed from the widget.
    chart::Style style = m_chart->style();
    style.background = Qt::white;
    return chart::renderImage(m_chart->data(), style, size).convertToFormat(QImage::Format_RGB888);
}

QByteArray TextWindow::chartSvg() const
{
    chart::Style style = m_chart->style();
    style.background = Qt::white;
    return chart::renderSvg(m_chart->data(), style, m_chart->size().expandedTo(QSize(640, 480)));
}

// Callers make sure there is a chart first, as saveChartClicked does. Format 0, PNG, is handled by
// the default branch.
bool TextWindow::writeChart(const QString &fileName, QString *error, int filterIndex) const
{
    switch (formatFor(fileName, filterIndex, ChartFormats)) {
    case 1:
        return pluginkit::saveBytes(fileName, chartSvg(), error);
    case 2:
        return pluginkit::saveImage(fileName, chartImage(), "BMP", error);
    default:
        return pluginkit::saveImage(fileName, chartImage(), "PNG", error);
    }
}

// saveReportClicked asks about replacing this file and writeReport writes it, so both take the
// path from here.
QString TextWindow::pictureOf(const QString &fileName, int filterIndex) const
{
    if (!hasChart() || formatFor(fileName, filterIndex, ReportFormats) == 1)
        return QString(); // no chart, or a CSV table
    return pluginkit::pictureBeside(fileName, QStringLiteral(".png"));
}

bool TextWindow::writeReport(const QString &fileName, QString *error, int filterIndex) const
{
    if (formatFor(fileName, filterIndex, ReportFormats) == 1)
        return pluginkit::saveBytes(fileName, csv(), error);
    QString picture = pictureOf(fileName, filterIndex);
    if (!picture.isEmpty()) {
        // The picture is written before the page: if it fails, no page is left pointing at a
        // missing image.
        if (!pluginkit::saveImage(picture, chartImage(), "PNG", error))
            return false;
        // The page names its picture beside it, so the two move together.
        picture = pluginkit::pictureReference(fileName, picture);
    }
    return pluginkit::saveBytes(fileName, htmlPage(section(picture)), error);
}

TextWindow::Preview TextWindow::preview(QString *problem) const
{
    return pluginkit::previewPage(
        QStringLiteral("tmprpt.htm"),
        [this](const QString &page, QString *error) {
            QString picture;
            // A chart that cannot be written leaves the page without it. On
            // paper it is a drawing, as sharp as the printer prints.
            if (hasChart()) {
                // The drawing goes into the page's own directory, where the reference made from
                // both paths can find it.
                picture = QFileInfo(page).dir().filePath(QStringLiteral("tmprpt.svg"));
                if (pluginkit::saveBytes(picture, chartSvg(), error))
                    picture = pluginkit::pictureReference(page, picture);
                else
                    picture.clear();
            }
            return pluginkit::saveBytes(page, htmlPage(section(picture)), error);
        },
        problem);
}

void TextWindow::saveChartClicked()
{
    // The button is disabled without a chart, but the slot is public and can be called directly,
    // so it checks again.
    if (!hasChart() || !pluginkit::runSaveDialog(this, m_chartDialog))
        return;
    const int filter = m_chartDialog.filterIndex;
    QString name = m_chartDialog.fileName;
    // The extension is added before the question about replacing, so the question concerns the
    // file really written: "a" with filter 2 becomes "a.svg". A name that already has some other
    // suffix is left as it is, and the filter decides its format.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + ChartFormats[formatFor(name, filter, ChartFormats)].constFirst();
    m_chartDialog.fileName = name;
    QString error;
    if (pluginkit::mayReplace(this, name) && !writeChart(name, &error, filter))
        pluginkit::showWriteError(this, name, error);
}

void TextWindow::saveReportClicked()
{
    if (!pluginkit::runSaveDialog(this, m_reportDialog))
        return;
    const int filter = m_reportDialog.filterIndex;
    QString name = m_reportDialog.fileName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + ReportFormats[formatFor(name, filter, ReportFormats)].constFirst();
    m_reportDialog.fileName = name;
    QString error;
    // An HTML report can write two files, so both names are put to the user before either is
    // touched; the second is empty for CSV or without a chart. Declining ends the slot without an
    // error message.
    if (pluginkit::mayReplace(this, {name, pictureOf(name, filter)}) &&
        !writeReport(name, &error, filter))
        pluginkit::showWriteError(this, name, error);
}

void TextWindow::printClicked()
{
    QString problem;
    switch (preview(&problem)) {
    case Preview::Shown:
        break;
    case Preview::PageFailed:
        // The detailed reason goes to the log, while the user sees a general message.
        qWarning("cannot write the page to print: %s", qPrintable(problem));
        prompts::error(this, QStringLiteral("Ошибка при создании отчета"));
        break;
    case Preview::LibraryMissing:
        pluginkit::showLoadError(this, QStringLiteral("pagepeek"), problem);
        break;
    }
}

void TextWindow::copyClicked()
{
    QApplication::clipboard()->setText(tableText());
}

// Esc and the close box close the window as OK does.
void TextWindow::reject()
{
    // The dialog's result is therefore Accepted whichever way it is closed.
    accept();
}

} // namespace textprobe
