// The word plug-in loaded by the real main window from the program's folder:
// its item is in "Расчет" with F4, disabled without a document; with ДОМ
// selected in a document, running it opens the word dialog holding ДОМ, Далее
// goes straight to the report (one vowel, no stress dialog), and the report
// is titled with the word.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "plugins/pluginhost.h"
#include "qtestmain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "wordplugindriver.h"

class WordPluginTest : public QObject
{
    Q_OBJECT

private slots:
    void itemRunsOnTheSelectedWord()
    {
        TfmTavMain main;
        QAction *item = wordItem(main);
        QVERIFY2(item, "sonprobe.so is offered in Расчет");
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F4));
        QVERIFY(!item->isEnabled());

        TfmTavEditor *document = main.FileNew();
        QTRY_VERIFY(item->isEnabled());
        document->Editor()->setPlainText(QStringLiteral("Наш дом"));
        QTextCursor cursor = document->Editor()->textCursor();
        cursor.setPosition(4);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        document->Editor()->setTextCursor(cursor);

        QString entered, reportTitle;
        bool reportSeen = false;
        // The word dialog, then the report, then the word dialog again.
        ModalDriver modals(
            {{QStringLiteral("fmGetWord"),
              [&](QWidget *word) {
                  entered = word->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text();
                  clickLater(word->findChild<QPushButton *>(QStringLiteral("btNext")));
              }},
             {QStringLiteral("fmReport"),
              [&](QWidget *report) {
                  reportSeen = true;
                  if (auto *pages = report->findChild<QTabWidget *>())
                      reportTitle = pages->tabText(0);
                  report->close();
              }},
             {QStringLiteral("fmGetWord"), [](QWidget *word) { word->close(); }}},
            50);
        giveUpAfter(modals, 60000);
        item->trigger();

        QVERIFY(modals.finished());
        QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(", ")));
        QCOMPARE(entered, QStringLiteral("ДОМ"));
        QVERIFY(reportSeen);
        // The report names the word with the stress mark over its О.
        QCOMPARE(reportTitle, QStringLiteral("ДО\u0301М"));
    }
};

TARNAVEL_TEST_MAIN(WordPluginTest)
#include "tst_wordplugin.moc"
