// Word 97-2003, Word 2007 and OpenDocument files through the office bridge
// and the real windows: a document with every format the editor supports
// round-trips through each; a cancelled conversion leaves everything as it
// was; a killed office process is reported and the next operation works; no
// temporary file stays behind. One office process serves the whole program,
// started while the Open dialog is up; an office that cannot be used is
// reported at once with its reason, and the path still goes into the recent
// list and the dialog's folder.
#include "filestesthelpers.h"
#include "officebridge.h"
#include "frame/recentfiles.h"
#include "officeprogress.h"
#include "prerequisites.h"
#include "qtestmain.h"
#include "scopedenv.h"
#include "settingsstore.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

#include <signal.h>

class OfficeFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void roundTrip_data();
    void roundTrip();
    void eachFormatSideBySide();
    void saveKeepsTheOfficeFormat_data();
    void saveKeepsTheOfficeFormat();
    void failedSaveLeavesEverything_data();
    void failedSaveLeavesEverything();
    void progressDialogCancels();
    void openDialogWarmsTheOffice();
    void unusableOfficeOnOpen_data();
    void unusableOfficeOnOpen();
    void noTemporaryFilesLeft();

private:
    void checkNoOperationFilesLeft();
    TfmTavEditor *richDocument(TfmTavMain &main);
    bool saveAs(TfmTavMain &main, const QString &name, int filter);

    FakeStore m_store;
    std::unique_ptr<QTemporaryDir> m_dir; // a fresh folder for every test
    QString m_office;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void OfficeFilesTest::initTestCase()
{
    QVERIFY(m_store.loaded());
    m_office = office::findOffice();
    QREQUIRE_PREREQUISITE(!m_office.isEmpty() && prerequisites::pythonModule("uno"),
                          "LibreOffice and python3-uno (scripts/deps.sh installs them)");
}

void OfficeFilesTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Bold, italic, underline, a size, a face and a colour; centred and
// right-aligned paragraphs; a bulleted list; a table; a picture.
TfmTavEditor *OfficeFilesTest::richDocument(TfmTavMain &main)
{
    TfmTavEditor *window = main.FileNew();
    QTextCursor c(window->Editor()->document());
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Liberation Serif")});
    f.setFontPointSize(12);
    c.insertText(QStringLiteral("Обычный "), f);
    QTextCharFormat bold = f;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("жирный"), bold);
    QTextCharFormat italic = f;
    italic.setFontItalic(true);
    italic.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral(" синий курсив"), italic);
    QTextCharFormat big = f;
    big.setFontPointSize(20);
    big.setFontUnderline(true);
    big.setFontFamilies({QStringLiteral("DejaVu Sans")});
    c.insertText(QStringLiteral(" Крупный"), big);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centre, f);
    c.insertText(QStringLiteral("По центру"));
    QTextBlockFormat plain;
    c.insertBlock(plain, f);
    c.insertList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("Пункт один"));
    c.insertBlock();
    c.insertText(QStringLiteral("Пункт два"));
    c.insertBlock(plain, f);
    QTextTable *table = c.insertTable(2, 2);
    const char *cells[] = {"А1", "Б1", "А2", "Б2"};
    for (int i = 0; i < 4; ++i)
        table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QString::fromUtf8(cells[i]), f);
    c.movePosition(QTextCursor::End);
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    window->Editor()->document()->addResource(QTextDocument::ImageResource,
                                              QUrl(QStringLiteral("test:picture")), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("test:picture"));
    c.insertBlock(plain, f);
    c.insertImage(image);
    return window;
}

bool OfficeFilesTest::saveAs(TfmTavMain &main, const QString &name, int filter)
{
    FileAnswers answers;
    answers.saveName = path(name);
    answers.saveFilter = filter;
    DialogHandlers handlers(answers.handlers());
    return main.ActiveDocumentWindow()->SaveDocumentAs();
}

void OfficeFilesTest::roundTrip_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::newRow("doc") << 1 << "r.doc" << int(docio::Format::Word);
    QTest::newRow("docx") << 5 << "r.docx" << int(docio::Format::Docx);
    QTest::newRow("odt") << 6 << "r.odt" << int(docio::Format::Odt);
}

void OfficeFilesTest::roundTrip()
{
    QFETCH(int, filter);
    QFETCH(QString, name);
    QFETCH(int, format);
    auto guard = guardAgainstMessageBoxes();
    TfmTavMain main;
    TfmTavEditor *source = richDocument(main);
    QVERIFY(saveAs(main, name.section('.', 0, 0), filter));
    QCOMPARE(source->DocumentName(), path(name));
    QVERIFY(!source->Editor()->document()->isModified());
    QCOMPARE(int(docio::formatOfFile(path(name))), format);

    // Opened by content, under a name that says nothing.
    QFile::copy(path(name), path(name + ".bin"));
    TfmTavEditor *window = openWithDialog(main, path(name + ".bin"));
    QVERIFY(window && window != source);
    QTextDocument *doc = window->Editor()->document();
    QVERIFY(!doc->isModified());
    const QString text = doc->toPlainText();
    for (const char *part : {"Обычный жирный синий курсив Крупный", "По центру", "Пункт один",
                             "Пункт два", "А1", "Б2"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(part + (" in " + text)));
    const auto formatAt = [doc](const QString &word) {
        QTextCursor found = doc->find(word);
        return found.charFormat();
    };
    QVERIFY(formatAt(QStringLiteral("жирный")).fontWeight() >= QFont::Bold);
    QVERIFY(formatAt(QStringLiteral("курсив")).fontItalic());
    QCOMPARE(formatAt(QStringLiteral("курсив")).foreground().color(), QColor(0, 0, 255));
    QCOMPARE(formatAt(QStringLiteral("Крупный")).fontPointSize(), 20.0);
    QVERIFY(formatAt(QStringLiteral("Крупный")).fontUnderline());
    QCOMPARE(formatAt(QStringLiteral("Крупный")).fontFamilies().toStringList().value(0),
             QStringLiteral("DejaVu Sans"));
    QVERIFY(doc->find(QStringLiteral("По центру")).blockFormat().alignment() & Qt::AlignHCenter);
    QVERIFY(doc->find(QStringLiteral("Пункт один")).currentList());
    QVERIFY(doc->find(QStringLiteral("Б2")).currentTable());
    bool picture = false;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            picture = picture || it.fragment().charFormat().isImageFormat();
    QVERIFY(picture);
}

// The rich document saved in all five formats, and all five opened side by
// side; with TARNAVEL_SHOTS set the frame is saved there as a picture.
void OfficeFilesTest::eachFormatSideBySide()
{
    auto guard = guardAgainstMessageBoxes();
    TfmTavMain main(QSize(1280, 900));
    main.resize(1280, 900);
    main.show();
    richDocument(main);
    QVERIFY(saveAs(main, QStringLiteral("r"), 2));
    {
        MessageRecorder asText(QMessageBox::Yes); // its formatting goes
        QVERIFY(saveAs(main, QStringLiteral("r"), 3));
        QCOMPARE(asText.messages.size(), 1);
    }
    for (const int filter : {1, 5, 6}) // Word, Word 2007, OpenDocument
        QVERIFY(saveAs(main, QStringLiteral("r"), filter));
    main.ActiveDocumentWindow()->close();
    FileAnswers answers;
    DialogHandlers handlers(answers.handlers());
    for (const char *name : {"r.rtf", "r.txt", "r.doc", "r.docx", "r.odt"}) {
        answers.openName = path(QLatin1String(name));
        TfmTavEditor *window = main.fileCommands()->FileOpen();
        QVERIFY2(window, name);
        QVERIFY2(editorText(window).contains(QStringLiteral("Пункт два")), name);
    }
    main.TileItemClick();
    const QString shots = qEnvironmentVariable("TARNAVEL_SHOTS");
    if (!shots.isEmpty())
        QVERIFY(main.grab().save(shots + QStringLiteral("/formats.png")));
}

void OfficeFilesTest::saveKeepsTheOfficeFormat_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("made");  // the file Save As made
    QTest::addColumn<QString>("opened"); // the name it is opened under
    QTest::addColumn<int>("format");
    QTest::newRow("doc") << 1 << "k.doc" << "k.doc" << int(docio::Format::Word);
    QTest::newRow("docx") << 5 << "k.docx" << "k.docx" << int(docio::Format::Docx);
    QTest::newRow("odt") << 6 << "k.odt" << "k.odt" << int(docio::Format::Odt);
    // Content first: an OpenDocument file named .doc stays OpenDocument.
    QTest::newRow("odt named .doc") << 6 << "m.odt" << "m-odt.doc" << int(docio::Format::Odt);
}

// Save of an office document opened from its file writes it back through
// the office in its own format, whatever the save dialog's last filter.
void OfficeFilesTest::saveKeepsTheOfficeFormat()
{
    QFETCH(int, filter);
    QFETCH(QString, made);
    QFETCH(QString, opened);
    QFETCH(int, format);
    auto guard = guardAgainstMessageBoxes();
    TfmTavMain main;
    TfmTavEditor *source = richDocument(main);
    QVERIFY(saveAs(main, made.section('.', 0, 0), filter));
    if (opened != made)
        QVERIFY(QFile::copy(path(made), path(opened)));
    // Opened afresh: a file open already would only come to the front.
    QVERIFY(source->close());
    TfmTavEditor *window = openWithDialog(main, path(opened));
    QVERIFY(window);
    QCOMPARE(window->fileForm().format, docio::Format(format));
    window->Editor()->moveCursor(QTextCursor::Start);
    window->Editor()->insertPlainText(QStringLiteral("Дописано. "));
    main.SaveDialog()->setFilterIndex(dialogfilters::SaveRtf);
    main.actions().FileSaveCmd->trigger();
    QVERIFY(!window->Editor()->document()->isModified());
    QCOMPARE(int(docio::formatOfFile(path(opened))), format);
    QTextDocument back;
    QVERIFY(docio::load(path(opened), &back, nullptr));
    QVERIFY2(back.toPlainText().startsWith(QStringLiteral("Дописано. Обычный жирный")),
             qPrintable(back.toPlainText().left(80)));
}

namespace {

enum class OfficeFailure
{
    Cancelled, // the wait for the office is cancelled
    Killed,    // the office process dies during the call
    TimedOut,  // the call runs past its time limit
};

} // namespace

Q_DECLARE_METATYPE(OfficeFailure)

// Only the office's own profile, the helper and the folder's lock stay in the
// office's private folder; no operation's files.
void OfficeFilesTest::checkNoOperationFilesLeft()
{
    const QDir folder(office::privateFolder());
    const QStringList left =
        folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    for (const QString &name : left)
        QVERIFY2(name == QLatin1String("officehelper.py") || name == QLatin1String("profile") ||
                     name == QLatin1String("lock"),
                 qPrintable(name));
}

void OfficeFilesTest::failedSaveLeavesEverything_data()
{
    QTest::addColumn<OfficeFailure>("failure");
    QTest::addColumn<bool>("targetExists"); // an old file to overwrite: asked first
    QTest::addColumn<bool>("reported");     // an error message
    QTest::addColumn<QString>("logged");    // what the log says of it, when it says anything
    // Cancelled before the office starts: nothing is said, nothing is logged.
    QTest::newRow("cancelled: nothing said") << OfficeFailure::Cancelled << true << false << "";
    // The helper's call fails as the office goes.
    QTest::newRow("office killed: reported, the next save starts a new office")
        << OfficeFailure::Killed << false << true << "^Office bridge: error\t";
    QTest::newRow("past the time limit: reported") << OfficeFailure::TimedOut << true << true << "";
}

// A Word save that fails in the office leaves the old file (or none) and the
// document as they were; a failure the user did not ask for is reported; no
// operation's files stay behind.
void OfficeFilesTest::failedSaveLeavesEverything()
{
    QFETCH(OfficeFailure, failure);
    QFETCH(bool, targetExists);
    QFETCH(bool, reported);
    const QString target = QStringLiteral("failed%1").arg(int(failure));
    if (targetExists)
        writeBytes(path(target + ".doc"), "old bytes");
    MessageRecorder messages;
    TfmTavMain main;
    TfmTavEditor *window = main.FileNew();
    window->Editor()->insertPlainText(QStringLiteral("text"));
    qint64 pid = 0;
    if (failure == OfficeFailure::Cancelled) {
        office::shutdown();
    } else {
        QVERIFY(saveAs(main, target + "-first", 1)); // the office runs now
        pid = office::officeProcessId();
        QVERIFY(pid > 0);
        window->Editor()->insertPlainText(QStringLiteral("more "));
    }
    const QString name = window->DocumentName();
    const QString text = window->Editor()->toPlainText();
    QVERIFY(window->Editor()->document()->isModified());

    const office::Waiter previous = office::setWaiter([failure, pid](qint64 elapsed) {
        if (failure == OfficeFailure::Killed && elapsed >= 0)
            ::kill(-pid_t(pid), SIGKILL);
        // A stopped office cannot answer before the limit, however quick it
        // would be; the bridge then ends it.
        if (failure == OfficeFailure::TimedOut && elapsed >= 0)
            ::kill(-pid_t(pid), SIGSTOP);
        return failure != OfficeFailure::Cancelled;
    });
    if (failure == OfficeFailure::TimedOut)
        office::setTimeLimits(60000, 1);
    if (targetExists)
        messages.answer(QMessageBox::Yes); // overwrite
    QFETCH(QString, logged);
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
    const bool saved = saveAs(main, target, 1);
    office::setTimeLimits(60000, 120000);
    office::setWaiter(previous);

    QVERIFY(!saved);
    QCOMPARE(messages.messages.size(), (targetExists ? 1 : 0) + (reported ? 1 : 0));
    if (reported)
        QCOMPARE(messages.messages.constLast().caption, QStringLiteral("Ошибка"));
    if (targetExists)
        QCOMPARE(fileBytes(path(target + ".doc")), QByteArray("old bytes"));
    else
        QVERIFY(!QFile::exists(path(target + ".doc")));
    QVERIFY(window->Editor()->document()->isModified());
    QCOMPARE(window->DocumentName(), name);
    QCOMPARE(window->Editor()->toPlainText(), text);
    checkNoOperationFilesLeft();

    if (failure == OfficeFailure::Killed) {
        const qsizetype said = messages.messages.size();
        QVERIFY(saveAs(main, target + "-next", 5)); // a new office process
        QCOMPARE(docio::formatOfFile(path(target + "-next.docx")), docio::Format::Docx);
        QVERIFY(office::officeProcessId() != pid);
        QCOMPARE(messages.messages.size(), said);
    }
}

// A slow call shows the progress dialog once the bridge's clock has passed
// half a second, not before; its Cancel ends the call and nothing is written
// or reported. The clock is the test's, and the office is stopped, so neither
// the office's speed nor the machine's decides what is seen.
void OfficeFilesTest::progressDialogCancels()
{
    MessageRecorder messages;
    TfmTavMain main;
    TfmTavEditor *window = main.FileNew();
    window->Editor()->insertPlainText(QStringLiteral("text"));
    QString cause;
    QCOMPARE(office::connect(&cause), office::Status::Ok);
    const qint64 pid = office::officeProcessId();
    ::kill(-pid_t(pid), SIGSTOP); // it answers nothing now

    qint64 now = 0;
    const office::Clock previous = office::setClock([&now] { return now; });
    bool shownEarly = false;
    qint64 shownAt = -1;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QProgressDialog *>(top);
                box && box->objectName() == QLatin1String("OfficeProgress") && box->isVisible()) {
                shownEarly = shownEarly || now < office::ProgressDelayMs;
                shownAt = now;
                box->cancel();
                return;
            }
        now += 100; // time passes while no box is up
    });
    poll.start(10);
    const bool saved = saveAs(main, QStringLiteral("cancelled"), 1);
    poll.stop();
    office::setClock(previous);
    QVERIFY(!saved);
    QVERIFY(!shownEarly);
    QVERIFY(shownAt >= office::ProgressDelayMs);
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(!QFile::exists(path("cancelled.doc")));
    QVERIFY(window->Editor()->document()->isModified());
    QCOMPARE(office::officeProcessId(), 0); // the cancelled office is ended
}

// The Open dialog starts the office; while the user looks for the file it
// gets ready, and the .doc then opens in that same office, found running.
void OfficeFilesTest::openDialogWarmsTheOffice()
{
    auto guard = guardAgainstMessageBoxes();
    TfmTavMain main;
    TfmTavEditor *source = richDocument(main);
    QVERIFY(saveAs(main, QStringLiteral("warm"), 1));
    QVERIFY(source->close()); // opened afresh, not brought to the front
    office::shutdown();
    qint64 started = 0;
    bool readyInDialog = false;
    dialogs::Handlers answers;
    answers.openFile = [&](QWidget *, FileDialogState &state) {
        started = office::officeProcessId();
        readyInDialog = QTest::qWaitFor([] { return office::isReady(); }, 60000);
        state.setFileName(path("warm.doc"));
        return true;
    };
    DialogHandlers handlers(answers);
    TfmTavEditor *window = main.fileCommands()->FileOpen();
    QVERIFY(started > 0);
    QVERIFY(readyInDialog);
    QVERIFY(window && editorText(window).contains(QStringLiteral("Пункт два")));
    QVERIFY(WordWasRunning);
    QCOMPARE(office::officeProcessId(), started);
}

void OfficeFilesTest::unusableOfficeOnOpen_data()
{
    QTest::addColumn<QString>("officePath"); // empty: the installed office
    QTest::addColumn<bool>("noUno");         // the helper's Python lacks the uno module
    QTest::addColumn<QString>("reason");     // a word of the second line
    QTest::addColumn<QString>("logged");     // how the log begins to say it
    QTest::newRow("the office exits at once")
        << "/bin/false" << false << "OfficePath"
        << "Office bridge: LibreOffice «/bin/false» завершился сразу после запуска";
    QTest::newRow("no uno module for the helper")
        << QString() << true << "python3-uno" << "Office bridge: У Python «";
}

// The box at once (the bridge's status is Unavailable, not the start limit's
// TimedOut), the empty window stays, and the path goes into the recent list
// and the Open dialog's folder.
void OfficeFilesTest::unusableOfficeOnOpen()
{
    QFETCH(QString, officePath);
    QFETCH(bool, noUno);
    QFETCH(QString, reason);
    QFETCH(QString, logged);
    office::shutdown();
    SettingsStore::SetStringValue(QStringLiteral("OfficePath"),
                                  officePath.isEmpty() ? m_office : officePath);
    std::unique_ptr<ScopedEnv> python;
    if (noUno) {
        const QString withoutUno = path("python-without-uno");
        writeBytes(withoutUno, "#!/bin/sh\nexec /usr/bin/python3 -S \"$@\"\n");
        QFile::setPermissions(withoutUno, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        python = std::make_unique<ScopedEnv>("TARNAVEL_OFFICE_PYTHON", withoutUno);
    }
    QDir().mkpath(path("unusable"));
    const QString doc = path("unusable/w.doc");
    writeBytes(doc, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest");

    MessageRecorder messages;
    TfmTavMain main;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(logged)));
    TfmTavEditor *window = openWithDialog(main, doc);
    python.reset();
    SettingsStore::SetStringValue(QStringLiteral("OfficePath"), m_office);

    QCOMPARE(office::lastStatus(), office::Status::Unavailable);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text, QStringLiteral("Использование Microsoft Word невозможно"));
    QVERIFY2(messages.messages[0].details.contains(reason), qPrintable(messages.messages[0].details));
    QVERIFY(window && editorText(window).isEmpty());
    QCOMPARE(main.OpenDialog()->initialDir(), path("unusable"));
    QCOMPARE(main.fileCommands()->recent()->path(1), doc);
    QCOMPARE(office::officeProcessId(), 0);
}

// After a save and an open through the office, only the office's own profile
// and the helper stay; the failures check the same after each.
void OfficeFilesTest::noTemporaryFilesLeft()
{
    auto guard = guardAgainstMessageBoxes();
    TfmTavMain main;
    TfmTavEditor *source = richDocument(main);
    const std::pair<QString, int> files[] = {{QStringLiteral("left.doc"), 1}};
    for (const auto &[name, filter] : files)
        QVERIFY2(saveAs(main, name.section('.', 0, 0), filter), qPrintable(name));
    QVERIFY(source->close());
    FileAnswers answers;
    DialogHandlers handlers(answers.handlers());
    for (const auto &file : files) {
        answers.openName = path(file.first);
        TfmTavEditor *opened = main.fileCommands()->FileOpen();
        QVERIFY2(opened && editorText(opened).contains(QStringLiteral("Пункт два")),
                 qPrintable(file.first));
    }
    QVERIFY(office::officeProcessId() > 0);
    checkNoOperationFilesLeft();
}

TARNAVEL_TEST_MAIN(OfficeFilesTest)
#include "tst_officefiles.moc"
