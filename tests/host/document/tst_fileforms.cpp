// Files keep what they are, through the real windows: Save writes a document
// back in the format, encoding and line ends its file had (byte for byte
// when nothing changed), whatever the save dialog's last filter; formatting
// a plain-text file cannot keep is asked about once; files that are no
// document are refused without a window; and a document in a folder that
// takes no new files is written in place.
#include "filestesthelpers.h"
#include "filenames.h"
#include "nativenames.h"
#include "frame/mainactions.h"
#include "frame/recentfiles.h"
#include "prerequisites.h"
#include "qtestmain.h"
#include "rtfcodec.h"
#include "safesave.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

QByteArray windows1251(const char *utf8)
{
    QByteArray out;
    for (const QChar c : QString::fromUtf8(utf8))
        out += c.unicode() < 0x80   ? char(c.unicode())
               : c == QChar(0x0451) ? '\xB8' // ё
                                    : char(c.unicode() - 0x0410 + 0xC0);
    return out;
}

// The RTF our writer makes of a document with the editor's face and size:
// what a Save of an unchanged RTF document must write again.
QByteArray ourRtf()
{
    QTextDocument document;
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman")});
    font.setPointSize(10);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Жирное"), bold);
    cursor.insertText(QStringLiteral(" и простое"), QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Второй абзац"));
    return rtf::write(document);
}

// Sets or clears an inode flag (immutable) on a file or folder.
bool setInodeFlag(const QString &path, int flag, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// Makes a file or folder unwritable: its write permission off, or for the
// super-user, whom permissions do not bind, its immutable flag on. A folder
// so locked takes no new files; its files stay writable.
bool lock(const QString &path, bool locked)
{
    if (::geteuid() == 0)
        return setInodeFlag(path, FS_IMMUTABLE_FL, locked);
    const bool folder = QFileInfo(path).isDir();
    QFile::Permissions p = QFile::ReadOwner | (folder ? QFile::ExeOwner : QFile::Permissions());
    if (!locked)
        p |= QFile::WriteOwner;
    return QFile::setPermissions(path, p);
}

} // namespace

class FileFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void saveKeepsWhatTheFileIs_data();
    void saveKeepsWhatTheFileIs();
    void characterOutsideWindows1251();
    void newTextFile_data();
    void newTextFile();
    void formattingAndPlainText_data();
    void formattingAndPlainText();
    void foreignFilesRefused_data();
    void foreignFilesRefused();
    void folderTakingNoNewFiles_data();
    void folderTakingNoNewFiles();
    void readOnlyFileAsQtDoes_data();
    void readOnlyFileAsQtDoes();

private:
    FakeStore m_store;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void FileFormsTest::init()
{
    QVERIFY(m_store.loaded());
    m_store.reset();
    m_dir = std::make_unique<QTemporaryDir>();
}

void FileFormsTest::saveKeepsWhatTheFileIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed"); // at the start; empty: saved unchanged
    QTest::addColumn<QByteArray>("saved");
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray utf8 = "Привет\nмир\n";
    QTest::newRow("utf-8, lf") << "a.txt" << utf8 << "" << utf8;
    QTest::newRow("utf-8, lf, typed") << "a.txt" << utf8 << "Ж"
                                      << "Ж" + utf8;
    QTest::newRow("utf-8 with its mark, cr lf") << "b.txt" << bom + "Привет\r\nмир"
                                                << "" << bom + "Привет\r\nмир";
    QTest::newRow("utf-8 with its mark, cr lf, typed") << "b.txt" << bom + "Привет\r\nмир"
                                                       << "Ж" << bom + "ЖПривет\r\nмир";
    const QByteArray cp = windows1251("Привет\r\nмир ёж\r\n");
    QTest::newRow("windows-1251, cr lf") << "c.txt" << cp << "" << cp;
    QTest::newRow("windows-1251, cr lf, typed") << "c.txt" << cp << "Ж" << windows1251("Ж") + cp;
    QTest::newRow("windows-1251, lf, typed")
        << "c.txt" << windows1251("Привет\nмир") << "Ж" << windows1251("ЖПривет\nмир");
    // A no-break space is a character of its own in either encoding.
    QTest::newRow("windows-1251, no-break space") << "nb.txt"
                                                  << QByteArray("a\xA0"
                                                                "b")
                                                  << ""
                                                  << QByteArray("a\xA0"
                                                                "b");
    // Pure ASCII tells no encoding: such a file is Windows-1251, its line
    // ends kept, CR LF for a file of one line.
    QTest::newRow("ascii, cr lf, cyrillic typed: windows-1251")
        << "d.txt" << QByteArray("plain\r\ntext\r\n") << "Ж" << QByteArray("\xC6plain\r\ntext\r\n");
    QTest::newRow("ascii, lf, cyrillic typed: windows-1251, lf")
        << "d.txt" << QByteArray("plain\ntext\n") << "Ж" << QByteArray("\xC6plain\ntext\n");
    QTest::newRow("ascii, one line, a line typed: cr lf") << "d.txt" << QByteArray("plain") << "Ж\n"
                                                          << QByteArray("\xC6\r\nplain");
    QTest::newRow("ascii, lf, a character outside windows-1251: utf-8 with its mark")
        << "d.txt" << QByteArray("plain\n") << "α" << bom + "αplain\n";
    QTest::newRow("utf-8, one line, a line typed: lf") << "a.txt" << QByteArray("ёж") << "Ж\n"
                                                       << QByteArray("Ж\nёж");
    QTest::newRow("windows-1251, one line, a line typed: cr lf")
        << "c.txt" << windows1251("ёж") << "Ж\n"
        << windows1251("Ж\r\nёж");
    QTest::newRow("lone cr") << "e.txt" << QByteArray("one\rtwo") << "" << QByteArray("one\rtwo");
    QTest::newRow("utf-16 with its mark")
        << "f.txt" << utf16le("Привет\r\nмир") << "Ж" << utf16le("ЖПривет\r\nмир");
    // Content first: the name says one thing, the file another.
    QTest::newRow("text in a file named .rtf stays text")
        << "g.rtf" << QByteArray("plain") << "Ж" << QByteArray("\xC6plain");
    const QByteArray rich = ourRtf();
    QTest::newRow("rtf in a file named .txt stays rtf") << "h.txt" << rich << "" << rich;
    QTest::newRow("our rtf, unchanged") << "i.rtf" << rich << "" << rich;
}

// The save dialog's last filter says the other format each time: it must not
// matter for Save.
void FileFormsTest::saveKeepsWhatTheFileIs()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    auto guard = guardAgainstMessageBoxes();
    writeBytes(path(name), bytes);
    TfmTavMain main;
    TfmTavEditor *window = openWithDialog(main, path(name));
    QVERIFY(window);
    TRichEdit *editor = window->Editor();
    if (!typed.isEmpty()) {
        editor->moveCursor(QTextCursor::Start);
        editor->insertPlainText(typed);
    }
    const bool rich = saved.startsWith("{\\rtf");
    main.SaveDialog()->setFilterIndex(rich ? dialogfilters::SaveText : dialogfilters::SaveRtf);
    main.actions().FileSaveCmd->trigger();
    QCOMPARE(fileBytes(path(name)), saved);
    QVERIFY(!editor->document()->isModified());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{name});
    // And the next Save the same.
    main.actions().FileSaveCmd->trigger();
    QCOMPARE(fileBytes(path(name)), saved);
}

// A Windows-1251 text that gains a character the code page lacks is saved as
// UTF-8 with a byte-order mark and its line ends, and the status bar says so
// once: the file is UTF-8 from then on.
void FileFormsTest::characterOutsideWindows1251()
{
    auto guard = guardAgainstMessageBoxes();
    writeBytes(path("c.txt"), windows1251("мир\r\nдом"));
    TfmTavMain main;
    main.show();
    TfmTavEditor *window = openWithDialog(main, path("c.txt"));
    QVERIFY(window);
    window->Editor()->moveCursor(QTextCursor::Start);
    window->Editor()->insertPlainText(QStringLiteral("α"));
    main.actions().FileSaveCmd->trigger();
    QCOMPARE(fileBytes(path("c.txt")), QByteArray("\xEF\xBB\xBF") + "αмир\r\nдом");
    QStatusBar *bar = main.statusBar();
    QCOMPARE(bar->currentMessage(),
             QStringLiteral("Файл c.txt сохранен в кодировке UTF-8 (с меткой порядка байтов): в "
                            "тексте есть знаки, которых нет в Windows-1251."));

    bar->clearMessage();
    window->Editor()->insertPlainText(QStringLiteral("x"));
    main.actions().FileSaveCmd->trigger();
    QCOMPARE(fileBytes(path("c.txt")), QByteArray("\xEF\xBB\xBF") + "αxмир\r\nдом");
    QCOMPARE(bar->currentMessage(), QString());
}

void FileFormsTest::newTextFile_data()
{
    QTest::addColumn<bool>("fromRtf"); // read from an RTF file first, else a new document
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("notice");
    const QString utf8Notice =
        QStringLiteral("Файл n.txt сохранен в кодировке UTF-8 (с меткой порядка байтов): в тексте "
                       "есть знаки, которых нет в Windows-1251.");
    QTest::newRow("new: windows-1251, cr lf")
        << false << "Первая\nвторая" << windows1251("Первая\r\nвторая") << QString();
    QTest::newRow("new, a character outside windows-1251: utf-8 with its mark, cr lf")
        << false << "Первая α\nвторая" << QByteArray("\xEF\xBB\xBFПервая α\r\nвторая")
        << utf8Notice;
    QTest::newRow("read from rtf: windows-1251, cr lf")
        << true << "Первая\nвторая" << windows1251("Первая\r\nвторая") << QString();
}

// A document that has no text file of its own is saved as text in
// Windows-1251 with CR LF line ends, or as UTF-8 with a byte-order mark when
// a character does not fit (and the status bar says why).
void FileFormsTest::newTextFile()
{
    QFETCH(bool, fromRtf);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    QFETCH(QString, notice);
    // Text read from RTF carries its face and size: asked, and agreed.
    MessageRecorder agreed(QMessageBox::Yes);
    TfmTavMain main;
    main.show();
    TfmTavEditor *window = main.FileNew();
    if (fromRtf) {
        QTextDocument source;
        source.setPlainText(text);
        QVERIFY(docio::save(source, path("n.rtf"), docio::Format::Rtf, nullptr));
        window = openWithDialog(main, path("n.rtf"));
        QVERIFY(window);
    } else {
        window->Editor()->insertPlainText(text);
    }
    FileAnswers answers;
    answers.saveName = path("n");
    answers.saveFilter = dialogfilters::SaveText;
    DialogHandlers handlers(answers.handlers());
    main.actions().FileSaveAsCmd->trigger();
    QCOMPARE(fileBytes(path("n.txt")), saved);
    QCOMPARE(main.statusBar()->currentMessage(), notice);
    QVERIFY(!window->Editor()->document()->isModified());
    QCOMPARE(agreed.messages.size(), fromRtf ? 1 : 0);
}

void FileFormsTest::formattingAndPlainText_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Да: saved as text") << QMessageBox::Yes;
    QTest::newRow("Нет: Save As with the RTF filter") << QMessageBox::No;
    QTest::newRow("Отмена: nothing saved") << QMessageBox::Cancel;
}

// A plain-text document made bold is asked about at Save, once per document.
void FileFormsTest::formattingAndPlainText()
{
    QFETCH(QMessageBox::StandardButton, answer);
    const QByteArray text = "Простой текст\n";
    writeBytes(path("a.txt"), text);
    MessageRecorder messages(QMessageBox::Cancel);
    messages.answer(answer);
    TfmTavMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    TfmTavEditor *window = openWithDialog(main, path("a.txt"));
    QVERIFY(window);
    TRichEdit *editor = window->Editor();
    editor->setFocus();
    QTextCursor word(editor->document());
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    editor->setTextCursor(word);
    main.actions().FormatBoldCmd->trigger();
    QVERIFY(editor->document()->isModified());

    int shown = 0, shownFilter = 0;
    QString offered;
    dialogs::Handlers h;
    h.saveFile = [&](QWidget *, FileDialogState &state) {
        ++shown;
        shownFilter = state.filterIndex();
        offered = state.fileName();
        state.setFileName(offered);
        return true;
    };
    DialogHandlers handlers(h);
    main.actions().FileSaveCmd->trigger();

    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].caption, QStringLiteral("Подтвердить"));
    QCOMPARE(messages.messages[0].text,
             QStringLiteral("Документ содержит оформление, которое не сохранится в текстовом "
                            "файле. Сохранить как текст?"));
    QCOMPARE(messages.messages[0].buttons,
             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes:
        QCOMPARE(fileBytes(path("a.txt")), text);
        QVERIFY(!editor->document()->isModified());
        QCOMPARE(shown, 0);
        // Asked once: the next Save goes on without a word.
        editor->moveCursor(QTextCursor::End);
        editor->insertPlainText(QStringLiteral("!"));
        main.actions().FileSaveCmd->trigger();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(fileBytes(path("a.txt")), text + "!");
        break;
    case QMessageBox::No:
        QCOMPARE(shown, 1);
        QCOMPARE(shownFilter, dialogfilters::SaveRtf);
        QCOMPARE(offered, path("a.rtf"));
        QCOMPARE(fileBytes(path("a.txt")), text);
        QCOMPARE(window->DocumentName(), path("a.rtf"));
        // Only the file opened is listed.
        QCOMPARE(main.fileCommands()->recent()->RecentCount(), 1);
        QCOMPARE(main.fileCommands()->recent()->path(1), path("a.txt"));
        QVERIFY(!editor->document()->isModified());
        {
            QTextDocument back;
            QVERIFY(docio::load(path("a.rtf"), &back, nullptr));
            QCOMPARE(back.toPlainText(), QStringLiteral("Простой текст\n"));
            QCOMPARE(back.begin().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        }
        break;
    default:
        QCOMPARE(shown, 0);
        QCOMPARE(fileBytes(path("a.txt")), text);
        QVERIFY(editor->document()->isModified());
        // Nothing was decided: the next Save asks again.
        main.actions().FileSaveCmd->trigger();
        QCOMPARE(messages.messages.size(), 2);
        editor->document()->setModified(false);
        break;
    }
}

void FileFormsTest::foreignFilesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("pdf") << "report.pdf"
                         << QByteArray(
                                "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\n");
    QByteArray png;
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    QTest::newRow("png") << "picture.png" << png;
    QTest::newRow("an archive that is no document")
        << "notes.txt" << QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00" "data", 14);
    QTest::newRow("nul bytes") << "data.rtf" << QByteArray("abc\0def", 7);
}

void FileFormsTest::foreignFilesRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    writeBytes(path(name), bytes);
    MessageRecorder messages;
    TfmTavMain main;
    QVERIFY(!openWithDialog(main, path(name)));
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].caption, QStringLiteral("Ошибка"));
    QCOMPARE(messages.messages[0].text,
             QStringLiteral("Файл %1 не является документом, который программа умеет открыть.")
                 .arg(path(name)));
    QVERIFY(main.documentWindows().isEmpty());
    QCOMPARE(main.fileCommands()->recent()->RecentCount(), 0);
    QCOMPARE(fileBytes(path(name)), bytes);
}

void FileFormsTest::folderTakingNoNewFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the file writable: written in place") << "writable";
    QTest::newRow("the file not writable either: refused") << "locked file";
    QTest::newRow("the disk full: the old content back") << "full";
}

// A document the user may write in a folder that takes no new files: written
// in place, the same file, after a private backup that goes afterwards.
void FileFormsTest::folderTakingNoNewFiles()
{
    QFETCH(QString, kind);
    QString folder = path("locked");
    QDir().mkpath(folder);
    if (kind == "full") {
        QREQUIRE_PREREQUISITE(::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(folder).constData(),
                                                          "tmpfs", 0, "size=64k") == 0,
                              "root, to mount a small tmpfs");
    }
    const auto unmount = qScopeGuard([&] {
        if (kind == "full")
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    });
    const QString name = folder + "/a.txt";
    const QByteArray old = windows1251("Старый текст\r\n");
    writeBytes(name, old);
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(name).constData(), &before), 0);

    MessageRecorder messages;
    TfmTavMain main;
    TfmTavEditor *window = openWithDialog(main, name);
    QVERIFY(window);
    const QString typed =
        kind == "full" ? QString(100000, QChar(0x0436)) : QStringLiteral("Новый. ");
    window->Editor()->moveCursor(QTextCursor::Start);
    window->Editor()->insertPlainText(typed);

    QREQUIRE_PREREQUISITE(lock(folder, true),
                          "a folder that can be made to take no new files (as root: the immutable flag)");
    const auto unlock = qScopeGuard([&] {
        lock(name, false);
        lock(folder, false);
    });
    QREQUIRE_PREREQUISITE(!QFile(folder + "/probe").open(QIODevice::WriteOnly),
                          "a locked folder that takes no new files");
    if (kind == "locked file")
        QVERIFY(lock(name, true));

    if (kind != "writable")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Writing .* failed"));
    main.actions().FileSaveCmd->trigger();

    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(name).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
    QCOMPARE(QDir(safesave::backupFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    if (kind == "writable") {
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(fileBytes(name), windows1251("Новый. Старый текст\r\n"));
        QCOMPARE(after.st_mode, before.st_mode);
        QVERIFY(!window->Editor()->document()->isModified());
        return;
    }
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].text.startsWith("Не удалось записать файл " + name),
             qPrintable(messages.messages[0].text));
    if (kind == "full")
        QVERIFY2(messages.messages[0].text.contains("Недостаточно места на диске"),
                 qPrintable(messages.messages[0].text));
    QCOMPARE(fileBytes(name), old);
    QVERIFY(window->Editor()->document()->isModified());
    window->Editor()->document()->setModified(false);
}

void FileFormsTest::readOnlyFileAsQtDoes_data()
{
    QTest::addColumn<QByteArray>("name"); // the name's own bytes
    QTest::newRow("a UTF-8 name") << QByteArray("Только чтение.txt");
    QTest::newRow("a name that is not UTF-8") << QByteArray("\xD7\xF2\xE5\xED\xE8\xE5.txt");
}

// A file its mode makes read-only is refused (the user is not root) or
// written (root) whatever its name is made of, as Qt's own saves decide.
void FileFormsTest::readOnlyFileAsQtDoes()
{
    QFETCH(QByteArray, name);
    const QString file = filenames::fromNative(filenames::toNative(m_dir->path()) + '/' + name);
    QVERIFY(nativenames::write(file, "old"));
    QCOMPARE(::chmod(filenames::toNative(file).constData(), 0444), 0);
    const QString probe = path("probe.txt");
    writeBytes(probe, "old");
    QVERIFY(QFile::setPermissions(probe, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QSaveFile qtSave(probe);
    const bool qtWrites = qtSave.open(QIODevice::WriteOnly) && qtSave.commit();

    QString error;
    if (!qtWrites)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Writing .* failed"));
    QCOMPARE(safesave::write(file, "new", &error), qtWrites);
    QCOMPARE(nativenames::read(file), qtWrites ? QByteArray("new") : QByteArray("old"));
    if (!qtWrites)
        QVERIFY2(error.startsWith("Не удалось записать файл"), qPrintable(error));
}

TARNAVEL_TEST_MAIN(FileFormsTest)
#include "tst_fileforms.moc"
