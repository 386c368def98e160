// Opening and saving documents.
//   Office: a cold "soffice --headless --convert-to doc" of a 30-paragraph
//   document beside the kept office process: its first operation (the
//   office starting) and later opens and saves of the same .doc.
//   1 MB of RTF and of plain text: open and save.
//   The 20 MB LibreOffice-style RTF opened in a document window until its
//   first page is painted and a key typed into it is in the text; then the
//   rest of it laid out while the window answers.
#include "dialogs/filedialogstate.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "documentio.h"
#include "frame/filecommands.h"
#include "frame/mainwindow.h"
#include "officebridge.h"
#include "samples.h"

#include "dialogs/dialogseam.h"
#include "settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString fileWith(const QString &name, const QByteArray &bytes)
{
    const QString path = folder().filePath(name);
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    return path;
}

QString smallRtf()
{
    return fileWith(QStringLiteral("small.rtf"), samples::libreOfficeStyle(30));
}

// The 30-paragraph document as a Word file, made once by the kept office.
QString smallDoc()
{
    const QString path = folder().filePath(QStringLiteral("small.doc"));
    if (!QFile::exists(path))
        docio::convertFile(smallRtf(), path, docio::Format::Word, nullptr);
    return path;
}

void BM_ColdCommandLineConversion(benchmark::State &state)
{
    const QString source = smallRtf();
    QTemporaryDir profile;
    for (auto _ : state) {
        QProcess soffice;
        soffice.start(office::findOffice(),
                      {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("doc"), QStringLiteral("--outdir"), profile.path(), source});
        soffice.waitForFinished(300000);
    }
}

void BM_KeptOfficeFirstOperation(benchmark::State &state)
{
    const QString path = smallDoc();
    for (auto _ : state) {
        state.PauseTiming();
        office::shutdown();
        state.ResumeTiming();
        QTextDocument document;
        if (!docio::load(path, &document, nullptr))
            state.SkipWithError("first open failed");
    }
}

void BM_KeptOfficeOpenDoc(benchmark::State &state)
{
    const QString path = smallDoc();
    for (auto _ : state) {
        QTextDocument document;
        if (!docio::load(path, &document, nullptr))
            state.SkipWithError("open failed");
    }
}

void BM_KeptOfficeSaveDoc(benchmark::State &state)
{
    QTextDocument document;
    docio::load(smallRtf(), &document, nullptr);
    const QString target = folder().filePath(QStringLiteral("saved.doc"));
    for (auto _ : state)
        if (!docio::save(document, target, docio::Format::Word, nullptr))
            state.SkipWithError("save failed");
}

QString megabyteText()
{
    QByteArray text;
    const QByteArray line = "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! Some words of a line.\r\n";
    while (text.size() < 1000000)
        text += line;
    return fileWith(QStringLiteral("1mb.txt"), text);
}

QString megabyteRtf()
{
    return fileWith(QStringLiteral("1mb.rtf"), samples::libreOfficeStyle(3000));
}

void openFile(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        QTextDocument document;
        docio::load(path, &document, nullptr);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void saveFile(benchmark::State &state, const QString &path, docio::Format format)
{
    QTextDocument document;
    docio::load(path, &document, nullptr);
    const QString target = path + QStringLiteral(".saved");
    for (auto _ : state)
        docio::save(document, target, format, nullptr);
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_OpenRtf1MB(benchmark::State &state) { openFile(state, megabyteRtf()); }
void BM_SaveRtf1MB(benchmark::State &state) { saveFile(state, megabyteRtf(), docio::Format::Rtf); }
void BM_OpenText1MB(benchmark::State &state) { openFile(state, megabyteText()); }
void BM_SaveText1MB(benchmark::State &state) { saveFile(state, megabyteText(), docio::Format::Text); }

// The open dialog answered with the 20 MB file for as long as it lives.
struct Answer20MB
{
    Answer20MB()
    {
        const QString path = fileWith(QStringLiteral("20mb.rtf"), samples::libreOfficeStyle(60000));
        dialogs::Handlers answers;
        answers.openFile = [path](QWidget *, FileDialogState &dialog) {
            dialog.setFileName(path);
            return true;
        };
        previous = dialogs::setHandlers(answers);
        SettingsStore::setLibraryName(QStringLiteral("no-such-settings-store"));
    }
    ~Answer20MB() { dialogs::setHandlers(previous); }
    dialogs::Handlers previous;
};

// Open in a document window, paint the first page, type a key and see it
// in the text.
void BM_OpenRtf20MBInWindow(benchmark::State &state)
{
    const Answer20MB answer;
    for (auto _ : state) {
        TfmTavMain main(QSize(1280, 900));
        main.show();
        TfmTavEditor *window = main.fileCommands()->FileOpen();
        window->Editor()->viewport()->grab();
        QTest::keyClick(window->Editor(), Qt::Key_X);
        if (!window->Editor()->toPlainText().startsWith(QLatin1Char('x')))
            state.SkipWithError("the key did not reach the text");
        state.PauseTiming();
        window->Editor()->document()->setModified(false);
        main.close();
        state.ResumeTiming();
    }
}

// After that open, the rest of the text is laid out while the window goes
// on handling events: the time until the whole text is laid out, and the
// longest the window went without handling events meanwhile.
void BM_LayoutAfterOpen20MB(benchmark::State &state)
{
    const Answer20MB answer;
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TfmTavMain main(QSize(1280, 900));
        main.show();
        TRichEdit *editor = main.fileCommands()->FileOpen()->Editor();
        editor->viewport()->grab();
        state.ResumeTiming();
        const int end = editor->document()->lastBlock().position();
        QElapsedTimer step;
        while (!editor->isLaidOutTo(end)) {
            step.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longest = qMax(longest, step.elapsed());
        }
        state.PauseTiming();
        main.close();
        state.ResumeTiming();
    }
    state.counters["longest_pause_ms"] = double(longest);
}

} // namespace

BENCHMARK(BM_ColdCommandLineConversion)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KeptOfficeFirstOperation)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KeptOfficeOpenDoc)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeptOfficeSaveDoc)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenRtf1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtf1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenText1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveText1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRtf20MBInWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutAfterOpen20MB)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    office::shutdown();
    return 0;
}
