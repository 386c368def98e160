// The real file dialogs as the main window's file commands show them: the
// open dialog lists every document the program reads the first time; the
// save dialog starts with the last name and filter given in the run and adds
// the chosen filter's extension to a name typed without one; and the file a
// Save As writes for the name and filter given; a name with double quotes is
// one name.
#include "dialogs/dialogseam.h"
#include "dialogs/filedialogstate.h"
#include "modaldriver.h"
#include "testhelpers.h"
#include "qtestmain.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

class FileDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void openDialogListsEveryDocumentFirst();
    void saveDialogStartsWithTheLastName_data();
    void saveDialogStartsWithTheLastName();
    void saveTargetByFilter_data();
    void saveTargetByFilter();
    void nameWithQuotesTakenWhole_data();
    void nameWithQuotesTakenWhole();
    void missingQuotedNameTold();
};

namespace {

struct Seen
{
    QString filter, suffix;
    QStringList selected;
};

// Types `name` as the user types it: into the name field that has the
// focus. Without the focus, the dialog puts the file it picked from the text
// into the field in place of the text (a quoted name then loses everything
// but its last quoted part). False when the field never gets the focus.
bool typeName(QFileDialog *dialog, const QString &name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    dialog->activateWindow();
    edit->setFocus();
    if (!QTest::qWaitFor([edit] { return edit->hasFocus(); }, 5000))
        return false;
    edit->setText(name);
    return true;
}

// Runs the dialog of `state` with a driver that notes what it shows, then
// types `typed` (with the filter `choose` chosen, 0: as it is) and accepts.
bool runDialog(FileDialogState &state, bool save, Seen *seen, const QString &typed, int choose)
{
    ModalDriver driver;
    driver.expect(QStringLiteral("QFileDialog"), [&](QWidget *w) {
        auto *dialog = static_cast<QFileDialog *>(w);
        seen->filter = dialog->selectedNameFilter();
        seen->suffix = dialog->defaultSuffix();
        seen->selected = dialog->selectedFiles();
        if (choose > 0) {
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            types->setCurrentIndex(choose - 1);
            // As the user's choice signals it.
            emit types->activated(choose - 1);
            emit types->textActivated(types->currentText());
        }
        if (!typed.isEmpty())
            QVERIFY(typeName(dialog, typed));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    const bool accepted =
        save ? dialogs::saveFile(nullptr, state) : dialogs::openFile(nullptr, state);
    return accepted && driver.finished();
}

} // namespace

void FileDialogsTest::openDialogListsEveryDocumentFirst()
{
    QTemporaryDir dir;
    QFile(dir.filePath("a.rtf")).open(QIODevice::WriteOnly);
    std::unique_ptr<FileDialogState> state(dialogfilters::makeOpenDialog(nullptr));
    state->setInitialDir(dir.path());
    Seen seen;
    QVERIFY(runDialog(*state, false, &seen, QStringLiteral("a.rtf"), 0));
    QCOMPARE(seen.filter, QStringLiteral("Все документы (*.rtf *.txt *.doc *.docx *.odt)"));
    QCOMPARE(state->fileName(), dir.filePath("a.rtf"));
    QCOMPARE(state->filterIndex(), dialogfilters::OpenAllDocuments);
}

void FileDialogsTest::saveDialogStartsWithTheLastName_data()
{
    QTest::addColumn<int>("choose"); // the filter chosen in the dialog, 0: the last one
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("the last name as it was") << 0 << ""
                                             << "last.rtf";
    QTest::newRow("a new name under the last filter") << 0 << "new"
                                                      << "new.rtf";
    QTest::newRow("a new name under the text filter") << dialogfilters::SaveText << "new"
                                                      << "new.txt";
    QTest::newRow("all files: the default extension") << 4 << "new"
                                                      << "new.doc";
}

void FileDialogsTest::saveDialogStartsWithTheLastName()
{
    QFETCH(int, choose);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    std::unique_ptr<FileDialogState> state(dialogfilters::makeSaveDialog(nullptr));
    state->setInitialDir(dir.path());
    state->setFileName(dir.filePath("last.rtf"));
    state->setFilterIndex(dialogfilters::SaveRtf);
    Seen seen;
    QVERIFY(runDialog(*state, true, &seen, typed, choose));
    QCOMPARE(seen.selected, QStringList{dir.filePath("last.rtf")});
    QCOMPARE(seen.filter, QStringLiteral("Файлы RTF (*.rtf)"));
    QCOMPARE(seen.suffix, QStringLiteral("rtf"));
    QCOMPARE(state->fileName(), dir.filePath(saved));
    QCOMPARE(state->filterIndex(), choose > 0 ? choose : dialogfilters::SaveRtf);
}

void FileDialogsTest::saveTargetByFilter_data()
{
    using F = office::Format;
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::newRow("word replaces .rtf") << 1 << "/t/k.rtf"
                                        << "/t/k.doc" << int(F::Word);
    QTest::newRow("rtf replaces .txt") << 2 << "/t/y.txt"
                                       << "/t/y.rtf" << int(F::Rtf);
    QTest::newRow("text replaces .RTF") << 3 << "/t/Z.RTF"
                                        << "/t/Z.txt" << int(F::Text);
    QTest::newRow("word 2007 added") << 5 << "/t/r"
                                     << "/t/r.docx" << int(F::Docx);
    QTest::newRow("opendocument replaces .doc") << 6 << "/t/r.doc"
                                                << "/t/r.odt" << int(F::Odt);
    QTest::newRow("a dot in the folder is no extension") << 2 << "/t/my.texts/name"
                                                         << "/t/my.texts/name.rtf" << int(F::Rtf);
    QTest::newRow("a leading dot is no extension") << 3 << "/t/.notes"
                                                   << "/t/.notes.txt" << int(F::Text);
    QTest::newRow("all files: .doc added") << 4 << "/t/w"
                                           << "/t/w.doc" << int(F::Word);
    QTest::newRow("all files: t.txt as rtf") << 4 << "/t/t.txt"
                                             << "/t/t.txt" << int(F::Rtf);
    QTest::newRow("all files: w.abc as rtf") << 4 << "/t/w.abc"
                                             << "/t/w.abc" << int(F::Rtf);
    QTest::newRow("all files: .ODT through the office") << 4 << "/t/k.ODT"
                                                        << "/t/k.ODT" << int(F::Odt);
}

// The filter forces its extension; "all files" keeps the name as given.
void FileDialogsTest::saveTargetByFilter()
{
    QFETCH(int, filter);
    QFETCH(QString, given);
    QFETCH(QString, name);
    QFETCH(int, format);
    const dialogfilters::SaveTarget target = dialogfilters::saveTarget(given, filter);
    QCOMPARE(target.name, name);
    QCOMPARE(int(target.format), format);
}

void FileDialogsTest::nameWithQuotesTakenWhole_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("typed"); // "DIR/" stands for the dialog's folder
    QTest::addColumn<QString>("chosen");
    QTest::newRow("save: quotes inside") << true << "Мой \"текст\" ї"
                                         << "Мой \"текст\" ї.rtf";
    QTest::newRow("save: in another folder, with its extension")
        << true << "DIR/sub/-Глава \"Сон\".txt"
        << "sub/-Глава \"Сон\".txt";
    QTest::newRow("save: in the home folder") << true << "~/Глава \"Сон\""
                                              << "HOME/Глава \"Сон\".rtf";
    QTest::newRow("open: a file named with quotes") << false << "a\"b\".rtf"
                                                    << "a\"b\".rtf";
}

// Qt's dialog reads a name with double quotes as a list of quoted names (here
// it would save "текст" and open b); one file is chosen, named as typed.
void FileDialogsTest::nameWithQuotesTakenWhole()
{
    QFETCH(bool, save);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    for (const char *name : {"a\"b\".rtf", "b", "b.rtf", "текст"})
        QFile(dir.filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
    std::unique_ptr<FileDialogState> state(save ? dialogfilters::makeSaveDialog(nullptr)
                                                : dialogfilters::makeOpenDialog(nullptr));
    state->setInitialDir(dir.path());
    state->setFilterIndex(save ? dialogfilters::SaveRtf : dialogfilters::OpenAllDocuments);
    Seen seen;
    QVERIFY(runDialog(*state, save, &seen, typed.replace(QStringLiteral("DIR"), dir.path()), 0));
    QCOMPARE(state->fileName(),
             chosen.startsWith(QLatin1String("HOME/")) ? QDir::homePath() + chosen.mid(4)
                                                        : dir.filePath(chosen));
}

// A quoted name that names no file: the open dialog says so, as Qt's dialog
// does for other names, and stays open for another name.
void FileDialogsTest::missingQuotedNameTold()
{
    QTemporaryDir dir;
    std::unique_ptr<FileDialogState> state(dialogfilters::makeOpenDialog(nullptr));
    state->setInitialDir(dir.path());
    MessageRecorder messages;
    bool stayed = false;
    ModalDriver driver;
    driver.expect(QStringLiteral("QFileDialog"), [&](QWidget *w) {
        auto *dialog = static_cast<QFileDialog *>(w);
        QVERIFY(typeName(dialog, QStringLiteral("нет \"такого\".rtf")));
        QMetaObject::invokeMethod(dialog, "accept"); // as the Open button does
        stayed = dialog->isVisible();
        dialog->reject();
    });
    QVERIFY(!dialogs::openFile(nullptr, *state));
    QVERIFY(driver.finished());
    QVERIFY(stayed);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].icon, QMessageBox::Warning);
    QVERIFY2(messages.messages[0].text.startsWith(QStringLiteral("нет \"такого\".rtf\n")),
             qPrintable(messages.messages[0].text));
}

TARNAVEL_TEST_MAIN(FileDialogsTest)
#include "tst_filedialogs.moc"
