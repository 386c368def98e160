// The file commands through the real main window, without an office suite:
// New, Open of RTF and plain text, the recent-file list, Save, Save As, the
// overwrite question, the close query, failed writes, and Word files when no
// office can be used.
#include "filestesthelpers.h"
#include "officebridge.h"
#include "frame/recentfiles.h"
#include "nativenames.h"
#include "settingsstore.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <dirent.h>
#include <unistd.h>

class FileCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newNumbering();
    void openByContent_data();
    void openByContent();
    void openOfLargeDocument();
    void refusedOpenLeavesTheOthers_data();
    void refusedOpenLeavesTheOthers();
    void caretAtParagraphStartTakesTextFormat();
    void recentList_data();
    void recentList();
    void saveOfTextDocument();
    void saveByToolButtonOnly();
    void foreignNameOpensAndSavesInPlace();
    void saveAsByFilter_data();
    void saveAsByFilter();
    void saveRefused_data();
    void saveRefused();
    void untitledSaveAndCloseQuery();
    void noOfficeSuite();

private:
    FakeStore m_store;
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void FileCommandsTest::init()
{
    QVERIFY(m_store.loaded());
    m_store.reset();
}

void FileCommandsTest::newNumbering()
{
    auto guard = guardAgainstMessageBoxes();
    TfmTavMain main;
    TfmTavEditor *first = main.FileNew();
    QCOMPARE(main.FileNew()->DocumentName(), QStringLiteral("Документ2"));
    QCOMPARE(first->DocumentName(), QStringLiteral("Документ1"));
    first->close();
    QCOMPARE(main.FileNew()->DocumentName(), QStringLiteral("Документ3"));
}

void FileCommandsTest::openByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    const QByteArray rich = "{\\rtf1\\ansi\\ansicpg1251 {\\b \\'c6\\'e8\\'f0\\'ed\\'fb\\'e9} text}";
    QTest::newRow("rtf") << "a.rtf" << rich << "Жирный text" << true;
    // Upper-case ".DOC" holding rich text goes to our own reader.
    QTest::newRow("REPORT.DOC") << "REPORT.DOC" << rich << "Жирный text" << true;
    QTest::newRow("windows-1251") << "b.txt" << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0")
                                  << "Привет\nмир" << false;
    QTest::newRow("utf-8") << "c.txt" << QByteArray("Привет\nёж") << "Привет\nёж" << false;
    QTest::newRow("utf-8 bom") << "d.txt" << QByteArray("\xEF\xBB\xBFok\r\nда") << "ok\nда" << false;
}

void FileCommandsTest::openByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    auto guard = guardAgainstMessageBoxes();
    writeBytes(path(name), bytes);
    FileAnswers answers;
    answers.openName = path(name);
    DialogHandlers handlers(answers.handlers());
    TfmTavMain main;
    TfmTavEditor *untitled = main.FileNew();
    main.actions().FileOpenCmd->trigger();
    QCOMPARE(main.documentWindows().size(), 2);
    TfmTavEditor *window = main.ActiveDocumentWindow();
    QVERIFY(window != untitled);
    QCOMPARE(editorText(window), text);
    QCOMPARE(window->DocumentName(), path(name));
    QVERIFY(!window->Editor()->document()->isModified());
    QTextCursor cursor(window->Editor()->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().fontWeight() >= QFont::Bold, bold);
    QCOMPARE(main.OpenDialog()->initialDir(), m_dir.path());
    QCOMPARE(main.fileCommands()->recent()->path(1), path(name));
}

// A long document comes up at its top, whole, unchanged and with nothing to
// undo, is laid out a piece at a time, and takes typing at once.
// Opens `name` with the Open command, its dialog answered with the name.
TfmTavEditor *openThroughDialog(TfmTavMain &main, const QString &name)
{
    FileAnswers answers;
    answers.openName = name;
    DialogHandlers handlers(answers.handlers());
    main.actions().FileOpenCmd->trigger();
    return main.ActiveDocumentWindow();
}

// A file that cannot be read is said so; the new window stays empty, as after
// any failed read, and the documents open already stay as they are.
void FileCommandsTest::refusedOpenLeavesTheOthers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("above 1 GB") << "huge" << "Файл больше 1 ГБ";
    QTest::newRow("no access") << "no access" << "Доступ запрещён";
}

void FileCommandsTest::refusedOpenLeavesTheOthers()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString name = path("отказ.txt");
    // Text as far as the check for foreign files reads, then a sparse rest.
    writeBytes(name, QByteArray(1 << 20, 'a'));
    if (kind == "huge") {
        QFile file(name);
        QVERIFY(file.resize(docio::MaxDocumentBytes + 1)); // sparse: costs no disk
    } else {
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QVERIFY(QFile::setPermissions(name, QFile::WriteOwner));
    }
    MessageRecorder messages;
    TfmTavMain main;
    TfmTavEditor *before = main.FileNew();
    before->Editor()->insertPlainText(QStringLiteral("несохранённое"));
    QVERIFY(!main.fileCommands()->openFile(name));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].text.contains(reason), qPrintable(messages.messages[0].text));
    QCOMPARE(main.documentWindows().size(), 2);
    TfmTavEditor *empty = main.ActiveDocumentWindow();
    QVERIFY(empty != before);
    QVERIFY(editorText(empty).isEmpty());
    QVERIFY(empty->DocumentName().isEmpty());
    QCOMPARE(editorText(before), QStringLiteral("несохранённое"));
    QCOMPARE(main.fileCommands()->recent()->RecentCount(), 0);
    QFile::remove(name);
}

// The bytes of each name in a folder, as the file system holds them.
QList<QByteArray> folderEntries(const QString &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(filenames::toNative(folder).constData())) {
        while (const dirent *entry = ::readdir(dir))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, ".."))
                names << QByteArray(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// A file whose name is not UTF-8 (Windows-1251 here, as archives from
// Windows bring them) opens from the path the command line and the hand-over
// take, shows its name readably, and Save writes it under its own name, not
// under one with '?' in place of each letter; the recent list keeps the name.
void FileCommandsTest::foreignNameOpensAndSavesInPlace()
{
    auto guard = guardAgainstMessageBoxes();
    const auto clean = qScopeGuard([&] { nativenames::removeTree(path("foreign")); });
    const QString folder = path("foreign");
    QVERIFY(nativenames::makeFolder(folder));
    const QByteArray leaf = "\xD1\xE5\xE0\xED\xF1.rtf"; // "Сеанс.rtf"
    const QString name = folder + '/' + filenames::fromNative(leaf);
    QVERIFY(nativenames::write(name, "{\\rtf1\\ansi\\ansicpg1251 \\'d2\\'e5\\'ea\\'f1\\'f2}"));
    SettingsStore::SetBoolValue(QStringLiteral("SaveRecentFiles"), true);
    FileAnswers answers;
    DialogHandlers handlers(answers.handlers());
    {
        TfmTavMain main;
        TfmTavEditor *window = main.fileCommands()->openFile(name);
        QVERIFY(window);
        QCOMPARE(editorText(window), QStringLiteral("Текст"));
        QCOMPARE(window->DocumentName(), name);
        QVERIFY(window->windowTitle().startsWith(QString(4, QChar::ReplacementCharacter)));
        window->Editor()->moveCursor(QTextCursor::End);
        window->Editor()->insertPlainText(QStringLiteral(" дописан"));
        main.actions().FileSaveCmd->trigger();
        QCOMPARE(answers.saved, 0);
        QVERIFY(!window->Editor()->document()->isModified());
        QCOMPARE(main.fileCommands()->recent()->path(1), name);
    }
    QCOMPARE(folderEntries(folder), QList<QByteArray>{leaf});
    QTextDocument saved;
    QVERIFY(docio::loadBytes(nativenames::read(name), &saved, nullptr));
    QCOMPARE(saved.toPlainText(), QStringLiteral("Текст дописан"));
    QCOMPARE(filenames::toNative(SettingsStore::GetStringValue(QStringLiteral("File1"))),
             filenames::toNative(name));
}

// A file whose paragraph mark is formatted unlike its text (as other word
// processors write it): at the caret before the text, the tool bar shows,
// and typing takes, the text's format, not the mark's.
void FileCommandsTest::caretAtParagraphStartTakesTextFormat()
{
    auto guard = guardAgainstMessageBoxes();
    const QString name = path(QStringLiteral("marks.rtf"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}"
               "\\pard\\plain\\f0\\fs28\\b Bold\\plain\\f0\\fs20\\par"
               "\\pard\\plain\\f0\\fs20 plain\\par}");
    file.close();
    TfmTavMain main(QSize(1024, 768));
    main.show();
    TfmTavEditor *window = openThroughDialog(main, name);
    QVERIFY(window);
    TRichEdit *editor = window->Editor();
    QCOMPARE(editor->textCursor().position(), 0);
    QVERIFY(main.actions().FormatBoldCmd->isChecked());
    QCOMPARE(main.formatControls().FontSize->text(), QStringLiteral("14"));

    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_X);
    QTextCursor typed(editor->document());
    typed.setPosition(1);
    QCOMPARE(typed.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(typed.charFormat().fontPointSize(), 14.0);

    // The second paragraph's text and mark agree: nothing changes there.
    QTextCursor second(editor->document()->findBlockByNumber(1));
    editor->setTextCursor(second);
    QVERIFY(!main.actions().FormatBoldCmd->isChecked());
    QCOMPARE(main.formatControls().FontSize->text(), QStringLiteral("10"));
    editor->document()->setModified(false);
}

void FileCommandsTest::openOfLargeDocument()
{
    auto guard = guardAgainstMessageBoxes();
    QTextDocument source;
    QTextCursor cursor(&source);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Начало"), bold);
    cursor.insertText(QStringLiteral(" текста.\n"), QTextCharFormat());
    for (int i = 0; i < 5000; ++i)
        cursor.insertText(QStringLiteral("Абзац %1 длинного документа, который читается долго.\n").arg(i));
    cursor.insertText(QStringLiteral("Конец."));
    const QString name = path(QStringLiteral("large.rtf"));
    QVERIFY(docio::save(source, name, docio::Format::Rtf, nullptr));

    TfmTavMain main(QSize(1024, 768));
    main.show();
    TfmTavEditor *window = openThroughDialog(main, name);
    QVERIFY(window);
    TRichEdit *editor = window->Editor();
    QTextDocument *document = editor->document();
    QCOMPARE(editorText(window), source.toPlainText());
    QCOMPARE(window->windowTitle(), QStringLiteral("large.rtf - Тарнавел"));
    QCOMPARE(main.fileCommands()->recent()->path(1), name);
    QVERIFY(!document->isModified());
    QVERIFY(!document->isUndoAvailable());
    QVERIFY(!main.actions().EditUndoCmd->isEnabled());
    QCOMPARE(editor->textCursor().position(), 0);
    QCOMPARE(main.statusPanel(0)->text(), QStringLiteral("Строка:   1 Поз:   1"));
    QCOMPARE(main.statusPanel(1)->text(), QString());
    QVERIFY(!editor->isLaidOutTo(document->lastBlock().position()));
    QTRY_VERIFY(editor->isLaidOutTo(document->lastBlock().position()));

    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_X);
    QVERIFY(editorText(window).startsWith(QStringLiteral("xНачало")));
    QVERIFY(document->isModified());
    QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("Изменен"));
    QVERIFY(main.actions().EditUndoCmd->isEnabled());
    main.actions().EditUndoCmd->trigger();
    QCOMPARE(editorText(window), source.toPlainText());
    MessageRecorder no(QMessageBox::No);
    main.close();
}

// Each step opens a file ("a.rtf"), clicks an entry ("#3"), or opens a
// missing file ("-gone.rtf"). Captions are listed newest first.
void FileCommandsTest::recentList_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("same file twice") << true << QStringList{"a.rtf", "b.txt", "a.rtf"}
                                     << QStringList{"a.rtf", "b.txt", "a.rtf"};
    QTest::newRow("fifth drops oldest")
        << true << QStringList{"a.rtf", "b.txt", "c.txt", "d.txt", "e.txt"}
        << QStringList{"e.txt", "d.txt", "c.txt", "b.txt"};
    QTest::newRow("entry 3 of three") << true << QStringList{"a.rtf", "b.txt", "c.txt", "#3"}
                                      << QStringList{"a.rtf", "c.txt", "b.txt", "a.rtf"};
    QTest::newRow("entry 3 of four")
        << true << QStringList{"a.rtf", "b.txt", "c.txt", "d.txt", "#3"}
        << QStringList{"b.txt", "d.txt", "c.txt", "b.txt"};
    QTest::newRow("missing file") << true << QStringList{"a.rtf", "-gone.rtf"}
                                  << QStringList{"a.rtf"};
    QTest::newRow("not remembered") << false << QStringList{"a.rtf", "b.txt"}
                                    << QStringList{"b.txt", "a.rtf"};
}

void FileCommandsTest::recentList()
{
    QFETCH(bool, remember);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, entries);
    auto guard = guardAgainstMessageBoxes();
    for (const char *name : {"a.rtf", "b.txt", "c.txt", "d.txt", "e.txt"})
        writeBytes(path(QLatin1String(name)), "text");
    SettingsStore::SetBoolValue(QStringLiteral("SaveRecentFiles"), remember);
    FileAnswers answers;
    DialogHandlers handlers(answers.handlers());
    QStringList captions;
    for (int n = 1; n <= entries.size(); ++n)
        captions << QStringLiteral("&%1: %2").arg(n).arg(path(entries[n - 1]));
    const auto menuCaptions = [](TfmTavMain &main) {
        QMenu *menu = main.findChild<QMenu *>(QStringLiteral("FileMenu"));
        const QList<QAction *> items = menu->actions();
        QStringList result;
        for (int i = RecentFiles::FirstPosition; RecentFiles::isEntry(items.at(i)); ++i)
            result << items.at(i)->text();
        // The entries stand between "Печать" and the full report.
        if (items.at(RecentFiles::FirstPosition - 1) != main.actions().FilePrintCmd ||
            items.at(RecentFiles::FirstPosition + int(result.size())) !=
                main.actions().FilePrintAllReportCmd)
            result << QStringLiteral("(misplaced)");
        return result;
    };
    {
        TfmTavMain main;
        RecentFiles *recent = main.fileCommands()->recent();
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1Char('#'))) {
                main.fileCommands()->FileOpen(recent->RecentItems().at(step.mid(1).toInt() - 1));
                continue;
            }
            answers.openName = path(step.startsWith(QLatin1Char('-')) ? step.mid(1) : step);
            main.actions().FileOpenCmd->trigger();
        }
        QCOMPARE(recent->RecentCount(), int(entries.size()));
        QCOMPARE(menuCaptions(main), captions);
    }
    // Stored at exit and built again at the next start, only when remembered.
    QCOMPARE(SettingsStore::GetStringValue(QStringLiteral("File1")),
             remember ? path(entries[0]) : QString());
    TfmTavMain next;
    QCOMPARE(menuCaptions(next), remember ? captions : QStringList());
}

// Save writes a text file as text whatever the save dialog's last filter
// (a filter-driven Save once turned notes into RTF markup). A file that was
// pure ASCII is written as Windows-1251.
void FileCommandsTest::saveOfTextDocument()
{
    auto guard = guardAgainstMessageBoxes();
    writeBytes(path("b.txt"), "plain");
    FileAnswers answers;
    answers.openName = path("b.txt");
    DialogHandlers handlers(answers.handlers());
    TfmTavMain main;
    TfmTavEditor *window = main.fileCommands()->FileOpen();
    QVERIFY(window);
    QByteArray typed;
    for (int filter : {1, dialogfilters::SaveRtf, dialogfilters::SaveText}) {
        main.SaveDialog()->setFilterIndex(filter);
        window->Editor()->insertPlainText(QStringLiteral("Ж"));
        typed += "\xC6"; // Ж in Windows-1251
        main.actions().FileSaveCmd->trigger();
        QCOMPARE(fileBytes(path("b.txt")), typed + "plain");
        QVERIFY(!window->Editor()->document()->isModified());
    }
    QCOMPARE(answers.saved, 0);
}

// Save has no key and no File-menu entry: Ctrl+S in the text changes
// nothing, and the tool button saves under the document's name without a
// dialog; an untitled document is given a name first.
void FileCommandsTest::saveByToolButtonOnly()
{
    auto guard = guardAgainstMessageBoxes();
    writeBytes(path("s.rtf"), "{\\rtf1 old}");
    FileAnswers answers;
    answers.openName = path("s.rtf");
    DialogHandlers handlers(answers.handlers());
    TfmTavMain main(QSize(1024, 768));
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    const QList<QAction *> menu = main.findChild<QMenu *>(QStringLiteral("FileMenu"))->actions();
    QVERIFY(!menu.contains(main.actions().FileSaveCmd));
    auto *saveButton = main.findChild<QToolButton *>(QStringLiteral("SaveButton"));
    QVERIFY(saveButton && saveButton->defaultAction() == main.actions().FileSaveCmd);

    TfmTavEditor *window = main.fileCommands()->FileOpen();
    QVERIFY(window);
    TRichEdit *editor = window->Editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("new "));
    QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("Изменен"));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("new old"));
    QCOMPARE(fileBytes(path("s.rtf")), QByteArray("{\\rtf1 old}"));
    QVERIFY(editor->document()->isModified());
    QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("Изменен"));
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QVERIFY(fileBytes(path("s.rtf")).contains("new old"));
    QVERIFY(!editor->document()->isModified());
    QCOMPARE(main.statusPanel(1)->text(), QString());
    QCOMPARE(answers.saved, 0);

    TfmTavEditor *draft = main.FileNew();
    draft->Editor()->setFocus();
    QTest::keyClicks(draft->Editor(), QStringLiteral("draft"));
    answers.saveName = path("keyed");
    answers.saveFilter = 2;
    QTest::keyClick(draft->Editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answers.saved, 0); // no dialog either
    QVERIFY(draft->Editor()->document()->isModified());
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QCOMPARE(answers.saved, 1);
    QCOMPARE(draft->DocumentName(), path("keyed.rtf"));
    QVERIFY(fileBytes(path("keyed.rtf")).contains("draft"));
}

// The filter forces its extension on the name typed, whatever extension it
// had; under "all files" the name stays as typed and is written as RTF. A
// new document saved as text is Windows-1251.
void FileCommandsTest::saveAsByFilter_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    const QByteArray rtf("{\\rtf"), text("\xd2\xe5\xea\xf1\xf2"); // "Текст" in Windows-1251
    QTest::newRow("rtf, typed x") << 2 << "x" << "x.rtf" << rtf;
    QTest::newRow("rtf replaces .txt") << 2 << "y.txt"
                                       << "y.rtf" << rtf;
    QTest::newRow("text, typed z") << 3 << "z" << "z.txt" << text;
    QTest::newRow("text replaces .RTF") << 3 << "Z.RTF"
                                        << "Z.txt" << text;
    QTest::newRow("rtf replaces another extension") << 2 << "notes.v2"
                                                    << "notes.rtf" << rtf;
    QTest::newRow("rtf, a trailing dot") << 2 << "dot." << "dot.rtf" << rtf;
    QTest::newRow("all files keeps name") << 4 << "w.abc" << "w.abc" << rtf;
    QTest::newRow("all files, typed t.txt: rtf") << 4 << "t.txt"
                                                 << "t.txt" << rtf;
}

void FileCommandsTest::saveAsByFilter()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    auto guard = guardAgainstMessageBoxes();
    FileAnswers answers;
    answers.saveName = path(typed);
    answers.saveFilter = filter;
    DialogHandlers handlers(answers.handlers());
    TfmTavMain main;
    TfmTavEditor *window = main.FileNew();
    window->Editor()->insertPlainText(QStringLiteral("Текст"));
    main.actions().FileSaveAsCmd->trigger();
    QVERIFY2(fileBytes(path(written)).startsWith(start), fileBytes(path(written)).left(40));
    QCOMPARE(QDir(m_dir.path()).entryList({typed.section('.', 0, 0) + "*"}, QDir::Files),
             QStringList{written});
    QCOMPARE(window->DocumentName(), path(written));
    QCOMPARE(window->windowTitle(), written + QStringLiteral(" - Тарнавел"));
    QVERIFY(!window->Editor()->document()->isModified());
    QCOMPARE(main.SaveDialog()->initialDir(), m_dir.path());
    // The recent list grows only by opens; the next Save As starts with the
    // file's name.
    QCOMPARE(main.fileCommands()->recent()->RecentCount(), 0);
    QCOMPARE(main.SaveDialog()->fileName(), path(written));
    QFile::remove(path(written));
}

namespace {

enum class Refusal
{
    AnswerNo, // to the question whether to overwrite
    AnswerCancel,
    ReadOnlyFolder,    // the old file, not writable, lies in a folder that takes no new files
    NameTakenByFolder, // the name is a folder's
};

} // namespace

Q_DECLARE_METATYPE(Refusal)

void FileCommandsTest::saveRefused_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("overwrite answered No") << Refusal::AnswerNo;
    QTest::newRow("overwrite answered Cancel") << Refusal::AnswerCancel;
    QTest::newRow("read-only folder") << Refusal::ReadOnlyFolder;
    QTest::newRow("name taken by a folder") << Refusal::NameTakenByFolder;
}

// A Save As refused by the user or by the file system leaves the old file
// whole and the document as it was: its name, its changes, and (after the
// user's refusal) the save dialog's folder. A failure is reported with the
// target's name.
void FileCommandsTest::saveRefused()
{
    QFETCH(Refusal, refusal);
    const bool userRefuses = refusal == Refusal::AnswerNo || refusal == Refusal::AnswerCancel;
    if (refusal == Refusal::ReadOnlyFolder && ::geteuid() == 0)
        QSKIP("permissions do not bind the super-user");
    QTemporaryDir dir;
    const QString folder = refusal == Refusal::ReadOnlyFolder      ? dir.filePath("locked")
                           : refusal == Refusal::NameTakenByFolder ? dir.filePath("taken.rtf")
                                                                   : dir.path();
    QDir().mkpath(folder);
    const QString target = refusal == Refusal::NameTakenByFolder ? folder : folder + "/old.rtf";
    writeBytes(folder + "/old.rtf", "old");
    writeBytes(dir.filePath("a.rtf"), "{\\rtf1 a}");
    FileAnswers answers;
    answers.openName = dir.filePath("a.rtf");
    DialogHandlers handlers(answers.handlers());
    MessageRecorder messages;
    TfmTavMain main;
    // The user's refusals on a new document, the file system's on an opened one.
    TfmTavEditor *window = userRefuses ? main.FileNew() : main.fileCommands()->FileOpen();
    QVERIFY(window);
    const QString name = window->DocumentName();
    QCOMPARE(name, userRefuses ? QStringLiteral("Документ1") : dir.filePath("a.rtf"));
    window->Editor()->insertPlainText(QStringLiteral("changed "));
    const QString text = window->Editor()->toPlainText();
    if (refusal == Refusal::ReadOnlyFolder) {
        QFile::setPermissions(folder + "/old.rtf", QFile::ReadOwner);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    main.SaveDialog()->setInitialDir(QStringLiteral("/before"));
    answers.saveName = target;
    answers.saveFilter = 2;
    messages.answer(refusal == Refusal::AnswerNo       ? QMessageBox::No
                    : refusal == Refusal::AnswerCancel ? QMessageBox::Cancel
                                                       : QMessageBox::Yes);
    main.actions().FileSaveAsCmd->trigger();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(messages.messages.size(), userRefuses ? 1 : 2);
    QCOMPARE(messages.messages[0].caption, QStringLiteral("Подтвердить"));
    QCOMPARE(messages.messages[0].text,
             QStringLiteral("Файл %1 уже существует, переписать?").arg(target));
    if (!userRefuses) {
        QCOMPARE(messages.messages[1].caption, QStringLiteral("Ошибка"));
        QVERIFY2(messages.messages[1].text.contains(QDir::toNativeSeparators(target)),
                 qPrintable(messages.messages[1].text));
    }
    QCOMPARE(fileBytes(folder + "/old.rtf"), QByteArray("old"));
    QCOMPARE(window->DocumentName(), name);
    QCOMPARE(window->Editor()->toPlainText(), text);
    QVERIFY(window->Editor()->document()->isModified());
    if (userRefuses)
        QCOMPARE(main.SaveDialog()->initialDir(), QStringLiteral("/before"));
}

void FileCommandsTest::untitledSaveAndCloseQuery()
{
    FileAnswers answers;
    DialogHandlers handlers(answers.handlers());
    MessageRecorder messages;
    TfmTavMain main;
    TfmTavEditor *window = main.FileNew();
    window->Editor()->insertPlainText(QStringLiteral("draft"));
    main.actions().FileSaveCmd->trigger(); // cancelled dialog: nothing happens
    QCOMPARE(answers.saved, 1);
    QVERIFY(window->Editor()->document()->isModified());
    QCOMPARE(window->DocumentName(), QStringLiteral("Документ1"));
    QCOMPARE(window->Editor()->toPlainText(), QStringLiteral("draft"));
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(!QFile::exists(path("draft.rtf")));

    answers.saveName = path("draft");
    answers.saveFilter = 2;
    messages.answer(QMessageBox::Yes); // "Сохранить изменения в файле Документ1?"
    QVERIFY(window->close());
    QCOMPARE(answers.saved, 2);
    QVERIFY(fileBytes(path("draft.rtf")).startsWith("{\\rtf"));
    QVERIFY(main.documentWindows().isEmpty());
}

void FileCommandsTest::noOfficeSuite()
{
    office::shutdown(); // an office the earlier dialogs warmed up
    SettingsStore::SetStringValue(QStringLiteral("OfficePath"), QStringLiteral("/no/such/soffice"));
    writeBytes(path("w.doc"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest");
    FileAnswers answers;
    answers.openName = path("w.doc");
    DialogHandlers handlers(answers.handlers());
    MessageRecorder messages;
    TfmTavMain main;
    // Open: the message once; the new window stays empty and unnamed.
    TfmTavEditor *window = main.fileCommands()->FileOpen();
    QCOMPARE(messages.messages.size(), 1);
    // The designed text as it stands; the reason below it: the setting that
    // points nowhere.
    QCOMPARE(messages.messages[0].text, QStringLiteral("Использование Microsoft Word невозможно"));
    const QString reason = messages.messages[0].details;
    QVERIFY2(reason.contains(QStringLiteral("OfficePath")) &&
                 reason.contains(QStringLiteral("/no/such/soffice")),
             qPrintable(reason));
    QCOMPARE(messages.messages[0].icon, QMessageBox::Critical);
    QVERIFY(window && editorText(window).isEmpty());

    // Save As Word: the message once, nothing written, still modified.
    TfmTavEditor *draft = main.FileNew();
    draft->Editor()->insertPlainText(QStringLiteral("draft"));
    answers.saveName = path("out");
    answers.saveFilter = 1;
    main.actions().FileSaveAsCmd->trigger();
    QCOMPARE(messages.messages.size(), 2);
    QCOMPARE(messages.messages[1].text, messages.messages[0].text);
    QVERIFY(!QFile::exists(path("out.doc")));
    QVERIFY(draft->Editor()->document()->isModified());
    QCOMPARE(draft->DocumentName(), QStringLiteral("Документ1"));

    // Save of a Word file: the same, the old file untouched.
    TfmTavEditor *word = main.CreateDocumentWindow();
    word->AssignDocumentName(path("w.doc"));
    word->Editor()->insertPlainText(QStringLiteral("x"));
    main.actions().FileSaveCmd->trigger();
    QCOMPARE(messages.messages.size(), 3);
    QVERIFY(fileBytes(path("w.doc")).endsWith("rest"));
    QVERIFY(word->Editor()->document()->isModified());
}

QTEST_MAIN(FileCommandsTest)
#include "tst_filecommands.moc"
