// Pictures of the word plug-in's windows, for a person to look at (not run by
// ctest):
//   sonprobe_screenshots FOLDER
// writes report-<word>.png (the chart page) and report-<word>-table.png for
// ДОМ, АА and a word of 25 significant entries, stress.png (the stress
// dialog with a long word) and word-report.rtf (the Word report as rich text)
// there, preview-72.png and preview-100.png (the ДОМ report in the print
// preview at 72 % and 100 %), and the user's guide's pictures of ЛУНА
// (report-luna.png, report-luna-table.png, preview-luna.png), with the
// numbers in Russian.
#include "app/startup.h"
#include "crowdedprofile.h"
#include "fonosemword.h"
#include "normfreqlink.h"
#include "reportexports.h"
#include "reportprofile.h"
#include "reportwindow.h"
#include "stressdialog.h"
#include "wordentry.h"
#include "wordreport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QTabWidget>
#include <QTimer>

#include <utility>

using namespace sonprobe;

namespace {

ReportProfile profileOf(const QString &text, int stress)
{
    TFonoSemWord word;
    word.Word = pluginkit::toCp1251(text);
    word.Stress = stress;
    word.Calculate();
    return ReportProfile::from(word);
}

// The report's print preview, grabbed at two zooms once it is up, or as it
// opens (fitted to its page) when `guide` names the picture.
void shootPreview(TfmReport &report, const QString &folder, const QString &guide = QString())
{
    QTimer grabber;
    QObject::connect(&grabber, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        auto *preview = w ? w->findChild<QPrintPreviewWidget *>() : nullptr;
        if (!preview)
            return;
        grabber.stop();
        if (!guide.isEmpty()) {
            w->resize(960, 810);
            QApplication::processEvents();
            w->grab().save(QDir(folder).filePath(guide));
            w->close();
            return;
        }
        w->resize(1000, 800);
        for (const auto &[zoom, name] : {std::pair{0.72, "preview-72.png"}, std::pair{1.0, "preview-100.png"}}) {
            preview->setZoomFactor(zoom);
            QApplication::processEvents();
            w->grab().save(QDir(folder).filePath(QLatin1String(name)));
        }
        w->close();
    });
    grabber.start(100);
    report.btPagepeekClick();
}

void shoot(const ReportProfile &profile, const QString &folder, const QString &name, bool preview = false,
           bool guide = false)
{
    TfmReport report(profile);
    report.BuildTable();
    report.FillChart();
    report.show();
    QApplication::processEvents();
    report.grab().save(QDir(folder).filePath(QStringLiteral("report-%1.png").arg(name)));
    report.findChild<QTabWidget *>()->setCurrentIndex(1);
    QApplication::processEvents();
    report.grab().save(QDir(folder).filePath(QStringLiteral("report-%1-table.png").arg(name)));
    QFile rtf(QDir(folder).filePath(QStringLiteral("word-report-%1.rtf").arg(name)));
    if (rtf.open(QIODevice::WriteOnly))
        rtf.write(wordReportRtf(profile, report.chartPicture(2.0), report.chartSize()));
    if (preview)
        shootPreview(report, folder, guide ? QStringLiteral("preview-%1.png").arg(name) : QString());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startup::installStyle(); // the program's look
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    NormFreqLink link;
    shoot(profileOf(QStringLiteral("ДОМ"), 2), folder, QStringLiteral("dom"), true);
    shoot(profileOf(QStringLiteral("АА"), 1), folder, QStringLiteral("aa"));
    shoot(allSignificantProfile(), folder, QStringLiteral("25"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    shoot(profileOf(QStringLiteral("ЛУНА"), 4), folder, QStringLiteral("luna"), true, true);

    TfmSetUdarenie stress;
    stress.setWord(pluginkit::toCp1251(QStringLiteral("человеконенавистничество")), 2);
    stress.show();
    for (int i = 0; i < 7; ++i)
        stress.btRightClick();
    QApplication::processEvents();
    stress.grab().save(QDir(folder).filePath(QStringLiteral("stress.png")));
    return 0;
}
