// The Word report of ДОМ written through the real office and read back through
// it: the title, the word, the picture and the 25 × 2 table at 10 pt with the
// significant rows red. Needs LibreOffice; one office for the whole program.
#include "documentio.h"
#include "fonosemword.h"
#include "normfreqlink.h"
#include "prerequisites.h"
#include "qtestmain.h"
#include "reportexports.h"
#include "reportprofile.h"
#include "reportwindow.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

using namespace sonprobe;

class WordReportOfficeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QREQUIRE_PREREQUISITE(prerequisites::onPath("soffice") && prerequisites::pythonModule("uno"),
                              "LibreOffice and python3-uno (scripts/deps.sh installs them)");
    }

    void reportReadsBackThroughTheOffice()
    {
        NormFreqLink link;
        QVERIFY2(link.ok(), link.error().c_str());
        TFonoSemWord word;
        word.Word = "\xc4\xce\xcc"; // ДОМ
        word.Stress = 2;
        word.Calculate();
        const ReportProfile profile = ReportProfile::from(word); // the window keeps a reference
        TfmReport report(profile);
        report.BuildTable();
        report.FillChart();
        report.show();

        QTemporaryDir dir;
        QElapsedTimer timer;
        for (const QString &name : {QStringLiteral("отчет.doc"), QStringLiteral("второй.doc")}) {
            const QString path = dir.filePath(name);
            timer.start();
            QVERIFY(report.exports()->writeWordReport(path, ReportFormat::Word));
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
        QTextTable *table = nullptr;
        for (QTextFrame *frame : document.rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable *>(frame);
        QVERIFY(table);
        QCOMPARE(table->rows(), 25);
        QCOMPARE(table->columns(), 2);
        for (int row = 0; row < 25; ++row) {
            QTextCursor cell = table->cellAt(row, 0).firstCursorPosition();
            cell.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
            QCOMPARE(cell.charFormat().foreground().color() == QColor(Qt::red), row < 15);
            QCOMPARE(cell.charFormat().fontPointSize(), 10.0);
        }
        QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("Мужественный"));
        QCOMPARE(table->cellAt(14, 1).firstCursorPosition().block().text(), QStringLiteral("3.42"));
    }
};

TARNAVEL_TEST_MAIN(WordReportOfficeTest)
#include "tst_wordreport_office.moc"
