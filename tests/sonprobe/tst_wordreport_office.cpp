// The Word report of ДОМ written through the real office and read back through
// it: the title, the word, the picture and the 25 × 2 table at 10 pt with the
// significant rows red. A slow export shows the progress dialog, whose Cancel
// stops it without a file or a message. Needs LibreOffice; one office for the
// whole program.
#include "documentio.h"
#include "fonosemword.h"
#include "normfreqlink.h"
#include "prerequisites.h"
#include "qtestmain.h"
#include "reportexports.h"
#include "reportprofile.h"
#include "reportwindow.h"

#include "officebridge.h"
#include "officeprogress.h"
#include "prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <csignal>

using namespace sonprobe;

namespace {

// The report window of ДОМ, shown (phonostat.so must be loaded).
struct DomReport
{
    static ReportProfile profileOfDom()
    {
        TFonoSemWord word;
        // These are the Windows-1251 codes, one byte a letter (C4 Д, CE О, CC М). The
        // QStringLiteral texts below are Unicode, so the two forms can't be swapped.
        word.Word = "\xc4\xce\xcc"; // ДОМ
        word.Stress = 2;
        word.Calculate();
        return ReportProfile::from(word);
    }
    // Members are built in declaration order, so the profile exists before the window takes its
    // reference, and it is destroyed after the window. Swapping the two declarations would break
    // both.
    DomReport() : profile(profileOfDom()), report(profile)
    {
        report.BuildTable();
        report.FillChart();
        report.show();
    }
    const ReportProfile profile; // the window keeps a reference
    TfmReport report;
};

} // namespace

// Qt Test runs the slots in the order they are declared: the prerequisite check first, and last
// the test that leaves no office process.
class WordReportOfficeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip or a failure here keeps the test functions below from running. The Python module
        // is looked for only when soffice is found.
        QREQUIRE_PREREQUISITE(prerequisites::onPath("soffice") && prerequisites::pythonModule("uno"),
                              "LibreOffice and python3-uno (scripts/deps.sh installs them)");
    }

    void reportReadsBackThroughTheOffice()
    {
        // Declared before the report, so that the link outlives the window.
        NormFreqLink link;
        QVERIFY2(link.ok(), link.error().c_str());
        DomReport dom;
        TfmReport &report = dom.report;

        QTemporaryDir dir;
        QElapsedTimer timer;
        for (const QString &name : {QStringLiteral("отчет.doc"), QStringLiteral("второй.doc")}) {
            const QString path = dir.filePath(name);
            timer.start();
            QVERIFY(report.exports()->writeWordReport(path, ReportFormat::Word));
            // The times are only logged; no limit is checked.
            qInfo("%s written in %lld ms", qPrintable(name), timer.elapsed());
            QVERIFY(docio::formatOfFile(path) == docio::Format::Word);
        }

        QTextDocument document;
        QString error;
        QVERIFY2(docio::load(dir.filePath(QStringLiteral("отчет.doc")), &document, &error), qPrintable(error));
        const QString text = document.toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("Фоносемантика слова")));
        QVERIFY(text.contains(QStringLiteral("ДОМ")));
        QVERIFY(document.toHtml().contains(QStringLiteral("<img")));
        // Keeps the first table among the top-level frames; the cast gives null for a frame that
        // is not a table.
        QTextTable *table = nullptr;
        for (QTextFrame *frame : document.rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable *>(frame);
        QVERIFY(table);
        QCOMPARE(table->rows(), 25);
        QCOMPARE(table->columns(), 2);
        for (int row = 0; row < 25; ++row) {
            QTextCursor cell = table->cellAt(row, 0).firstCursorPosition();
            // charFormat() describes the character before the cursor, so the cursor steps over the
            // cell's first character to read that one's format.
            cell.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
            // Compares both ways: rows 0 to 14 must be red and rows 15 to 24 must not be, so row
            // 14 expects true and row 15 false.
            QCOMPARE(cell.charFormat().foreground().color() == QColor(Qt::red), row < 15);
            QCOMPARE(cell.charFormat().fontPointSize(), 10.0);
        }
        QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("Мужественный"));
        QCOMPARE(table->cellAt(14, 1).firstCursorPosition().block().text(), QStringLiteral("3.42"));
    }

    // The office stopped, so that the export waits; the bridge's clock is
    // the test's. The report window keeps painting meanwhile.
    void exportCancelledLeavesNoFile()
    {
        NormFreqLink link;
        QVERIFY2(link.ok(), link.error().c_str());
        DomReport dom;
        TfmReport &report = dom.report;
        QList<prompts::Message> messages;
        prompts::setHandler([&messages](const prompts::Message &m) {
            messages.append(m);
            return QMessageBox::Ok;
        });
        QString cause;
        // Connecting first gives a process to stop. The negative id in the next call signals the
        // whole process group; with an id of 0 that would be the test's own group.
        QCOMPARE(office::connect(&cause), office::Status::Ok);
        ::kill(-pid_t(office::officeProcessId()), SIGSTOP);

        qint64 now = 0;
        // This clock moves only when the poll below adds to it, however long the run really takes.
        const office::Clock previous = office::setClock([&now] { return now; });
        int painted = 0;
        struct PaintCounter : QObject
        {
            int *count;
            explicit PaintCounter(int *c) : count(c) {}
            // Returning false lets each event go on to the window, so counting does not disturb
            // the painting.
            bool eventFilter(QObject *, QEvent *e) override
            {
                *count += e->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } counter(&painted);
        report.installEventFilter(&counter);
        bool cancelled = false;
        QTimer poll;
        // The export call below blocks, so this runs from the event loop turning inside it. Each
        // tick either cancels a visible progress dialog or moves the clock on by 100, so ten ticks
        // without a dialog make 1000.
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QProgressDialog *>(top);
                    box && box->objectName() == QLatin1String("OfficeProgress") && box->isVisible()) {
                    box->cancel();
                    cancelled = true;
                    return;
                }
            now += 100;
            // Asks for a repaint on each such tick; it is counted only if the waiting export lets
            // paint events through.
            report.update();
        });
        poll.start(10);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("отменен.doc"));
        const bool written = report.exports()->writeWordReport(path, ReportFormat::Word);
        poll.stop();
        office::setClock(previous);
        prompts::setHandler({});
        // The results are checked only now because a failing QVERIFY returns at once, which would
        // skip putting the clock back while its lambda refers to a local.
        QVERIFY(!written);
        QVERIFY(cancelled);
        QVERIFY(painted > 0);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(messages.isEmpty());
        // Zero means the bridge holds no office process any more, so the stopped one is not kept
        // for a later export.
        QCOMPARE(office::officeProcessId(), 0);
    }
};

TARNAVEL_TEST_MAIN(WordReportOfficeTest)
#include "tst_wordreport_office.moc"
