// The HTML report of ДОМ as others open it: saved, moved with its picture to
// another folder, and opened there by LibreOffice (converted to PDF), which
// must find the picture and read the Cyrillic letters. Needs LibreOffice.
#include "domreport.h"
#include "normfreqlink.h"
#include "reportexports.h"
#include "reportprofile.h"
#include "reportwindow.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace sonprobe;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class HtmlReportOfficeTest : public QObject
{
    Q_OBJECT

private slots:
    void movedReportOpensWithItsPicture()
    {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!office.isEmpty(), "LibreOffice is needed");
        NormFreqLink link;
        QVERIFY2(link.ok(), link.error().c_str());
        const ReportProfile profile = domReportProfile();
        TfmReport report(profile);
        report.BuildTable();
        report.FillChart();
        report.show();

        QTemporaryDir dir;
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("HTMLREPORT_KEEP"));
        const QString saved = dir.filePath(QStringLiteral("сохранено/ДОМ.htm"));
        QVERIFY(QDir().mkpath(QFileInfo(saved).path()));
        QVERIFY(report.exports()->writeHtmlReport(saved));
        // Moved together, as one mails or copies them; the old folder goes.
        const QString moved = dir.filePath(QStringLiteral("в другом месте"));
        QVERIFY(QDir().rename(QFileInfo(saved).path(), moved));

        const QString profileDir = dir.filePath(QStringLiteral("office-profile"));
        const QString pdfDir = dir.filePath(QStringLiteral("pdf"));
        run(office, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
                     // Opened in the word processor, as a page to print; the web
                     // view's own PDF export leaves the first line out of any page.
                     QStringLiteral("--headless"), QStringLiteral("--infilter=HTML (StarWriter)"),
                     QStringLiteral("--convert-to"), QStringLiteral("pdf:writer_pdf_Export"),
                     QStringLiteral("--outdir"), pdfDir, moved + QStringLiteral("/ДОМ.htm")});
        const QString pdf = pdfDir + QStringLiteral("/ДОМ.pdf");
        QVERIFY2(QFileInfo::exists(pdf), "the office converted nothing");
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                               QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Фоносемантика слова")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Мужественный")));
        // The picture: one image in the file.
        const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size() - 2, 1);
    }
};

QTEST_MAIN(HtmlReportOfficeTest)
#include "tst_htmlreport_office.moc"
