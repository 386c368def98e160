// The word report's speed: from Далее to the painted report window, one paint
// of its chart, the HTML report with its picture, and the chart for paper.
#include "chartrenderer.h"
#include "chartwidget.h"
#include "crowdedprofile.h"
#include "fonosemword.h"
#include "normfreqlink.h"
#include "prompts.h"
#include "reportexports.h"
#include "reportprofile.h"
#include "reportwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace sonprobe;

namespace {

ReportProfile domProfile()
{
    TFonoSemWord word;
    word.Word = "\xc4\xce\xcc"; // ДОМ
    word.Stress = 2;
    word.Calculate();
    return ReportProfile::from(word);
}

// What Далее does after the stress is known: the profile, the report window
// with its table and chart, shown and painted.
void BM_NextToPaintedReport(benchmark::State &state)
{
    NormFreqLink link;
    for (auto _ : state) {
        const ReportProfile profile = domProfile();
        TfmReport report(profile);
        report.BuildTable();
        report.FillChart();
        report.show();
        benchmark::DoNotOptimize(report.grab());
    }
}
BENCHMARK(BM_NextToPaintedReport)->Unit(benchmark::kMillisecond);

// One paint of the report's chart at its designed size: ДОМ's bars (0) and
// line (1), and the bars of 25 entries (2).
void BM_ChartPaint(benchmark::State &state)
{
    NormFreqLink link;
    const ReportProfile profile = state.range(0) == 2 ? allSignificantProfile() : domProfile();
    const chart::Data data = chartData(profile);
    chart::Style style;
    style.view = state.range(0) == 1 ? chart::View::Line : chart::View::Bars;
    QImage image(553, 268, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        chart::ChartRenderer(data, style).render(painter, QRectF(0, 0, 553, 268), QSizeF(553, 268));
    }
}
BENCHMARK(BM_ChartPaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The report window of ДОМ, shown, with a folder for what it writes.
struct ShownReport
{
    ShownReport() : report(profile)
    {
        report.BuildTable();
        report.FillChart();
        report.show();
    }
    NormFreqLink link;
    const ReportProfile profile = domProfile();
    TfmReport report;
    QTemporaryDir dir;
};

void BM_HtmlReportWithPicture(benchmark::State &state)
{
    ShownReport shown;
    const QString name = shown.dir.filePath(QStringLiteral("report.htm"));
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.report.exports()->writeHtmlReport(name));
}
BENCHMARK(BM_HtmlReportWithPicture)->Unit(benchmark::kMillisecond);

// The chart the print preview gets: drawn for a 300 dpi printer and written
// as tmprpt.bmp.
void BM_PaperChart(benchmark::State &state)
{
    ShownReport shown;
    ReportExports *exports = shown.report.exports();
    const QString name = shown.dir.filePath(QStringLiteral("tmprpt.bmp"));
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(exports->writePicture(exports->paperChart(), name, "BMP", &error));
    state.SetBytesProcessed(state.iterations() * QFileInfo(name).size());
}
BENCHMARK(BM_PaperChart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
