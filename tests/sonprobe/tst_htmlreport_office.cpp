// The HTML reports as others open them in LibreOffice (converted to PDF),
// which must find the picture and read the Cyrillic letters: the word report
// of ДОМ where it was saved (its page names the picture by its full path),
// and the text plug-in's report after it was moved with its picture to
// another folder (its page names the picture beside it). One office run
// converts both. Needs LibreOffice.
#include "domreport.h"
#include "normfreqlink.h"
#include "prerequisites.h"
#include "profilewindow.h"
#include "qtestmain.h"
#include "reportexports.h"
#include "reportprofile.h"
#include "reportwindow.h"
#include "textanalysis.h"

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

int pdfPictures(const QString &pdf)
{
    // Two heading lines, then one line per picture.
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return qMax(0, int(lines.size()) - 2);
}

// Soft, light prose whose profile has significant poles, so its report has a
// chart.
const QString Prose = QStringLiteral(
    "Милая, нежная, ласковая ночь. Лиловые лилии, лилейные ивы, милые мили полей, и лунный свет "
    "льётся на ели.\n"
    "Вы слышите мой голос, он льётся, как мёд, и наполняет вас любовью, лёгкостью и миром. Вам "
    "мило, легко и ясно.");

} // namespace

class HtmlReportOfficeTest : public QObject
{
    Q_OBJECT

private slots:
    void reportsOpenWithTheirPictures()
    {
        QREQUIRE_PREREQUISITE(prerequisites::onPath("soffice"), "LibreOffice (scripts/deps.sh installs it)");
        QREQUIRE_PREREQUISITE(prerequisites::onPath("pdftotext") && prerequisites::onPath("pdfimages"),
                              "pdftotext and pdfimages (poppler-utils; scripts/deps.sh test installs it)");
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        NormFreqLink link;
        QVERIFY2(link.ok(), link.error().c_str());
        QTemporaryDir dir;
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("HTMLREPORT_KEEP"));

        const ReportProfile profile = domReportProfile();
        TfmReport report(profile);
        report.BuildTable();
        report.FillChart();
        report.show();
        const QString word = dir.filePath(QStringLiteral("сохранено/ДОМ.htm"));
        QVERIFY(QDir().mkpath(QFileInfo(word).path()));
        QVERIFY(report.exports()->writeHtmlReport(word));

        textprobe::ProfileReport text;
        QString error;
        QVERIFY2(
            textprobe::analyseProfile({Prose, false}, QStringLiteral("Документ1"), &text, &error),
            qPrintable(error));
        textprobe::TextProfileWindow window(text);
        QVERIFY(window.hasChart());
        const QString saved = dir.filePath(QStringLiteral("текст/профиль.htm"));
        QVERIFY(QDir().mkpath(QFileInfo(saved).path()));
        QVERIFY2(window.writeReport(saved, &error), qPrintable(error));
        // Moved together, as one mails or copies them; the old folder goes.
        const QString moved = dir.filePath(QStringLiteral("в другом месте"));
        QVERIFY(QDir().rename(QFileInfo(saved).path(), moved));

        const QString profileDir = dir.filePath(QStringLiteral("office-profile"));
        const QString pdfDir = dir.filePath(QStringLiteral("pdf"));
        run(office,
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
             // Opened in the word processor, as a page to print; the web
             // view's own PDF export leaves the first line out of any page.
             QStringLiteral("--headless"), QStringLiteral("--infilter=HTML (StarWriter)"),
             QStringLiteral("--convert-to"), QStringLiteral("pdf:writer_pdf_Export"),
             QStringLiteral("--outdir"), pdfDir, word, moved + QStringLiteral("/профиль.htm")});

        const struct
        {
            QString pdf;
            QStringList texts;
        } cases[] = {{pdfDir + QStringLiteral("/ДОМ.pdf"),
                      {QStringLiteral("Фоносемантика слова"), QStringLiteral("Мужественный")}},
                     {pdfDir + QStringLiteral("/профиль.pdf"),
                      {QStringLiteral("Фоносемантика текста"), QStringLiteral("Хороший")}}};
        for (const auto &c : cases) {
            QVERIFY2(QFileInfo::exists(c.pdf),
                     qPrintable(QStringLiteral("the office did not convert ") + c.pdf));
            const QString pdfText =
                run(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), c.pdf, QStringLiteral("-")});
            for (const QString &expected : c.texts)
                QVERIFY2(pdfText.contains(expected),
                         qPrintable(expected + QStringLiteral(" in ") + pdfText));
            QCOMPARE(pdfPictures(c.pdf), 1);
        }
    }
};

TARNAVEL_TEST_MAIN(HtmlReportOfficeTest)
#include "tst_htmlreport_office.moc"
