// Opening and saving documents.
//   Office: a 30-paragraph .doc opened (converted to RTF) by a cold
//   "soffice --headless --convert-to rtf" with a fresh profile, beside the
//   same open through the kept office process: its first operation (the
//   office starting) and later opens; and saves of the same document.
//   1 MB of RTF and of plain text: open, and save in the form read (the
//   text in its own encoding and line ends).
//   The 20 MB LibreOffice-style RTF opened in a document window until its
//   first page is painted and a key typed into it is in the text; then the
//   rest of it laid out while the window answers.
//   The office's first use in a run: a .doc chosen after two seconds in the
//   Open dialog (which starts the office), from the click to the open
//   window; the word plug-in's first Word report after a .doc was opened;
//   tarnavel-cli converting one and twenty .doc files in one call; an office
//   that cannot be used reported (one that exits at once, a Python without
//   uno).
#include "dialogs/filedialogstate.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "documentio.h"
#include "frame/filecommands.h"
#include "frame/mainwindow.h"
#include "officebridge.h"
#include "fonosemword.h"
#include "normfreqlink.h"
#include "reportexports.h"
#include "reportprofile.h"
#include "reportwindow.h"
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
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

// The application, timing how long each event it hands out keeps the event
// loop from the next one: while a handler runs the window answers nothing,
// while the loop waits for events it is ready at once, so waiting is no
// pause and is not counted.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        longestEventNs = qMax(longestEventNs, clock.nsecsElapsed());
        --m_depth;
        return handled;
    }

    static TimedApplication *instance()
    {
        return static_cast<TimedApplication *>(QCoreApplication::instance());
    }

    qint64 longestEventNs = 0; // the longest handling of one event since reset

private:
    int m_depth = 0;
};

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

// The 30-paragraph document as a Word file, made once by the kept office;
// empty when it cannot be made.
QString smallDoc()
{
    const QString path = folder().filePath(QStringLiteral("small.doc"));
    if (!QFile::exists(path))
        docio::convertFile(smallRtf(), path, docio::Format::Word, nullptr);
    return QFile::exists(path) ? path : QString();
}

// The Word file the office benchmarks open, or an error that stops the
// benchmark when there is no office or no file to time.
QString officeInput(benchmark::State &state)
{
    if (office::findOffice().isEmpty()) {
        state.SkipWithError("no office suite installed");
        return QString();
    }
    const QString path = smallDoc();
    if (path.isEmpty())
        state.SkipWithError("the Word document to open could not be made");
    return path;
}

// The same open as the kept office's, from the command line: the same .doc
// converted to RTF, by an office that starts with a fresh profile.
void BM_ColdCommandLineOpenDoc(benchmark::State &state)
{
    const QString source = officeInput(state);
    if (source.isEmpty())
        return;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir profile, out;
        state.ResumeTiming();
        QProcess soffice;
        soffice.start(office::findOffice(),
                      {QStringLiteral("-env:UserInstallation=") +
                           QUrl::fromLocalFile(profile.path()).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("rtf"), QStringLiteral("--outdir"), out.path(), source});
        soffice.waitForFinished(300000);
        state.PauseTiming();
        if (QFileInfo(out.filePath(QStringLiteral("small.rtf"))).size() == 0)
            state.SkipWithError("the command-line conversion wrote nothing");
        state.ResumeTiming();
    }
}

void BM_KeptOfficeFirstOperation(benchmark::State &state)
{
    const QString path = officeInput(state);
    if (path.isEmpty())
        return;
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
    const QString path = officeInput(state);
    if (path.isEmpty())
        return;
    for (auto _ : state) {
        QTextDocument document;
        if (!docio::load(path, &document, nullptr))
            state.SkipWithError("open failed");
    }
}

void BM_KeptOfficeSaveDoc(benchmark::State &state)
{
    if (officeInput(state).isEmpty())
        return;
    QTextDocument document;
    docio::load(smallRtf(), &document, nullptr);
    const QString target = folder().filePath(QStringLiteral("saved.doc"));
    for (auto _ : state)
        if (!docio::save(document, target, docio::Format::Word, nullptr))
            state.SkipWithError("save failed");
}

// A file of about 1 MB: the line again and again.
QString megabyteOf(const QString &name, const QByteArray &line)
{
    QByteArray text;
    while (text.size() < 1000000)
        text += line;
    return fileWith(name, text);
}

// Windows-1251 with CR LF line ends, and the same text in UTF-8 with LF, as a
// Linux editor writes it.
QString megabyteText()
{
    return megabyteOf(QStringLiteral("1mb.txt"),
                      "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! Some words of a line.\r\n");
}

QString megabyteUtf8Text()
{
    return megabyteOf(QStringLiteral("1mb-utf8.txt"), "Привет, мир! Some words of a line.\n");
}

QString megabyteRtf()
{
    return fileWith(QStringLiteral("1mb.rtf"), samples::libreOfficeStyle(3000));
}

void openFile(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        QTextDocument document;
        if (!docio::load(path, &document, nullptr) || document.isEmpty()) {
            state.SkipWithError("the file could not be opened");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Saves what was read in the form it was read in (for text: its encoding and
// line ends), as Save does; the saved bytes must be the file's own.
void saveFile(benchmark::State &state, const QString &path)
{
    QTextDocument document;
    docio::FileForm form;
    if (!docio::load(path, &document, nullptr, &form) || document.isEmpty()) {
        state.SkipWithError("the file to save could not be opened");
        return;
    }
    const QString target = path + QStringLiteral(".saved");
    for (auto _ : state)
        if (!docio::save(document, target, form, nullptr)) {
            state.SkipWithError("the file could not be saved");
            break;
        }
    QFile original(path), saved(target);
    if (form.format == docio::Format::Text && original.open(QIODevice::ReadOnly) &&
        saved.open(QIODevice::ReadOnly) && original.readAll() != saved.readAll())
        state.SkipWithError("the text was not saved as it was read");
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_OpenRtf1MB(benchmark::State &state) { openFile(state, megabyteRtf()); }
void BM_SaveRtf1MB(benchmark::State &state) { saveFile(state, megabyteRtf()); }
void BM_OpenText1MB(benchmark::State &state) { openFile(state, megabyteText()); }
// 1 MB of text saved in its own encoding: Windows-1251 with CR LF, and UTF-8
// with LF (target: at most 0.1 s each).
void BM_SaveText1MB(benchmark::State &state) { saveFile(state, megabyteText()); }
void BM_SaveUtf8Text1MB(benchmark::State &state) { saveFile(state, megabyteUtf8Text()); }

// Save of a 1 MB Windows-1251 text in a document window, as the user saves
// it: a key typed, then Save, which checks for formatting a text file would
// lose and writes the file in its own encoding and line ends.
void BM_SaveText1MBInWindow(benchmark::State &state)
{
    const QString path = megabyteText();
    dialogs::Handlers answers;
    answers.openFile = [path](QWidget *, FileDialogState &dialog) {
        dialog.setFileName(path);
        return true;
    };
    const dialogs::Handlers previous = dialogs::setHandlers(answers);
    SettingsStore::setLibraryName(QStringLiteral("no-such-settings-store"));
    TfmTavMain main(QSize(1280, 900));
    TfmTavEditor *window = main.fileCommands()->FileOpen();
    if (!window) {
        state.SkipWithError("the 1 MB text was not opened");
        dialogs::setHandlers(previous);
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        window->Editor()->moveCursor(QTextCursor::Start);
        window->Editor()->insertPlainText(QStringLiteral("\u0416"));
        state.ResumeTiming();
        if (!window->SaveDocument() || window->Editor()->document()->isModified()) {
            state.SkipWithError("the text was not saved");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    QFile::remove(path); // typed into: made again for the next benchmark
    dialogs::setHandlers(previous);
}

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
        if (!window) {
            state.SkipWithError("the 20 MB file was not opened");
            break;
        }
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
// longest the event loop was kept from its next event meanwhile (one event's
// handling; time the loop spent waiting for events is no pause).
void BM_LayoutAfterOpen20MB(benchmark::State &state)
{
    const Answer20MB answer;
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TfmTavMain main(QSize(1280, 900));
        main.show();
        TfmTavEditor *window = main.fileCommands()->FileOpen();
        if (!window) {
            state.SkipWithError("the 20 MB file was not opened");
            break;
        }
        TRichEdit *editor = window->Editor();
        editor->viewport()->grab();
        TimedApplication::instance()->longestEventNs = 0;
        state.ResumeTiming();
        const int end = editor->document()->lastBlock().position();
        while (!editor->isLaidOutTo(end))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        longest = qMax(longest, TimedApplication::instance()->longestEventNs);
        main.close();
        state.ResumeTiming();
    }
    state.counters["longest_pause_ms"] = double(longest) / 1e6;
}

// The Open dialog shown (the office starts), two seconds there, then the
// .doc chosen: the time from that click until the document is in its window.
void BM_FirstDocOpenAfterDialogWarmUp(benchmark::State &state)
{
    const QString doc = officeInput(state);
    if (doc.isEmpty())
        return;
    QElapsedTimer click;
    dialogs::Handlers answers;
    answers.openFile = [&](QWidget *, FileDialogState &dialog) {
        QTest::qWait(2000);
        dialog.setFileName(doc);
        click.start();
        return true;
    };
    const dialogs::Handlers previous = dialogs::setHandlers(answers);
    for (auto _ : state) {
        office::shutdown(); // a run's first office document
        TfmTavMain main;
        TfmTavEditor *window = main.fileCommands()->FileOpen();
        const double seconds = double(click.nsecsElapsed()) / 1e9;
        if (!window || window->Editor()->document()->isEmpty()) {
            state.SkipWithError("the .doc was not opened");
            break;
        }
        state.SetIterationTime(seconds);
        window->Editor()->document()->setModified(false);
    }
    dialogs::setHandlers(previous);
}

// The word plug-in's first Word report of a run, after a .doc was opened: the
// report goes through the office the open started.
void BM_FirstWordReportAfterDocOpen(benchmark::State &state)
{
    const QString doc = officeInput(state);
    if (doc.isEmpty())
        return;
    sonprobe::NormFreqLink link;
    if (!link.ok()) {
        state.SkipWithError("phonostat.so is missing");
        return;
    }
    sonprobe::TFonoSemWord word;
    word.Word = "\xc4\xce\xcc"; // ДОМ
    word.Stress = 2;
    word.Calculate();
    const sonprobe::ReportProfile profile = sonprobe::ReportProfile::from(word);
    sonprobe::TfmReport report(profile);
    report.BuildTable();
    report.FillChart();
    report.show();
    const QString target = folder().filePath(QStringLiteral("report.doc"));
    for (auto _ : state) {
        state.PauseTiming();
        office::shutdown();
        QTextDocument opened;
        if (!docio::load(doc, &opened, nullptr)) {
            state.SkipWithError("the .doc was not opened");
            break;
        }
        state.ResumeTiming();
        if (!report.exports()->writeWordReport(target, sonprobe::ReportFormat::Word)) {
            state.SkipWithError("the report was not written");
            break;
        }
    }
}

// tarnavel-cli convert --to docx with N small .doc files, one call: the office
// starts once; the time of one file is that start plus one conversion.
void BM_CliConvertDocs(benchmark::State &state)
{
    const QString doc = officeInput(state);
    if (doc.isEmpty())
        return;
    QStringList arguments = {QStringLiteral("convert"), QStringLiteral("--to"), QStringLiteral("docx")};
    for (int i = 0; i < state.range(0); ++i) {
        const QString copy = folder().filePath(QStringLiteral("batch%1.doc").arg(i));
        QFile::copy(doc, copy);
        arguments << copy;
    }
    QTemporaryDir out, settings;
    arguments << QStringLiteral("--out") << out.path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    for (auto _ : state) {
        QProcess cli;
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(TARNAVEL_CLI), arguments);
        if (!cli.waitForFinished(300000) || cli.exitCode() != 0) {
            state.SkipWithError(qPrintable(QStringLiteral("convert failed: ") +
                                           QString::fromLocal8Bit(cli.readAllStandardError())));
            break;
        }
    }
    state.counters["files"] = double(state.range(0));
}

// An office that cannot be used, reported: 0 an office that exits at once
// (OfficePath /bin/false), 1 a Python without uno for the helper.
void BM_UnusableOfficeReported(benchmark::State &state)
{
    if (office::findOffice().isEmpty()) {
        state.SkipWithError("no office suite installed");
        return;
    }
    const QString office = office::findOffice();
    QTemporaryDir settings;
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    const QString noUno = folder().filePath(QStringLiteral("python-without-uno"));
    if (state.range(0) == 0) {
        SettingsStore::SetStringValue(QStringLiteral("OfficePath"), QStringLiteral("/bin/false"));
    } else {
        QFile script(noUno);
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\nexec /usr/bin/python3 -S \"$@\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        qputenv("TARNAVEL_OFFICE_PYTHON", QFile::encodeName(noUno));
    }
    for (auto _ : state) {
        state.PauseTiming();
        office::shutdown();
        state.ResumeTiming();
        QString cause;
        if (office::connect(&cause) != office::Status::Unavailable) {
            state.SkipWithError("the office was not reported unusable");
            break;
        }
    }
    qunsetenv("TARNAVEL_OFFICE_PYTHON");
    qputenv("XDG_CONFIG_HOME", config);
    if (config.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    office::shutdown();
}

} // namespace

BENCHMARK(BM_ColdCommandLineOpenDoc)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KeptOfficeFirstOperation)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KeptOfficeOpenDoc)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeptOfficeSaveDoc)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenRtf1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtf1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenText1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveText1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveUtf8Text1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveText1MBInWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRtf20MBInWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutAfterOpen20MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstDocOpenAfterDialogWarmUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FirstWordReportAfterDocOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CliConvertDocs)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(20)->Iterations(3);
BENCHMARK(BM_UnusableOfficeReported)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    TimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    office::shutdown();
    return 0;
}
