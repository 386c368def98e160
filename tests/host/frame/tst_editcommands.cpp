// The Edit and Format commands and the format controls of the main window,
// through the real main window and document windows: styles, alignment,
// bullets, size, face, colour, the font dialog, and the commands' states.
#include "dialogs/colorbox.h"
#include "dialogs/fontdialog.h"
#include "dialogs/updown.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "document/textformat.h"
#include "frame/editcommands.h"
#include "frame/mainwindow.h"
#include "qtestmain.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

namespace {

// Answers the font dialog for a scope, recording the font it started from.
class FontAnswer
{
public:
    explicit FontAnswer(std::function<bool(FontChoice &)> answer)
    {
        m_previous = dialogs::setFontHandler([this, answer](QWidget *, FontChoice &choice) {
            ++asked;
            started = choice;
            return answer(choice);
        });
    }
    ~FontAnswer() { dialogs::setFontHandler(m_previous); }
    FontAnswer(const FontAnswer &) = delete;
    FontAnswer &operator=(const FontAnswer &) = delete;

    int asked = 0;
    FontChoice started;

private:
    dialogs::FontHandler m_previous;
};

void select(QTextEdit *editor, int from, int to)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

// Types `text` key by key, any letters (QTest's key clicks know ASCII only).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void placeCaret(QTextEdit *editor, int position)
{
    select(editor, position, position);
}

// The format of the character at `position` (0-based).
QTextCharFormat charAt(QTextEdit *editor, int position)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

QFont fontAt(QTextEdit *editor, int position)
{
    return charAt(editor, position).font().resolve(editor->document()->defaultFont());
}

QStringList enabledOf(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *action : actions)
        if (action->isEnabled())
            names << action->objectName();
    return names;
}

QStringList checkedOf(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *action : actions)
        if (action->isChecked())
            names << action->objectName();
    return names;
}

} // namespace

class EditCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = guardAgainstMessageBoxes(); }
    void init();
    void cleanup();
    void styleKeepsOtherStyles_data();
    void styleKeepsOtherStyles();
    void formatTargetWithoutSelection();
    void alignmentRoundTrip_data();
    void alignmentRoundTrip();
    void bulletsRoundTrip();
    void fontSizeTyping_data();
    void fontSizeTyping();
    void upDownStopsAt100();
    void faceBox_data();
    void faceBox();
    void colorFromBox();
    void controlsFollowOnlyTheUser();
    void enabling();
    void editCommandsActOnActiveDocument();
    void fontDialogApplies();
    void fontDialogCancelStillSyncs();
    void fontDialogEntries();
    void controlsFollowUndo_data();
    void controlsFollowUndo();
    void focusReturnsToText_data();
    void focusReturnsToText();
    void redoBringsBackWhatUndoTook_data();
    void redoBringsBackWhatUndoTook();
    void paragraphButtonsFollowUndo_data();
    void paragraphButtonsFollowUndo();

private:
    TfmTavEditor *newDocument(const QString &text);
    QList<QAction *> formatCommands() const;

    std::unique_ptr<NoStore> m_noStore;
    std::unique_ptr<TfmTavMain> m_main;
    std::unique_ptr<MessageRecorder> m_guard;
};

void EditCommandsTest::init()
{
    m_noStore = std::make_unique<NoStore>();
    m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    QGuiApplication::clipboard()->clear();
}

void EditCommandsTest::cleanup()
{
    MessageRecorder answers(QMessageBox::No);
    m_main->close();
    m_main.reset();
    m_noStore.reset();
}

// A new document holding `text`, its editor focused, nothing to undo yet.
TfmTavEditor *EditCommandsTest::newDocument(const QString &text)
{
    TfmTavEditor *window = m_main->FileNew();
    window->Editor()->setPlainText(text);
    window->Editor()->document()->clearUndoRedoStacks();
    window->Editor()->setFocus();
    if (!QTest::qWaitFor([&] { return window->Editor()->hasFocus(); }))
        qWarning("The editor did not get the focus");
    return window;
}

QList<QAction *> EditCommandsTest::formatCommands() const
{
    const MainActions &a = m_main->actions();
    return {a.FormatBoldCmd,     a.FormatItalicCmd,  a.FormatUnderLineCmd, a.FormatAlignLeft,
            a.FormatAlignCenter, a.FormatAlignRight, a.FormatBullets};
}

void EditCommandsTest::styleKeepsOtherStyles_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("command");
    QTest::newRow("bold") << int(Qt::Key_B) << "FormatBoldCmd";
    QTest::newRow("italic") << int(Qt::Key_I) << "FormatItalicCmd";
    QTest::newRow("underline") << int(Qt::Key_U) << "FormatUnderLineCmd";
}

// Each style is added to and removed from a selection of mixed styles, and
// every character keeps the other styles it had.
void EditCommandsTest::styleKeepsOtherStyles()
{
    QFETCH(int, key);
    QFETCH(QString, command);
    TfmTavEditor *window = newDocument(QStringLiteral("один два три четыре"));
    QTextEdit *editor = window->Editor();
    // один: bold and italic; два: underlined; три: plain; четыре: all three.
    const auto style = [&](int from, int to, bool bold, bool italic, bool underline) {
        QTextCharFormat format;
        format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(italic);
        format.setFontUnderline(underline);
        QTextCursor cursor(editor->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    };
    style(0, 4, true, true, false);
    style(5, 8, false, false, true);
    style(13, 19, true, true, true);
    editor->document()->clearUndoRedoStacks();
    const auto styles = [&](int position) {
        const QFont font = fontAt(editor, position);
        return QList<bool>{font.bold(), font.italic(), font.underline()};
    };
    const QList<QList<bool>> before = {styles(0), styles(5), styles(9), styles(13)};
    const int which = key == Qt::Key_B ? 0 : key == Qt::Key_I ? 1 : 2;
    QAction *action = m_main->findChild<QAction *>(command);

    select(editor, 0, 8); // один два: the first character sets the button
    QCOMPARE(action->isChecked(), before[0][which]);
    for (bool on : {!before[0][which], before[0][which]}) {
        QTest::keyClick(editor, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(action->isChecked(), on);
        for (int word = 0; word < 4; ++word) {
            const int position = QList<int>{0, 5, 9, 13}[word];
            QList<bool> expected = before[word];
            if (word < 2)
                expected[which] = on;
            QCOMPARE(styles(position), expected);
        }
    }
    QCOMPARE(editor->toPlainText(), QStringLiteral("один два три четыре"));
    editor->undo();
    QCOMPARE(styles(5)[which], !before[0][which]); // one step per command
}

// With nothing selected a format command changes what is typed next, and
// leaves the text there as it was.
void EditCommandsTest::formatTargetWithoutSelection()
{
    TfmTavEditor *window = newDocument(QStringLiteral("слово"));
    QTextEdit *editor = window->Editor();
    placeCaret(editor, 5);
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_U, Qt::ControlModifier);
    QVERIFY(m_main->actions().FormatBoldCmd->isChecked());
    QLineEdit *size = m_main->formatControls().FontSize;
    size->selectAll();
    QTest::keyClicks(size, "18");
    QTest::keyClick(size, Qt::Key_Return); // back to the text
    QTRY_VERIFY(editor->hasFocus());
    typeText(editor, QStringLiteral("ещё"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("словоещё"));
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!fontAt(editor, i).bold());
        QCOMPARE(fontAt(editor, i).pointSize(), 10);
    }
    for (int i = 5; i < 8; ++i) {
        const QFont font = fontAt(editor, i);
        QVERIFY(font.bold() && font.underline() && !font.italic());
        QCOMPARE(font.pointSize(), 18);
    }
}

void EditCommandsTest::alignmentRoundTrip_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("alignment");
    QTest::newRow("centre") << "FormatAlignCenter" << 2 << int(Qt::AlignHCenter);
    QTest::newRow("right") << "FormatAlignRight" << 1 << int(Qt::AlignRight);
    QTest::newRow("left") << "FormatAlignLeft" << 0 << int(Qt::AlignLeft);
}

// The paragraphs at the selection take the command's alignment, and the
// buttons follow the caret from paragraph to paragraph.
void EditCommandsTest::alignmentRoundTrip()
{
    QFETCH(QString, command);
    QFETCH(int, tag);
    QFETCH(int, alignment);
    TfmTavEditor *window = newDocument(QStringLiteral("первый\nвторой\nтретий"));
    QTextEdit *editor = window->Editor();
    QTextDocument *document = editor->document();
    // The third paragraph is centred from the start; the left case needs a
    // paragraph that is not left already.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    for (int block : {0, 1, 2})
        QTextCursor(document->findBlockByNumber(block))
            .mergeBlockFormat(block == 2 || tag == 0 ? centred : QTextBlockFormat());
    QAction *action = m_main->findChild<QAction *>(command);
    QCOMPARE(action->property("tag").toInt(), tag);
    const QList<QAction *> aligns = {m_main->actions().FormatAlignLeft,
                                     m_main->actions().FormatAlignCenter,
                                     m_main->actions().FormatAlignRight};

    select(editor, 2, document->findBlockByNumber(1).position() + 2); // first two
    action->trigger();
    for (int block : {0, 1})
        QCOMPARE(int(document->findBlockByNumber(block).blockFormat().alignment() &
                     Qt::AlignHorizontal_Mask),
                 alignment);
    QCOMPARE(checkedOf(aligns), QStringList{command});
    // Running it again keeps the alignment and the button down.
    action->trigger();
    QCOMPARE(checkedOf(aligns), QStringList{command});

    placeCaret(editor, document->findBlockByNumber(2).position() + 1);
    QCOMPARE(checkedOf(aligns), QStringList{"FormatAlignCenter"});
    placeCaret(editor, 1);
    QCOMPARE(checkedOf(aligns), QStringList{command});
    QCOMPARE(editor->toPlainText(), QStringLiteral("первый\nвторой\nтретий"));
}

// Bullets go on for every paragraph of the selection as one list and off
// again, leaving the paragraphs where they were; the button follows.
void EditCommandsTest::bulletsRoundTrip()
{
    TfmTavEditor *window = newDocument(QStringLiteral("один\nдва\nтри"));
    QTextEdit *editor = window->Editor();
    QTextDocument *document = editor->document();
    QAction *bullets = m_main->actions().FormatBullets;
    const auto listOf = [&](int block) { return document->findBlockByNumber(block).textList(); };

    select(editor, 1, document->findBlockByNumber(1).position() + 1);
    QVERIFY(!bullets->isChecked());
    bullets->trigger();
    QVERIFY(bullets->isChecked());
    QVERIFY(listOf(0) && listOf(0) == listOf(1));
    QCOMPARE(listOf(0)->format().style(), QTextListFormat::ListDisc);
    QVERIFY(!listOf(2));
    placeCaret(editor, document->findBlockByNumber(2).position());
    QVERIFY(!bullets->isChecked());
    placeCaret(editor, document->findBlockByNumber(1).position());
    QVERIFY(bullets->isChecked());

    select(editor, 0, document->findBlockByNumber(1).position() + 1);
    bullets->trigger();
    QVERIFY(!bullets->isChecked());
    for (int block : {0, 1, 2}) {
        QVERIFY(!listOf(block));
        QCOMPARE(document->findBlockByNumber(block).blockFormat().indent(), 0);
    }
    editor->undo(); // one step brings both back
    QVERIFY(listOf(0) && listOf(0) == listOf(1));
    QCOMPARE(editor->toPlainText(), QStringLiteral("один\nдва\nтри"));
}

void EditCommandsTest::fontSizeTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("sizes"); // the selection's size after each key
    QTest::newRow("14") << "14" << QList<int>{1, 14};
    QTest::newRow("letter") << "x" << QList<int>{10};
    QTest::newRow("number then letter") << "9x" << QList<int>{9, 9};
    QTest::newRow("zero") << "0" << QList<int>{10};
    QTest::newRow("minus") << "-5" << QList<int>{10, 10};
    QTest::newRow("huge") << "99999" << QList<int>{9, 99, 999, 999, 999};
}

// Every change of the size's text applies at once; what is not a size
// changes nothing and leaves nothing to undo.
void EditCommandsTest::fontSizeTyping()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, sizes);
    TfmTavEditor *window = newDocument(QStringLiteral("размер шрифта"));
    QTextEdit *editor = window->Editor();
    select(editor, 0, 6);
    QLineEdit *size = m_main->formatControls().FontSize;
    QCOMPARE(size->text(), QStringLiteral("10"));
    size->setFocus();
    size->selectAll();
    QTest::keyClick(size, Qt::Key_Delete); // empty: ignored
    QCOMPARE(fontAt(editor, 0).pointSize(), 10);
    QVERIFY(!editor->document()->isUndoAvailable());
    QList<int> seen;
    for (const QChar c : typed) {
        QTest::keyClick(size, c.toLatin1());
        seen << fontAt(editor, 0).pointSize();
    }
    QCOMPARE(seen, sizes);
    QCOMPARE(fontAt(editor, 7).pointSize(), 10); // outside the selection
    QCOMPARE(editor->document()->isUndoAvailable(), sizes.constLast() != 10);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("размер"));
}

// The arrows step the size to 100 and no further.
void EditCommandsTest::upDownStopsAt100()
{
    TfmTavEditor *window = newDocument(QStringLiteral("крупно"));
    QTextEdit *editor = window->Editor();
    editor->selectAll();
    const FormatControls &controls = m_main->formatControls();
    controls.FontSize->setText("99");
    QCOMPARE(fontAt(editor, 0).pointSize(), 99);
    const QList<QToolButton *> arrows = controls.UpDown2->findChildren<QToolButton *>();
    QCOMPARE(arrows.size(), 2);
    QToolButton *up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(controls.FontSize->text(), QStringLiteral("100"));
    QCOMPARE(fontAt(editor, 0).pointSize(), 100);
    const int steps = editor->document()->availableUndoSteps();
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::keyClick(controls.FontSize, Qt::Key_Up);
    QCOMPARE(controls.FontSize->text(), QStringLiteral("100"));
    QCOMPARE(fontAt(editor, 0).pointSize(), 100);
    QCOMPARE(editor->document()->availableUndoSteps(), steps);
    QTest::keyClick(controls.FontSize, Qt::Key_Down);
    QCOMPARE(fontAt(editor, 0).pointSize(), 99);
}

namespace {

// One thing done in the face box, and what follows. Faces: "@0" and "@1" are
// the first and the second face of the box's list, any other text a face by
// its name.
struct FaceStep
{
    enum Kind
    {
        Select,    // select the characters [from, to) of the text
        Pick,      // pick `text` in the list
        PickAgain, // the list reports the pick of `text` once more
        Type,      // type `text` into the box
        Enter,     // press Enter in the box
        Escape,    // press Escape in the box
    } kind;
    QString text;
    int from = 0, to = 0;
};

struct FaceCheck
{
    QString face;          // the face of the selection's first character
    QString shown = {};    // the box's text; empty: not checked
    bool sameUndo = false; // nothing more to undo than before the step
    bool backInText = false;
};

using FaceSequence = QList<std::pair<FaceStep, FaceCheck>>;

} // namespace

Q_DECLARE_METATYPE(FaceSequence)

// The face box, step by step: a face picked from the list, or typed and
// confirmed, goes to the selection; typed text that is no face changes
// nothing; typing alone applies nothing; Escape forgets what was typed; a
// typed face applies every time, also when it was the last one applied.
void EditCommandsTest::faceBox_data()
{
    QTest::addColumn<FaceSequence>("steps");
    const auto step = [](FaceStep::Kind kind, const QString &text = QString()) {
        return FaceStep{kind, text};
    };
    const auto select = [](int from, int to) {
        return FaceStep{FaceStep::Select, QString(), from, to};
    };
    const QString roman = QStringLiteral("Times New Roman");
    const QString sans = testmain::SansFamily;
    QTest::newRow("a pick in the list") << FaceSequence{
        {step(FaceStep::Pick, "@1"), {"@1", "@1"}},
    };
    QTest::newRow("picked again: nothing more to undo") << FaceSequence{
        {step(FaceStep::Pick, "@1"), {"@1"}},
        {step(FaceStep::PickAgain, "@1"), {"@1", "@1", true}},
    };
    QTest::newRow("no such face typed: nothing changes, the text has the keys again")
        << FaceSequence{
               {step(FaceStep::Pick, "@1"), {"@1"}},
               {step(FaceStep::Type, QStringLiteral("Нет такого шрифта")), {"@1", QString(), true}},
               {step(FaceStep::Enter), {"@1", QString(), true, true}},
           };
    QTest::newRow("a face typed in small letters applies on Enter") << FaceSequence{
        {step(FaceStep::Pick, "@1"), {"@1"}},
        {step(FaceStep::Type, "lower @0"), {"@1", QString(), true}},
        {step(FaceStep::Enter), {"@0", QString(), false, true}},
    };
    QTest::newRow("Escape forgets what was typed and shows the selection's face") << FaceSequence{
        {step(FaceStep::Pick, "@1"), {"@1"}},
        {step(FaceStep::Type, QStringLiteral("что-то")), {"@1", QString(), true}},
        {step(FaceStep::Escape), {"@1", "@1", true, true}},
    };
    QTest::newRow("a typed face applies every time") << FaceSequence{
        {select(0, 9), {roman, roman, true}},
        {step(FaceStep::Type, sans), {roman, QString(), true}},
        {step(FaceStep::Enter), {sans, sans, false, true}},
        {select(10, 16), {roman, roman, true}},
        {step(FaceStep::Type, sans), {roman, QString(), true}},
        {step(FaceStep::Enter), {sans, sans, false, true}},
    };
}

void EditCommandsTest::faceBox()
{
    QFETCH(FaceSequence, steps);
    TfmTavEditor *window = newDocument(QStringLiteral("гарнитура текста"));
    QTextEdit *editor = window->Editor();
    QComboBox *face = m_main->formatControls().FontName;
    QVERIFY(face->count() > 1);
    QStringList sorted;
    for (int i = 0; i < face->count(); ++i)
        sorted << face->itemText(i);
    QStringList expected = sorted;
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(sorted, expected);
    const auto named = [face](QString name) {
        const bool lower = name.startsWith(QLatin1String("lower "));
        if (lower)
            name = name.mid(6);
        if (name == QLatin1String("@0") || name == QLatin1String("@1"))
            name = face->itemText(name.at(1).digitValue());
        return lower ? name.toLower() : name;
    };
    const auto focusBox = [face] {
        face->setFocus();
        return QTest::qWaitFor([face] { return face->hasFocus(); });
    };

    select(editor, 0, 9);
    QString selected = QStringLiteral("гарнитура");
    for (const auto &[step, check] : steps) {
        const int undoSteps = editor->document()->availableUndoSteps();
        switch (step.kind) {
        case FaceStep::Select:
            select(editor, step.from, step.to);
            selected = editor->toPlainText().mid(step.from, step.to - step.from);
            break;
        case FaceStep::Pick:
            face->setCurrentIndex(face->findText(named(step.text)));
            break;
        case FaceStep::PickAgain:
            emit face->textActivated(named(step.text));
            break;
        case FaceStep::Type:
            // Keys go to the box, which has the focus, as they do for a user.
            QVERIFY(focusBox());
            face->lineEdit()->selectAll();
            typeText(face, named(step.text));
            break;
        case FaceStep::Enter:
            QTest::keyClick(face, Qt::Key_Return);
            break;
        case FaceStep::Escape:
            QTest::keyClick(face, Qt::Key_Escape);
            break;
        }
        QCOMPARE(fontAt(editor, editor->textCursor().selectionStart()).family(), named(check.face));
        if (!check.shown.isEmpty())
            QCOMPARE(face->currentText(), named(check.shown));
        if (check.sameUndo)
            QCOMPARE(editor->document()->availableUndoSteps(), undoSteps);
        if (check.backInText)
            QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(editor->textCursor().selectedText(), selected);
        // The space between the words, never selected, keeps its face.
        QCOMPARE(fontAt(editor, 9).family(), QStringLiteral("Times New Roman"));
    }
}

void EditCommandsTest::colorFromBox()
{
    TfmTavEditor *window = newDocument(QStringLiteral("цветной текст"));
    QTextEdit *editor = window->Editor();
    TColorBox *color = m_main->formatControls().ColorBox;
    QCOMPARE(color->count(), 16);
    QCOMPARE(color->standardColors().size(), 16);
    select(editor, 0, 7);
    QCOMPARE(color->selected(), QColor(Qt::black));
    color->setFocus();
    QTest::keyClick(color, Qt::Key_Down); // the user picks the next colour
    QCOMPARE(charAt(editor, 0).foreground().color(), color->standardColors()[1]);
    QCOMPARE(charAt(editor, 8).foreground().color(), QColor(Qt::black));
}

// Showing a document's formatting in the controls never writes back into
// any text; only the active document's state is shown.
void EditCommandsTest::controlsFollowOnlyTheUser()
{
    TfmTavEditor *first = newDocument(QStringLiteral("первый"));
    first->Editor()->selectAll();
    QTextCharFormat big;
    big.setFontPointSize(30);
    big.setFontFamilies({testmain::SansFamily});
    big.setForeground(QColor(Qt::red));
    first->Editor()->textCursor().mergeCharFormat(big);
    first->Editor()->document()->clearUndoRedoStacks();
    TfmTavEditor *second = newDocument(QStringLiteral("второй"));
    second->Editor()->selectAll();
    QCOMPARE(m_main->ActiveDocumentWindow(), second);
    const int steps = second->Editor()->document()->availableUndoSteps();
    const FormatControls &controls = m_main->formatControls();

    first->resize(first->size() + QSize(10, 10)); // not the active one: not shown
    QCOMPARE(controls.FontSize->text(), QStringLiteral("10"));
    QCOMPARE(controls.FontName->currentText(), QStringLiteral("Times New Roman"));

    m_main->mdiArea()->setActiveSubWindow(first);
    QCOMPARE(controls.FontSize->text(), QStringLiteral("30"));
    QCOMPARE(controls.FontName->currentText(), testmain::SansFamily);
    QCOMPARE(controls.ColorBox->selected(), QColor(Qt::red));
    m_main->mdiArea()->setActiveSubWindow(second);
    QCOMPARE(controls.FontSize->text(), QStringLiteral("10"));
    QCOMPARE(fontAt(second->Editor(), 0).pointSize(), 10);
    QCOMPARE(fontAt(second->Editor(), 0).family(), QStringLiteral("Times New Roman"));
    QCOMPARE(fontAt(first->Editor(), 0).pointSize(), 30);
    QCOMPARE(first->Editor()->document()->availableUndoSteps(), 0);
    QCOMPARE(second->Editor()->document()->availableUndoSteps(), steps);
}

void EditCommandsTest::enabling()
{
    const MainActions &a = m_main->actions();
    const FormatControls &controls = m_main->formatControls();
    const QList<QAction *> edit = a.actlistEdit->actions();
    const QStringList editCommands = {"EditUndoCmd",      "EditRedoCmd",     "EditCutCmd",
                                      "EditCopyCmd",      "EditPasteCmd",    "EditFontCmd",
                                      "EditSelectAllCmd", "EditFindCmd",     "EditFindNextCmd",
                                      "EditReplaceCmd"};
    const QStringList search = {"EditFindCmd", "EditFindNextCmd", "EditReplaceCmd"};
    QStringList formats;
    for (QAction *action : formatCommands())
        formats << action->objectName();
    QCOMPARE(edit.size(), 17);

    // No document: nothing to edit, the controls empty and off.
    QGuiApplication::clipboard()->setText(QStringLiteral("в буфере"));
    QVERIFY(enabledOf(edit).isEmpty());
    QVERIFY(!controls.FontName->isEnabled() && controls.FontName->currentText().isEmpty());
    QVERIFY(!controls.FontSize->isEnabled() && controls.FontSize->text().isEmpty());
    QVERIFY(!controls.UpDown2->isEnabled());
    QVERIFY(!controls.ColorBox->isEnabled());
    QCOMPARE(controls.ColorBox->selected(), QColor(Qt::black));

    // An empty document with the focus: no select-all, paste from the
    // clipboard, format commands on.
    TfmTavEditor *window = newDocument(QString());
    QTextEdit *editor = window->Editor();
    QCOMPARE(enabledOf(edit), QStringList({"EditPasteCmd", "EditFontCmd"}) + search + formats);
    QVERIFY(controls.FontName->isEnabled() && controls.FontSize->isEnabled());
    QVERIFY(controls.UpDown2->isEnabled() && controls.ColorBox->isEnabled());
    QCOMPARE(controls.FontSize->text(), QStringLiteral("10"));
    QGuiApplication::clipboard()->clear();
    QVERIFY(!a.EditPasteCmd->isEnabled());

    // Typing: undo and select-all; a selection: cut and copy.
    typeText(editor, QStringLiteral("текст"));
    QCOMPARE(enabledOf(edit),
             QStringList({"EditUndoCmd", "EditFontCmd", "EditSelectAllCmd"}) + search + formats);
    a.EditSelectAllCmd->trigger();
    QVERIFY(a.EditCutCmd->isEnabled() && a.EditCopyCmd->isEnabled());
    a.EditCopyCmd->trigger();
    QTRY_VERIFY(a.EditPasteCmd->isEnabled()); // the clipboard tells
    a.EditCutCmd->trigger();
    QVERIFY(!a.EditCutCmd->isEnabled() && !a.EditCopyCmd->isEnabled());
    QVERIFY(a.EditUndoCmd->isEnabled());
    QVERIFY(!a.EditSelectAllCmd->isEnabled()); // empty again, and focused
    QVERIFY(!a.EditRedoCmd->isEnabled());
    a.EditUndoCmd->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("текст"));
    QVERIFY(a.EditRedoCmd->isEnabled()); // the cut can be done again

    // The focus elsewhere: the format commands keep their last states, and
    // select-all no longer looks at the text.
    placeCaret(editor, 0);
    a.FormatBoldCmd->trigger();
    typeText(editor, QStringLiteral("Ж"));
    QVERIFY(a.FormatBoldCmd->isChecked());
    editor->clear();
    QVERIFY(!a.EditSelectAllCmd->isEnabled());
    controls.FontName->setFocus();
    QTRY_VERIFY(controls.FontName->hasFocus());
    QCOMPARE(enabledOf(formatCommands()), formats);
    QVERIFY(a.EditSelectAllCmd->isEnabled());

    // A second document, then closing both: all off again, the controls
    // emptied, the colour black.
    TfmTavEditor *other = newDocument(QStringLiteral("другой"));
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    other->Editor()->selectAll();
    other->Editor()->textCursor().mergeCharFormat(red);
    placeCaret(other->Editor(), 2);
    QCOMPARE(controls.ColorBox->selected(), QColor(Qt::red));
    MessageRecorder answers(QMessageBox::No); // changed documents: not saved
    QVERIFY(other->close());
    QVERIFY(!enabledOf(edit).isEmpty());
    QVERIFY(window->close());
    QTRY_VERIFY(m_main->documentWindows().isEmpty());
    QVERIFY(enabledOf(edit).isEmpty());
    QVERIFY(!controls.FontName->isEnabled() && controls.FontName->currentText().isEmpty());
    QVERIFY(!controls.FontSize->isEnabled() && controls.FontSize->text().isEmpty());
    QVERIFY(!controls.ColorBox->isEnabled());
    QCOMPARE(controls.ColorBox->selected(), QColor(Qt::black));
    for (const QString &name : editCommands)
        QVERIFY(!m_main->findChild<QAction *>(name)->isEnabled());

    // A colour, size or face picked with no document changes nothing and
    // says nothing: no document appears and the controls stay empty and off.
    MessageRecorder messages;
    m_main->editCommands()->ColorBoxChange();
    m_main->editCommands()->FontSizeChange();
    m_main->editCommands()->FontNameChange(controls.FontName->itemText(0));
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(m_main->documentWindows().isEmpty());
    QVERIFY(!m_main->ActiveDocumentWindow());
    QVERIFY(enabledOf(edit).isEmpty());
    QVERIFY(!controls.FontName->isEnabled() && controls.FontName->currentText().isEmpty());
    QVERIFY(!controls.FontSize->isEnabled() && controls.FontSize->text().isEmpty());
    QVERIFY(!controls.ColorBox->isEnabled());
    QCOMPARE(controls.ColorBox->selected(), QColor(Qt::black));
}

// The menu's commands work on the active document wherever the focus is.
void EditCommandsTest::editCommandsActOnActiveDocument()
{
    const MainActions &a = m_main->actions();
    TfmTavEditor *first = newDocument(QStringLiteral("из первого"));
    TfmTavEditor *second = newDocument(QStringLiteral("во второй: "));
    m_main->mdiArea()->setActiveSubWindow(first);
    m_main->formatControls().FontName->setFocus();
    a.EditSelectAllCmd->trigger();
    QCOMPARE(first->Editor()->textCursor().selectedText(), QStringLiteral("из первого"));
    a.EditCopyCmd->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("из первого"));
    m_main->mdiArea()->setActiveSubWindow(second);
    placeCaret(second->Editor(), second->Editor()->textLength());
    a.EditPasteCmd->trigger();
    QCOMPARE(second->Editor()->toPlainText(), QStringLiteral("во второй: из первого"));
    a.EditUndoCmd->trigger();
    QCOMPARE(second->Editor()->toPlainText(), QStringLiteral("во второй: "));
    QCOMPARE(first->Editor()->toPlainText(), QStringLiteral("из первого"));
}

// A confirmed font goes whole to the selection, or to what is typed next.
void EditCommandsTest::fontDialogApplies()
{
    TfmTavEditor *window = newDocument(QStringLiteral("шрифт выделения"));
    QTextEdit *editor = window->Editor();
    FontAnswer answer([](FontChoice &choice) {
        choice.font.setFamilies({testmain::SansFamily});
        choice.font.setPointSize(20);
        choice.font.setBold(false);
        choice.font.setItalic(true);
        choice.font.setUnderline(true);
        choice.font.setStrikeOut(true);
        choice.color = QColor(0x80, 0, 0x80);
        return true;
    });
    select(editor, 0, 5);
    m_main->actions().FormatBoldCmd->trigger();
    QVERIFY(fontAt(editor, 0).bold());
    m_main->actions().EditFontCmd->trigger();
    QCOMPARE(answer.asked, 1);
    QCOMPARE(answer.started.font.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(answer.started.font.pointSize(), 10);
    QVERIFY(answer.started.font.bold());
    QCOMPARE(answer.started.color, QColor(Qt::black));
    for (int i : {0, 4}) {
        const QFont font = fontAt(editor, i);
        QCOMPARE(font.family(), testmain::SansFamily);
        QCOMPARE(font.pointSize(), 20);
        QVERIFY(!font.bold() && font.italic() && font.underline() && font.strikeOut());
        QCOMPARE(charAt(editor, i).foreground().color(), QColor(0x80, 0, 0x80));
    }
    QCOMPARE(fontAt(editor, 6).pointSize(), 10);
    const FormatControls &controls = m_main->formatControls();
    QCOMPARE(controls.FontSize->text(), QStringLiteral("20"));
    QCOMPARE(controls.FontName->currentText(), testmain::SansFamily);
    QCOMPARE(controls.ColorBox->selected(), QColor(0x80, 0, 0x80));
    QVERIFY(m_main->actions().FormatItalicCmd->isChecked());
    QVERIFY(!m_main->actions().FormatBoldCmd->isChecked());
    QTRY_VERIFY(editor->hasFocus());

    placeCaret(editor, editor->toPlainText().size());
    m_main->actions().EditFontCmd->trigger();
    QTest::keyClicks(editor, QStringLiteral("!"));
    QCOMPARE(fontAt(editor, editor->toPlainText().size() - 1).pointSize(), 20);
    QCOMPARE(fontAt(editor, 10).pointSize(), 10);
}

// Cancelling changes nothing in the text, yet the tool bar shows the
// selection again and the text has the focus.
void EditCommandsTest::fontDialogCancelStillSyncs()
{
    TfmTavEditor *window = newDocument(QStringLiteral("отмена"));
    QTextEdit *editor = window->Editor();
    QTextCharFormat format;
    format.setFontPointSize(16);
    format.setForeground(QColor(Qt::blue));
    editor->selectAll();
    editor->textCursor().mergeCharFormat(format);
    editor->document()->clearUndoRedoStacks();
    window->SelectionChange();
    const FormatControls &controls = m_main->formatControls();
    QCOMPARE(controls.FontSize->text(), QStringLiteral("16"));
    // The controls show something else, written past their handlers.
    {
        const QSignalBlocker sizeBlocker(controls.FontSize);
        const QSignalBlocker colorBlocker(controls.ColorBox);
        controls.FontSize->setText("33");
        controls.ColorBox->setSelected(Qt::green);
    }
    controls.FontName->setFocus();
    QTRY_VERIFY(controls.FontName->hasFocus());

    FontAnswer answer([](FontChoice &choice) {
        choice.font.setPointSize(40);
        return false;
    });
    m_main->actions().EditFontCmd->trigger();
    QCOMPARE(answer.asked, 1);
    QCOMPARE(answer.started.font.pointSize(), 16);
    QCOMPARE(answer.started.color, QColor(Qt::blue));
    QCOMPARE(controls.FontSize->text(), QStringLiteral("16"));
    QCOMPARE(controls.ColorBox->selected(), QColor(Qt::blue));
    QCOMPARE(fontAt(editor, 0).pointSize(), 16);
    QVERIFY(!editor->document()->isUndoAvailable());
    QTRY_VERIFY(editor->hasFocus());
}

// The dialog itself: it shows the font it starts from, returns what the user
// chose, keeps a colour outside the standard ones, and takes only sizes.
void EditCommandsTest::fontDialogEntries()
{
    TFontDialog dialog;
    FontChoice start;
    start.font.setFamilies({testmain::SerifFamily});
    start.font.setPointSizeF(10.5);
    start.font.setBold(true);
    start.font.setUnderline(true);
    start.color = QColor(0x12, 0x34, 0x56);
    dialog.setChoice(start);
    FontChoice shown = dialog.choice();
    QCOMPARE(shown.font.family(), testmain::SerifFamily);
    QCOMPARE(shown.font.pointSizeF(), 10.5);
    QVERIFY(shown.font.bold() && !shown.font.italic());
    QVERIFY(shown.font.underline() && !shown.font.strikeOut());
    QCOMPARE(shown.color, QColor(0x12, 0x34, 0x56));
    QCOMPARE(dialog.findChild<QListWidget *>("lstStyles")->currentItem()->text(),
             QStringLiteral("Полужирный"));

    auto *face = dialog.findChild<QLineEdit *>("edFaceName");
    auto *faces = dialog.findChild<QListWidget *>("lstFaceNames");
    auto *size = dialog.findChild<QLineEdit *>("edSize");
    auto *sizes = dialog.findChild<QListWidget *>("lstSizes");
    auto *ok = dialog.findChild<QPushButton *>("btOK");
    face->selectAll();
    QTest::keyClicks(face, "tarnavel test s");
    QVERIFY(faces->currentItem());
    QVERIFY(faces->currentItem()->text().startsWith(QStringLiteral("Tarnavel Test S")));
    QCOMPARE(face->text(), QStringLiteral("tarnavel test s")); // stays as typed
    QTest::keyClicks(face, "ans");
    QCOMPARE(dialog.choice().font.family(), testmain::SansFamily); // as listed
    faces->setCurrentItem(faces->findItems(testmain::SerifFamily, Qt::MatchExactly).value(0));
    QCOMPARE(face->text(), testmain::SerifFamily);
    face->setText(QStringLiteral("Шрифт, которого нет"));
    QCOMPARE(dialog.choice().font.family(), QStringLiteral("Шрифт, которого нет"));
    QVERIFY(ok->isEnabled());

    for (const char *bad : {"", "0", "abc", "2000"}) {
        size->selectAll();
        QTest::keyClick(size, Qt::Key_Delete);
        QTest::keyClicks(size, QString::fromLatin1(bad));
        QVERIFY2(!ok->isEnabled(), bad);
    }
    sizes->setCurrentItem(sizes->findItems("14", Qt::MatchExactly).value(0));
    QCOMPARE(size->text(), QStringLiteral("14"));
    QVERIFY(ok->isEnabled());
    dialog.findChild<QListWidget *>("lstStyles")->setCurrentRow(1);
    dialog.findChild<QCheckBox *>("cbStrikeOut")->setChecked(true);
    auto *color = dialog.findChild<TColorBox *>("ColorBox");
    color->setCurrentIndex(12);
    const FontChoice chosen = dialog.choice();
    QCOMPARE(chosen.font.pointSizeF(), 14.0);
    QVERIFY(!chosen.font.bold() && chosen.font.italic() && chosen.font.strikeOut());
    QCOMPARE(chosen.color, TColorBox::standardColors()[12]);
    const QTextCharFormat format = chosen.charFormat();
    QCOMPARE(format.fontPointSize(), 14.0);
    QCOMPARE(format.fontWeight(), int(QFont::Normal));
    QVERIFY(format.fontItalic() && format.fontStrikeOut() && format.fontUnderline());

    // A standard colour leaves no extra entry behind.
    start.color = Qt::red;
    dialog.setChoice(start);
    QCOMPARE(color->count(), 16);
    QCOMPARE(dialog.choice().color, QColor(Qt::red));
}

namespace {

enum Change
{
    TypedSize,
    FontDialogSize,
    FacePicked,
    BoldSelection
};

// Picks `name` in a combo box's drop-down list as a user does: open, move,
// Enter.
void pickFromList(QComboBox *box, const QString &name)
{
    box->setFocus();
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    list->setCurrentIndex(box->model()->index(box->findText(name), 0));
    QTest::keyClick(list, Qt::Key_Return);
}

} // namespace

// Every change is undone in one step, and the controls, the Format commands
// and Cut/Copy show the text's state after the undo.
void EditCommandsTest::controlsFollowUndo_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sizeShown"); // after the change
    QTest::newRow("size typed: one step") << int(TypedSize) << "20" << "20";
    QTest::newRow("size 999 typed: one step") << int(TypedSize) << "999" << "999";
    QTest::newRow("size by the font dialog") << int(FontDialogSize) << "" << "20";
    QTest::newRow("face from the list") << int(FacePicked) << "" << "10";
    QTest::newRow("bold: the undo drops the selection") << int(BoldSelection) << "" << "10";
}

void EditCommandsTest::controlsFollowUndo()
{
    QFETCH(int, change);
    QFETCH(QString, typed);
    QFETCH(QString, sizeShown);
    TfmTavEditor *window = newDocument(QStringLiteral("размер шрифта"));
    QTextEdit *editor = window->Editor();
    const FormatControls &controls = m_main->formatControls();
    const MainActions &a = m_main->actions();
    const QString face = testmain::SansFamily;
    select(editor, 0, 6);
    FontAnswer answer([](FontChoice &choice) {
        choice.font.setPointSize(20);
        return true;
    });

    switch (change) {
    case TypedSize:
        controls.FontSize->setFocus();
        QTRY_VERIFY(controls.FontSize->hasFocus());
        controls.FontSize->selectAll();
        QTest::keyClicks(controls.FontSize, typed);
        QTest::keyClick(controls.FontSize, Qt::Key_Return);
        QCOMPARE(fontAt(editor, 0).pointSize(), typed.toInt());
        break;
    case FontDialogSize:
        a.EditFontCmd->trigger();
        break;
    case FacePicked:
        pickFromList(controls.FontName, face);
        QCOMPARE(fontAt(editor, 0).family(), face);
        QCOMPARE(controls.FontName->currentText(), face);
        break;
    case BoldSelection:
        QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(a.FormatBoldCmd->isChecked());
        break;
    }
    QTRY_VERIFY(editor->hasFocus());
    QCOMPARE(controls.FontSize->text(), sizeShown);
    QVERIFY(a.EditCutCmd->isEnabled() && a.EditCopyCmd->isEnabled());

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!editor->document()->isUndoAvailable()); // it was one step
    const QFont font = fontAt(editor, 0);
    QCOMPARE(font.pointSize(), 10);
    QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
    QVERIFY(!font.bold());
    // The controls follow once the undo is done.
    QTRY_COMPARE(controls.FontSize->text(), QStringLiteral("10"));
    QTRY_COMPARE(controls.FontName->currentText(), QStringLiteral("Times New Roman"));
    QTRY_VERIFY(!a.FormatBoldCmd->isChecked());
    const bool selected = editor->textCursor().hasSelection();
    QTRY_COMPARE(a.EditCutCmd->isEnabled(), selected);
    QTRY_COMPARE(a.EditCopyCmd->isEnabled(), selected);
}

// After a choice in a format control the keyboard is back in the text.
void EditCommandsTest::focusReturnsToText_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed"); // then Enter; empty: a pick
    QTest::addColumn<QString>("sizeShown");
    QTest::newRow("colour picked") << "ColorBox" << "" << "10";
    QTest::newRow("face picked") << "FontName" << "" << "10";
    QTest::newRow("face typed") << "FontName" << testmain::SansFamily << "10";
    QTest::newRow("size typed") << "FontSize" << "14" << "14";
    QTest::newRow("no size: the real one shown") << "FontSize" << "0" << "10";
}

void EditCommandsTest::focusReturnsToText()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, sizeShown);
    TfmTavEditor *window = newDocument(QStringLiteral("текст"));
    QTextEdit *editor = window->Editor();
    const FormatControls &controls = m_main->formatControls();
    select(editor, 0, 5);
    auto *box = m_main->findChild<QWidget *>(control);
    QVERIFY(box);
    if (box == controls.ColorBox) {
        controls.ColorBox->setFocus();
        QTRY_VERIFY(controls.ColorBox->hasFocus());
        QTest::keyClick(controls.ColorBox, Qt::Key_Down);
        QCOMPARE(charAt(editor, 0).foreground().color(), TColorBox::standardColors()[1]);
    } else if (typed.isEmpty()) {
        pickFromList(controls.FontName, testmain::SansFamily);
    } else {
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->selectAll();
        else
            controls.FontName->lineEdit()->selectAll();
        typeText(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QTRY_VERIFY(editor->hasFocus());
    QCOMPARE(controls.FontSize->text(), sizeShown);
    QCOMPARE(controls.FontName->currentText(), fontAt(editor, 0).family());
    typeText(QApplication::focusWidget(), QStringLiteral("ж"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("ж"));
}

void EditCommandsTest::redoBringsBackWhatUndoTook_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+Y") << "Ctrl+Y";
    QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Shift+Z";
    QTest::newRow("menu") << "EditMenu";
}

// Whichever way it is asked for, with the text focused or not, redo brings
// back the step undo took, and is offered exactly while there is one. It has
// no tool button: the standard tool bar keeps its own buttons.
void EditCommandsTest::redoBringsBackWhatUndoTook()
{
    QFETCH(QString, how);
    const MainActions &a = m_main->actions();
    QVERIFY(!m_main->findChild<QToolButton *>(QStringLiteral("RedoButton")));
    for (const QToolBar *bar : m_main->findChildren<QToolBar *>())
        QVERIFY2(!bar->actions().contains(a.EditRedoCmd), qPrintable(bar->objectName()));
    TfmTavEditor *window = newDocument(QString());
    TRichEdit *editor = window->Editor();
    typeText(editor, QStringLiteral("слово"));
    QVERIFY(!a.EditRedoCmd->isEnabled());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QString());
    QVERIFY(a.EditRedoCmd->isEnabled());
    if (how == QLatin1String("EditMenu")) {
        // After the font entry, behind a separator of its own.
        const QList<QAction *> entries = m_main->findChild<QMenu *>(how)->actions();
        const auto at = entries.indexOf(a.EditRedoCmd);
        QVERIFY(at >= 2 && entries.at(at - 1)->isSeparator());
        QCOMPARE(entries.at(at - 2), a.EditFontCmd);
        entries.at(at)->trigger();
    } else {
        QTest::keySequence(editor, QKeySequence(how));
    }
    QCOMPARE(editor->toPlainText(), QStringLiteral("слово"));
    QVERIFY(!a.EditRedoCmd->isEnabled());
    QVERIFY(a.EditUndoCmd->isEnabled());
}

void EditCommandsTest::paragraphButtonsFollowUndo_data()
{
    QTest::addColumn<QStringList>("commands"); // clicked in turn, then undone
    QTest::addColumn<int>("selectionEnd");
    QTest::newRow("bullets, then centre")
        << QStringList{"FormatBullets", "FormatAlignCenter"} << 10;
    QTest::newRow("centre, then bullets")
        << QStringList{"FormatAlignCenter", "FormatBullets"} << 10;
    QTest::newRow("right, then centre")
        << QStringList{"FormatAlignRight", "FormatAlignCenter"} << 10;
    // Shift+Down twice from the start: up to the third paragraph's start.
    QTest::newRow("bullets, then centre, to a paragraph's start")
        << QStringList{"FormatBullets", "FormatAlignCenter"} << 14;
}

// Each undo of a paragraph command leaves the alignment and bullet buttons
// showing what the paragraph at the caret really has.
void EditCommandsTest::paragraphButtonsFollowUndo()
{
    QFETCH(QStringList, commands);
    QFETCH(int, selectionEnd);
    TfmTavEditor *window = newDocument(QStringLiteral("первый\nвторой\nтретий"));
    QTextEdit *editor = window->Editor();
    select(editor, 0, selectionEnd);
    const MainActions &a = m_main->actions();
    const auto shownRight = [&] {
        const QTextCursor caret = editor->textCursor();
        const QTextBlock block = caret.block();
        const int tag = textformat::tagOfAlignment(block.blockFormat().alignment());
        return a.FormatBullets->isChecked() == textformat::isBulleted(block.textList()) &&
               a.FormatAlignLeft->isChecked() == (tag == textformat::AlignLeftTag) &&
               a.FormatAlignCenter->isChecked() == (tag == textformat::AlignCenterTag) &&
               a.FormatAlignRight->isChecked() == (tag == textformat::AlignRightTag);
    };
    for (const QString &name : commands) {
        m_main->findChild<QAction *>(name)->trigger();
        QVERIFY2(shownRight(), qPrintable(name));
    }
    for (int step = 0; step < commands.size(); ++step) {
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY2(shownRight(), qPrintable(QStringLiteral("after undo %1").arg(step + 1)));
    }
}

TARNAVEL_TEST_MAIN(EditCommandsTest)
#include "tst_editcommands.moc"
