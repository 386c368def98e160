// The text plug-in loaded by the real main window from the program's folder:
// its two items are in "Расчет" with F5 and F6 and in the full-report dialog;
// F5 on a selection opens the sound make-up of the selection, the profile item
// without a selection the profile of the whole text; the full report with
// both items ticked holds both sections.
#include "cp1251.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainactions.h"
#include "frame/mainwindow.h"
#include "libraries.h"
#include "plugins/fullreport.h"
#include "plugins/pluginhost.h"
#include "qtestmain.h"
#include "settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <dlfcn.h>

#include <functional>

#include "modaldriver.h"

namespace {

// Builds a real main window per test and checks what the loaded text items put into it, into their
// result windows and into the full report. Menu items are found by caption through item(), and
// runAndRead() lets a ModalDriver read the totals label while the triggered item is still running.
// The report test ends differently: it loads a preview library itself and reads back the page that
// the report command handed to it. The sample text is shared by the tests that open a document,
// and its first word has a known number of sounds.
const QString Text = QStringLiteral("Тихий вечер опускается на город.\nТы спокойно дышишь, и тело становится легче.");

// The caption must match exactly; an unknown one gives null, which is how a plug-in that was not
// loaded shows up.
QAction *item(TfmTavMain &main, const QString &caption)
{
    for (QAction *a : main.CalculatingMenu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Runs the item and returns the totals line of the modal window with that
// object name, closing it; no other window may come up.
QString runAndRead(const std::function<void()> &run, const char *windowName)
{
    // Filled by reference from the handler, which runs inside the window's own event loop while
    // run() has not yet returned.
    QString totals;
    ModalDriver modals({{QLatin1String(windowName),
                         [&](QWidget *w) {
                             // Read before closing, because the label belongs to the window.
                             totals = w->findChild<QLabel *>(QStringLiteral("lbTotals"))->text();
                             w->close();
                         }}},
                       20);
    run();
    // A readable message takes the place of the totals, so the caller's contains() check fails and
    // prints which window was missing or what else came up.
    if (!modals.finished() || !modals.unexpected.isEmpty())
        return QStringLiteral("(%1 not shown alone: %2)")
            .arg(QLatin1String(windowName), modals.unexpected.join(QStringLiteral(", ")));
    return totals;
}

} // namespace

class TextPluginTest : public QObject
{
    Q_OBJECT

private slots:
    void itemsAreOffered()
    {
        TfmTavMain main;
        QAction *sounds = item(main, QStringLiteral("Звуковой состав текста"));
        QAction *profile = item(main, QStringLiteral("Фоносемантика текста"));
        QVERIFY2(sounds && profile, "textprobe.so is offered in Расчет");
        QCOMPARE(sounds->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(profile->shortcut(), QKeySequence(Qt::Key_F6));
        // No document has been created yet, so there is nothing for the item to work on.
        QVERIFY(!sounds->isEnabled());
        // Only the two captions are looked for, not the whole list, so other items offered in the
        // dialog do not matter here.
        QStringList offered;
        for (QCheckBox *box : main.plugIns()->fullReport()->ReportCheckBoxes())
            offered << box->property("caption").toString();
        QVERIFY(offered.contains(QStringLiteral("Звуковой состав текста")));
        QVERIFY(offered.contains(QStringLiteral("Фоносемантика текста")));
    }

    void selectionAndWholeText()
    {
        TfmTavMain main;
        main.show();
        // Qt matches a window's shortcuts only while that window is active, so the F5 below would
        // otherwise go unanswered.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        TfmTavEditor *document = main.FileNew();
        document->Editor()->setPlainText(Text);
        QTRY_VERIFY(item(main, QStringLiteral("Звуковой состав текста"))->isEnabled());
        QTextCursor cursor = document->Editor()->textCursor();
        cursor.setPosition(0);
        // Positions 0 to 5 cover the five letters of the first word, and they make five sounds,
        // hence the expected "<b>5</b>" below.
        cursor.setPosition(5, QTextCursor::KeepAnchor); // Тихий: т' и х и й
        // textCursor() returned a copy, so the selection takes effect only once it is set back.
        document->Editor()->setTextCursor(cursor);
        const QString selected =
            runAndRead([document] { QTest::keyClick(document->Editor(), Qt::Key_F5); }, "fmTextSounds");
        QVERIFY2(selected.contains(QStringLiteral("Документ1 (выделенный фрагмент)")), qPrintable(selected));
        QVERIFY2(selected.contains(QStringLiteral("Звуков: <b>5</b>")), qPrintable(selected));

        // Drops the selection but leaves the cursor at position 5; the whole text must be used
        // wherever the cursor stands.
        cursor.clearSelection();
        document->Editor()->setTextCursor(cursor);
        QAction *profile = item(main, QStringLiteral("Фоносемантика текста"));
        const QString whole = runAndRead([profile] { profile->trigger(); }, "fmTextProfile");
        // The bold tag closes right after the document's name, so no note about a fragment can
        // follow it inside.
        QVERIFY2(whole.contains(QStringLiteral("<b>Документ1</b>")), qPrintable(whole));
        QVERIFY(!whole.contains(QStringLiteral("выделенный")));
    }

    void fullReportHoldsBothSections()
    {
        QTemporaryDir folder;
        // QTemporaryDir::path() has no trailing slash, so one is added to the stored folder.
        QVERIFY(SettingsStore::SetStringValue(QStringLiteral("DefSavePath"), folder.path() + '/'));
        // A handle of the test's own keeps the library mapped, so its content can still be read
        // after the command has returned. Loading the same file again shares this one copy.
        void *preview = dlopen(PREVIEW_FIXTURE ".so", RTLD_NOW | RTLD_LOCAL);
        QVERIFY(preview);
        pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral(PREVIEW_FIXTURE));
        TfmTavMain main;
        main.show();
        TfmTavEditor *document = main.FileNew();
        document->Editor()->setPlainText(Text);
        TfmFullReport *dialog = main.plugIns()->fullReport();
        // Ticks both text items and clears the others, so exactly two sections are expected in the
        // page.
        for (QCheckBox *box : dialog->ReportCheckBoxes())
            box->setChecked(box->text().endsWith(QStringLiteral(" текста")));
        // Queued before the trigger, which does not return until the dialog is closed; the click
        // is delivered by the dialog's event loop.
        QTimer::singleShot(0, dialog, [dialog] {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btOK")), Qt::LeftButton);
        });
        main.actions().FilePrintAllReportCmd->trigger();
        // Puts the ordinary name back, since the replacement would otherwise outlast this test.
        pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral("pagepeek"));
        size_t size = 0;
        // The function returns the start of the content and writes its length to size, so the
        // string is built without relying on a terminating zero.
        const char *content =
            reinterpret_cast<const char *(*)(size_t *)>(dlsym(preview, "FixturePreviewContent"))(&size);
        const QString page = QString::fromStdString(cp1251::decode(std::string(content, size)));
        // Safe to release only now: page is a decoded copy and no longer points into the library.
        dlclose(preview);
        const qsizetype sounds = page.indexOf(QStringLiteral("Звуковой состав текста<br>Документ1"));
        const qsizetype profile = page.indexOf(QStringLiteral("Фоносемантика текста<br>Документ1"));
        // indexOf() gives -1 for a missing heading, so this checks both that the sections exist
        // and that the sounds come first.
        QVERIFY2(sounds > 0 && profile > sounds, qPrintable(page));
        QVERIFY(page.count(QStringLiteral("<table")) == 2);
        QVERIFY(page.contains(QStringLiteral("#ff0000")));
        QVERIFY(page.endsWith(QStringLiteral("</body></html>\r\n")));
    }
};

TARNAVEL_TEST_MAIN(TextPluginTest)
#include "tst_textplugin.moc"
