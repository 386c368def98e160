/*
 * Turns the report window's chart and profile into files, a clipboard image or a print preview.
 * The save commands first settle the final name and format, then ask about replacing files, and
 * only then write. Chart pictures are taken from the report window, while the page and the rich
 * text are built in memory from its profile. HTML saving and printing share one routine that
 * writes the picture before the page, and a Word document starts as the same RTF bytes that an RTF
 * report saves directly. The two dialog states live as long as the object, so a chosen name
 * carries over to the next save.
 */
#include "reportexports.h"

#include "chartwidget.h"
#include "exportname.h"
#include "htmlreport.h"
#include "officebridge.h"
#include "officeconvert.h"
#include "pagepreview.h"
#include "prompts.h"
#include "reportwindow.h"
#include "savefiles.h"
#include "wordreport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtDebug>

namespace sonprobe {
namespace {

const QString ReportError = QStringLiteral("Ошибка при создании отчета");

// The chart is laid out in pixels of a 96 dpi screen; on paper it is drawn
// with the dots of a 300 dpi printer.
const qreal ScreenDpi = 96.0;
const qreal PaperDpi = 300.0;
const qreal MetresPerInch = 0.0254;

// Makes a relative name absolute against the current directory; the HTML page needs this because
// it refers to its picture by full path.
QString nativePath(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

// The designed message, with the file and the reason under it; the reason
// also goes to the log.
void showReportError(QWidget *parent, const QString &caption, const QString &fileName,
                     const QString &error)
{
    qWarning("cannot write the report %s: %s", qPrintable(fileName), qPrintable(error));
    // Both values go in through a single arg call, so a file name that itself contains "%2" is not
    // filled in by the error text.
    prompts::error(
        parent, ReportError, caption,
        QStringLiteral("Не удалось записать файл \"%1\".\n%2").arg(nativePath(fileName), error));
}

} // namespace

// A recognised extension wins over the filter: "a.rtf" with filter 1 stays RTF. Otherwise filter 1
// or 2 sets the extension, and any other index keeps the name and means HTML.
ReportTarget reportTarget(const QString &typedName, int filterIndex)
{
    static const QList<QStringList> known{{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt")},
                                          {QStringLiteral("rtf")},
                                          {QStringLiteral("htm"), QStringLiteral("html")}};
    // Parallel to the groups in known: the index found there selects the format here, so both
    // lists must keep the same order.
    static const ReportFormat formats[] = {ReportFormat::Word, ReportFormat::Rtf, ReportFormat::Html};
    const int named = pluginkit::formatOfName(typedName, known);
    if (named >= 0)
        return {typedName, formats[named]};
    if (filterIndex == 1)
        return {pluginkit::replaceExtension(typedName, QStringLiteral(".doc")), ReportFormat::Word};
    if (filterIndex == 2)
        return {pluginkit::replaceExtension(typedName, QStringLiteral(".htm")), ReportFormat::Html};
    return {typedName, ReportFormat::Html};
}

// The report window is the QObject parent, so it owns this object. Filter order matters: saveChart
// and reportTarget interpret the dialog's 1-based filter index by position.
ReportExports::ReportExports(TfmReport *report) : QObject(report), m_report(report)
{
    m_chartDialog.filters = {QStringLiteral("Точечные рисунки (*.bmp)"), QStringLiteral("Рисунки PNG (*.png)"),
                             QStringLiteral("Рисунки SVG (*.svg)")};
    m_reportDialog.filters = {QStringLiteral("Файлы Microsoft Word (*.doc)"),
                              QStringLiteral("Файлы HTML (*.htm)"), QStringLiteral("Все файлы (*)")};
}

void ReportExports::saveChart()
{
    if (!pluginkit::runSaveDialog(m_report, m_chartDialog))
        return;
    static const QList<QStringList> formats{
        {QStringLiteral("bmp")}, {QStringLiteral("png")}, {QStringLiteral("svg")}};
    // Turns the 1-based filter index into a 0-based one, and the clamp keeps it inside the three
    // formats: 0 gives 0, 2 gives 1, 7 gives 2.
    const int filter = std::clamp(m_chartDialog.filterIndex, 1, 3) - 1;
    QString name = m_chartDialog.fileName;
    // With the PNG filter "chart" becomes "chart.png", but "chart.v2" already has a suffix and
    // stays as typed; its format then comes from the filter.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + formats[filter].constFirst();
    m_chartDialog.fileName = name;
    if (!pluginkit::mayReplace(m_report, name))
        return;
    const int named = pluginkit::formatOfName(name, formats);
    const int format = named >= 0 ? named : filter;
    QString error;
    bool ok = false;
    if (format == 0) {
        ok = m_report->CopyChartToFile(name, &error);
    } else if (format == 1) {
        m_report->showChartPage();
        ok = writePicture(m_report->chartPicture(), name, "PNG", &error);
    } else {
        m_report->showChartPage();
        ok = writeSvg(name, &error);
    }
    if (!ok)
        pluginkit::showWriteError(m_report, name, error);
}

void ReportExports::saveReport()
{
    office::warmUp(); // a Word report is the dialog's first choice
    if (!pluginkit::runSaveDialog(m_report, m_reportDialog))
        return;
    const ReportTarget target = reportTarget(m_reportDialog.fileName, m_reportDialog.filterIndex);
    m_reportDialog.fileName = target.fileName;
    // An HTML report with chart points writes two files, so the replace question covers the
    // picture as well, before either is touched.
    QStringList written{target.fileName};
    if (target.format == ReportFormat::Html)
        written << pictureOf(target.fileName);
    if (!pluginkit::mayReplace(m_report, written))
        return;
    if (target.format == ReportFormat::Html)
        writeHtmlReport(target.fileName);
    else
        writeWordReport(target.fileName, target.format);
}

bool ReportExports::writePicture(const QImage &image, const QString &fileName, const char *format,
                                 QString *error)
{
    if (fileName.isEmpty()) {
        QApplication::clipboard()->setImage(image);
        return true;
    }
    // RGB888 has 24 bits per pixel and no alpha channel, for PNG files as well as BMP; the
    // clipboard branch above passes the image on unconverted.
    return pluginkit::saveImage(fileName, image.convertToFormat(QImage::Format_RGB888), format,
                                error);
}

bool ReportExports::writeSvg(const QString &fileName, QString *error)
{
    return pluginkit::saveBytes(fileName, m_report->chart()->toSvg(Qt::white), error);
}

QImage ReportExports::paperChart() const
{
    // The factor is 300 / 96 = 3.125, so a chart 800 pixels wide on the screen gets 2500.
    QImage image = m_report->chartPicture(PaperDpi / ScreenDpi);
    // 300 / 0.0254 rounds to 11811 dots per metre. At that density 2500 pixels measure about 8.33
    // inches, the same as 800 pixels at 96 dpi.
    const int dotsPerMetre = qRound(PaperDpi / MetresPerInch);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

QString ReportExports::pictureOf(const QString &fileName) const
{
    return m_report->pointCount() > 0 ? pluginkit::pictureBeside(fileName, QStringLiteral(".bmp"))
                                      : QString();
}

bool ReportExports::writeHtmlFiles(const QString &fileName, QString *error,
                                   ChartResolution resolution)
{
    // An empty name means a chart without points: no picture is written and the page gets no
    // image. If writing the picture fails, the function returns before the page is written.
    const QString picture = pictureOf(fileName);
    if (!picture.isEmpty()) {
        if (resolution == ChartResolution::Paper) {
            m_report->showChartPage();
            if (!writePicture(paperChart(), picture, "BMP", error))
                return false;
        } else if (!m_report->CopyChartToFile(picture, error)) {
            return false;
        }
    }
    // The page names its picture by its full path, as it was built.
    const QString source = picture.isEmpty() ? QString() : nativePath(picture);
    return pluginkit::saveBytes(fileName, htmlReport(m_report->profile(), source), error);
}

bool ReportExports::writeHtmlReport(const QString &fileName)
{
    QString error;
    if (writeHtmlFiles(fileName, &error))
        return true;
    showReportError(m_report, QStringLiteral("Внимание!"), fileName, error);
    return false;
}

bool ReportExports::writeWordReport(const QString &fileName, ReportFormat format)
{
    QImage picture;
    QSize size;
    // Without points the picture and size stay null, and the rich text is built from the profile
    // with those null values.
    if (m_report->pointCount() > 0) {
        size = m_report->chartSize();
        // Laid out as on the screen, with twice the pixels, so the picture
        // keeps the chart's proportions and stays sharp on paper.
        picture = m_report->chartPicture(2.0);
    }
    const QByteArray rtf = wordReportRtf(m_report->profile(), picture, size);
    QString error;
    if (format == ReportFormat::Rtf) {
        if (pluginkit::saveBytes(fileName, rtf, &error))
            return true;
        showReportError(m_report, QStringLiteral("Ошибка!"), fileName, error);
        return false;
    }
    // The folder and the RTF in it are removed when this object goes out of scope, so it must live
    // until writeThroughOffice has returned.
    QTemporaryDir folder;
    const QString rtfPath = folder.filePath(QStringLiteral("report.rtf"));
    if (!folder.isValid() || !pluginkit::saveBytes(rtfPath, rtf, &error)) {
        qWarning("cannot write the report's rich text: %s", qPrintable(error));
        prompts::error(m_report, ReportError, QStringLiteral("Ошибка!"));
        return false;
    }
    // No message is added here, because writeThroughOffice reports its own failures; false can
    // also mean that the user cancelled.
    return writeThroughOffice(m_report, rtfPath, fileName);
}

void ReportExports::print()
{
    QString problem;
    // tmprpt.htm with tmprpt.bmp beside it, the chart drawn for paper.
    const auto writePage = [this](const QString &page, QString *error) {
        return writeHtmlFiles(page, error, ChartResolution::Paper);
    };
    switch (pluginkit::previewPage(QStringLiteral("tmprpt.htm"), writePage, &problem)) {
    case pluginkit::Preview::Shown:
        break;
    case pluginkit::Preview::PageFailed:
        qWarning("cannot write the report to print: %s", qPrintable(problem));
        prompts::error(m_report, ReportError, QStringLiteral("Внимание!"));
        break;
    case pluginkit::Preview::LibraryMissing:
        // Without the preview library nothing is shown and nothing said.
        qWarning("no print preview: %s", qPrintable(problem));
        break;
    }
}

} // namespace sonprobe
