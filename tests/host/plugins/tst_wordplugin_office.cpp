// The word plug-in's Word report in the real program uses the program's
// office: after a .doc was opened there is one office process, and the
// report the real sonprobe.so saves goes through that same one.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "documentio.h"
#include "filestesthelpers.h"
#include "frame/filecommands.h"
#include "frame/mainwindow.h"
#include "officebridge.h"
#include "prerequisites.h"
#include "qtestmain.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "wordplugindriver.h"

#include <unistd.h>

namespace {

// The office processes this program started itself: children of ours that
// accept the helper's connection.
int officesStartedHere()
{
    int count = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // A process may end between the listing and this point, and some entries are not
        // processes; files that do not open are skipped.
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().contains("--accept=pipe") ||
            !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The line reads "pid (name) state parent ...", and the name may itself hold spaces or
        // brackets, so splitting starts after the last bracket. From "42 (a b) S 17 0", skipping
        // two characters past it leaves "S 17 0", whose field 1 is the parent, 17.
        const qint64 parent = text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
        count += parent == ::getpid() ? 1 : 0;
    }
    return count;
}

} // namespace

// Takes the office's process id after a .doc has been opened, saves a report through the plug-in's
// dialogs, then compares the id and counts the office processes.
class WordPluginOfficeTest : public QObject
{
    Q_OBJECT

private slots:
    void reportUsesTheProgramsOffice()
    {
        QREQUIRE_PREREQUISITE(!office::findOffice().isEmpty() && prerequisites::pythonModule("uno"),
                              "LibreOffice and python3-uno (scripts/deps.sh installs them)");
        QTemporaryDir dir;
        const QString rtf = dir.filePath(QStringLiteral("text.rtf"));
        // A minimal RTF text is enough as a source; the conversion below turns it into the .doc to
        // open.
        writeBytes(rtf, "{\\rtf1\\ansi Text\\par}");
        const QString doc = dir.filePath(QStringLiteral("text.doc"));
        QVERIFY(docio::convertFile(rtf, doc, docio::Format::Word, nullptr));

        TfmTavMain main;
        TfmTavEditor *opened = openWithDialog(main, doc);
        QVERIFY(opened && editorText(opened).contains(QStringLiteral("Text")));
        // Taken before the plug-in runs, as the value the report must leave unchanged.
        const qint64 pid = office::officeProcessId();
        QVERIFY(pid > 0);

        QAction *item = wordItem(main);
        QVERIFY2(item, "sonprobe.so is offered in Расчет");
        TfmTavEditor *document = main.FileNew();
        document->Editor()->setPlainText(QStringLiteral("дом"));
        document->Editor()->selectAll();
        QTRY_VERIFY(item->isEnabled());

        const QString report = dir.filePath(QStringLiteral("отчет.doc"));
        // The steps are listed in the order the windows appear. The word dialog and the report
        // occur twice because each becomes the active window again when the one above it closes.
        ModalDriver modals(
            {{QStringLiteral("fmGetWord"),
              [](QWidget *word) { clickLater(word->findChild<QPushButton *>(QStringLiteral("btNext"))); }},
             {QStringLiteral("fmReport"),
              [](QWidget *window) {
                  clickLater(window->findChild<QPushButton *>(QStringLiteral("btSaveReport")));
              }},
             {QStringLiteral("QFileDialog"),
              [report](QWidget *dialog) {
                  // This is the object name of the name field in Qt's own file dialog; a native
                  // dialog would not have it.
                  auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                  QVERIFY(name);
                  name->setText(report);
                  // Return is sent from the event loop after this handler has ended, and not at
                  // all if the field is gone by then.
                  QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
              }},
             // Back in the report once the file is written.
             {QStringLiteral("fmReport"),
              [report](QWidget *window) {
                  // The report has to stay open until its file exists, so the timer polls for it.
                  // As a child of the window it ends with it.
                  auto *written = new QTimer(window);
                  connect(written, &QTimer::timeout, window, [window, report] {
                      if (QFileInfo::exists(report))
                          window->close();
                  });
                  written->start(20);
              }},
             {QStringLiteral("fmGetWord"), [](QWidget *word) { word->close(); }}},
            20);
        // Must be set before the trigger, which returns only after the windows have closed.
        giveUpAfter(modals, 60000);
        item->trigger();

        QVERIFY(modals.finished());
        QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(", ")));
        QCOMPARE(docio::formatOfFile(report), docio::Format::Word);
        // The same id shows that the office was not replaced by a new one, and the count of one
        // that no second office was started beside it.
        QCOMPARE(office::officeProcessId(), pid);
        QCOMPARE(officesStartedHere(), 1);
    }
};

TARNAVEL_TEST_MAIN(WordPluginOfficeTest)
#include "tst_wordplugin_office.moc"
