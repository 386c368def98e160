#include "reportexports.h"

#include "chartwidget.h"
#include "htmlreport.h"
#include "libload.h"
#include "libraries.h"
#include "officeconvert.h"
#include "pagepeek.h"
#include "prompts.h"
#include "reportwindow.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "wordreport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtDebug>

namespace sonprobe {
namespace {

const QString ReportError = QStringLiteral("Ошибка при создании отчета");

bool saveBytes(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QString nativePath(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

} // namespace

ReportTarget reportTarget(const QString &typedName, int filterIndex)
{
    if (filterIndex == 1)
        return {replaceExtension(typedName, QStringLiteral(".doc")), ReportFormat::Word};
    if (filterIndex == 2)
        return {replaceExtension(typedName, QStringLiteral(".htm")), ReportFormat::Html};
    const QString suffix = QFileInfo(typedName).suffix().toLower();
    if (suffix == QLatin1String("doc") || suffix == QLatin1String("docx") || suffix == QLatin1String("odt"))
        return {typedName, ReportFormat::Word};
    if (suffix == QLatin1String("rtf"))
        return {typedName, ReportFormat::Rtf};
    return {typedName, ReportFormat::Html};
}

ReportExports::ReportExports(TfmReport *report) : QObject(report), m_report(report)
{
    m_chartDialog.filters = {QStringLiteral("Точечные рисунки (*.bmp)"), QStringLiteral("Рисунки PNG (*.png)"),
                             QStringLiteral("Рисунки SVG (*.svg)")};
    m_reportDialog.filters = {QStringLiteral("Файлы Microsoft Word (*.doc)"),
                              QStringLiteral("Файлы HTML (*.htm)"), QStringLiteral("Все файлы (*)")};
}

bool ReportExports::mayReplace(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    return prompts::question(m_report, QStringLiteral("Подтвердить"), QStringLiteral("Такой файл существует. Заменить?"),
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void ReportExports::saveChart()
{
    if (!pluginkit::runSaveDialog(m_report, m_chartDialog))
        return;
    static const char *const extensions[] = {"bmp", "png", "svg"};
    const int filter = std::clamp(m_chartDialog.filterIndex, 1, 3);
    QString name = m_chartDialog.fileName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + QLatin1String(extensions[filter - 1]);
    m_chartDialog.fileName = name;
    if (!mayReplace(name))
        return;
    QString error;
    bool ok = false;
    if (filter == 1) {
        ok = m_report->CopyChartToFile(name, &error);
    } else if (filter == 2) {
        m_report->showChartPage();
        ok = writePicture(m_report->chart()->toImage(Qt::white), name, "PNG", &error);
    } else {
        m_report->showChartPage();
        ok = writeSvg(name, &error);
    }
    if (!ok) {
        qWarning("cannot write %s: %s", qPrintable(name), qPrintable(error));
        prompts::error(m_report, QStringLiteral("Не удалось записать файл \"%1\":\n%2").arg(nativePath(name), error));
    }
}

void ReportExports::saveReport()
{
    if (!pluginkit::runSaveDialog(m_report, m_reportDialog))
        return;
    const ReportTarget target = reportTarget(m_reportDialog.fileName, m_reportDialog.filterIndex);
    m_reportDialog.fileName = target.fileName;
    if (!mayReplace(target.fileName))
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
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && image.convertToFormat(QImage::Format_RGB888).save(&file, format) &&
        file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool ReportExports::writeSvg(const QString &fileName, QString *error)
{
    return saveBytes(fileName, m_report->chart()->toSvg(Qt::white), error);
}

bool ReportExports::writeHtmlReport(const QString &fileName)
{
    QString picture, error;
    bool ok = true;
    if (m_report->pointCount() > 0) {
        picture = replaceExtension(fileName, QStringLiteral(".bmp"));
        // A report saved as NAME.bmp keeps its picture apart.
        if (QFileInfo(picture).absoluteFilePath() == QFileInfo(fileName).absoluteFilePath())
            picture += QStringLiteral(".bmp");
        ok = m_report->CopyChartToFile(picture, &error);
    }
    if (ok)
        ok = saveBytes(fileName, htmlReport(m_report->profile(), picture.isEmpty() ? QString() : nativePath(picture)),
                       &error);
    if (!ok) {
        qWarning("cannot write the report %s: %s", qPrintable(fileName), qPrintable(error));
        prompts::error(m_report, ReportError, QStringLiteral("Внимание!"));
    }
    return ok;
}

bool ReportExports::writeWordReport(const QString &fileName, ReportFormat format)
{
    QImage picture;
    QSize size;
    if (m_report->pointCount() > 0) {
        size = m_report->chart()->size().expandedTo(m_report->chart()->minimumSize());
        chart::Style style = m_report->chart()->style();
        style.background = Qt::white;
        // Twice the pixels, so the picture stays sharp on paper.
        picture = chart::renderImage(m_report->chart()->data(), style, size * 2);
    }
    const QByteArray rtf = wordReportRtf(m_report->profile(), picture, size);
    QString error;
    if (format == ReportFormat::Rtf) {
        if (saveBytes(fileName, rtf, &error))
            return true;
        qWarning("cannot write the report %s: %s", qPrintable(fileName), qPrintable(error));
        prompts::error(m_report, ReportError, QStringLiteral("Ошибка!"));
        return false;
    }
    QTemporaryDir folder;
    const QString rtfPath = folder.filePath(QStringLiteral("report.rtf"));
    if (!folder.isValid() || !saveBytes(rtfPath, rtf, &error)) {
        qWarning("cannot write the report's rich text: %s", qPrintable(error));
        prompts::error(m_report, ReportError, QStringLiteral("Ошибка!"));
        return false;
    }
    if (convertRtfToWord(rtfPath, fileName, &error))
        return true;
    prompts::error(m_report, error);
    return false;
}

QString ReportExports::printFolder() const
{
    QString folder = SettingsStore::GetStringValue(settingskeys::DefSavePath);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QString::fromStdString(libload::programFolder());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void ReportExports::print()
{
    const QString report = printFolder() + QStringLiteral("tmprpt.htm");
    if (writeHtmlReport(report)) {
        const QString name = pluginkit::bareName(QStringLiteral("pagepeek"));
        libload::Library library(name.toStdString());
        if (auto preview = library.resolve<TCreatePreview>("CreatePreview"))
            preview(report.toUtf8().constData());
        else
            qWarning("no print preview: %s", library.loaded() ? "CreatePreview missing" : library.error().c_str());
    }
    QFile::remove(report);
    QFile::remove(replaceExtension(report, QStringLiteral(".bmp")));
}

} // namespace sonprobe
