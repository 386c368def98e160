// The Edit and Format commands of the main window and its format controls:
// they act on the editor of the active document window. Their enabled and
// checked states follow the events that change them.
#include "dialogs/colorbox.h"
#include "dialogs/dialogseam.h"
#include "dialogs/fontdialog.h"
#include "dialogs/updown.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "document/textformat.h"
#include "frame/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextList>

void TfmTavMain::connectEditCommands()
{
    const MainActions &a = m_actions;
    connect(a.EditUndoCmd, &QAction::triggered, this, &TfmTavMain::EditUndo);
    connect(a.EditCutCmd, &QAction::triggered, this, &TfmTavMain::EditCut);
    connect(a.EditCopyCmd, &QAction::triggered, this, &TfmTavMain::EditCopy);
    connect(a.EditPasteCmd, &QAction::triggered, this, &TfmTavMain::EditPaste);
    connect(a.EditSelectAllCmd, &QAction::triggered, this, &TfmTavMain::EditSelectAll);
    connect(a.EditFontCmd, &QAction::triggered, this, &TfmTavMain::SelectFont);
    connect(a.FormatBoldCmd, &QAction::triggered, this, &TfmTavMain::BoldButtonClick);
    connect(a.FormatItalicCmd, &QAction::triggered, this, &TfmTavMain::ItalicButtonClick);
    connect(a.FormatUnderLineCmd, &QAction::triggered, this, &TfmTavMain::UnderLineButtonClick);
    for (QAction *align : {a.FormatAlignLeft, a.FormatAlignCenter, a.FormatAlignRight})
        connect(align, &QAction::triggered, this, [this, align] { AlignButtonClick(align); });
    connect(a.FormatBullets, &QAction::triggered, this, &TfmTavMain::BulletsButtonClick);

    const FormatControls &f = m_format;
    // A face takes effect when it is picked from the list or typed and
    // confirmed with Enter; text typed meanwhile selects no list item.
    connect(f.FontName, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            FontNameChange(m_format.FontName->itemText(index));
    });
    connect(f.FontName, &QComboBox::textActivated, this, [this](const QString &face) {
        FontNameChange(face);
        returnFocusToText();
    });
    connect(f.FontSize, &QLineEdit::textChanged, this, &TfmTavMain::FontSizeChange);
    connect(f.ColorBox, &QComboBox::activated, this, [this] {
        ColorBoxChange();
        returnFocusToText();
    });
    // The combo box hands its keys to its line edit past any filter.
    f.FontName->installEventFilter(this);
    f.FontName->lineEdit()->installEventFilter(this);
    f.FontSize->installEventFilter(this);

    connect(qApp, &QApplication::focusChanged, this, &TfmTavMain::formatControlFocusChanged);
    connect(qApp, &QApplication::focusChanged, this, &TfmTavMain::actlistEditUpdate);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        m_pasteKnown = false;
        actlistEditUpdate();
    });
}

// The editor's changes that move the states of the commands, and the state
// the window publishes.
void TfmTavMain::watchDocumentWindow(TfmTavEditor *window)
{
    connect(window, &TfmTavEditor::stateChanged, this, [this, window](const DocumentState &state) {
        if (window != ActiveDocumentWindow())
            return;
        showDocumentState(state);
        actlistEditUpdate();
    });
    connect(window, &TfmTavEditor::closing, this, &TfmTavMain::documentWindowClosing);
    TRichEdit *editor = window->Editor();
    const auto update = [this] { actlistEditUpdate(); };
    // The window's own context: it cuts these when it goes.
    connect(editor, &QTextEdit::selectionChanged, window, update);
    connect(editor, &QTextEdit::cursorPositionChanged, window, update);
    connect(editor, &QTextEdit::textChanged, window, update);
    connect(editor, &QTextEdit::undoAvailable, window, update);
    connect(editor, &QTextEdit::currentCharFormatChanged, window, update);
}

bool TfmTavMain::isFormatControl(const QObject *object) const
{
    return object && (object == m_format.FontSize || object == m_format.FontName ||
                      object == m_format.FontName->lineEdit());
}

// Enter in the face or size box takes the user back to the text (a typed
// face is applied first); so does Escape, which also puts back what the
// boxes showed.
bool TfmTavMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isFormatControl(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        TfmTavEditor *window = formatWindow();
        if (window && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (watched == m_format.FontSize) {
                returnFocusToText();
                return false; // the box still takes its Enter
            }
            FontNameChange(m_format.FontName->currentText());
            returnFocusToText();
            return true;
        }
        if (window && key == Qt::Key_Escape) {
            window->SelectionChange();
            returnFocusToText();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Leaving the face or size box ends a visit: the boxes show again what the
// text really has. Coming to the size box starts a visit.
void TfmTavMain::formatControlFocusChanged(QWidget *old, QWidget *now)
{
    if (now == m_format.FontSize || old == m_format.FontSize) {
        m_sizeWindow = nullptr;
        m_sizeSteps = -1;
    }
    if (isFormatControl(old) && !isFormatControl(now))
        showActiveDocument();
}

void TfmTavMain::returnFocusToText()
{
    if (TfmTavEditor *window = formatWindow())
        window->Editor()->setFocus();
}

// The window whose text the format controls change: the active one. The
// controls' handlers never run while the state is shown (showDocumentState).
TfmTavEditor *TfmTavMain::formatWindow() const
{
    return m_documents.isEmpty() ? nullptr : ActiveDocumentWindow();
}

void TfmTavMain::showActiveDocument()
{
    if (TfmTavEditor *window = formatWindow())
        showDocumentState(window->state());
}

void TfmTavMain::showDocumentState(const DocumentState &state)
{
    const QSignalBlocker faceBlocker(m_format.FontName);
    const QSignalBlocker sizeBlocker(m_format.FontSize);
    const QSignalBlocker colorBlocker(m_format.ColorBox);
    const MainActions &a = m_actions;
    if (state.changed & DocumentState::Format) {
        a.FormatBoldCmd->setChecked(state.font.bold());
        a.FormatItalicCmd->setChecked(state.font.italic());
        a.FormatUnderLineCmd->setChecked(state.font.underline());
        a.FormatBullets->setChecked(state.bulleted);
        // A box the user is typing into keeps what is typed until the
        // visit ends (formatControlFocusChanged).
        if (!m_format.FontSize->hasFocus())
            m_format.FontSize->setText(QString::number(state.pointSize()));
        if (!m_format.FontName->hasFocus()) {
            // The list opens at the face shown.
            m_format.FontName->setCurrentIndex(
                m_format.FontName->findText(state.font.family(), Qt::MatchFixedString));
            m_format.FontName->setEditText(state.font.family());
            if (QLineEdit *edit = m_format.FontName->lineEdit())
                edit->setCursorPosition(0); // show the name's beginning
        }
        m_format.ColorBox->setSelected(state.color);
    }
    // Another alignment (justified) leaves the buttons as they are.
    if (state.changed & DocumentState::Alignment && state.alignment >= 0) {
        a.FormatAlignLeft->setChecked(state.alignment == textformat::AlignLeftTag);
        a.FormatAlignCenter->setChecked(state.alignment == textformat::AlignCenterTag);
        a.FormatAlignRight->setChecked(state.alignment == textformat::AlignRightTag);
    }
    if (state.changed & DocumentState::Caret)
        m_panels[0]->setText(state.caretText());
    if (state.changed & DocumentState::Modified)
        m_panels[1]->setText(state.modified ? QStringLiteral("Изменен") : QString());
}

void TfmTavMain::EditUndo()
{
    if (TfmTavEditor *window = m_documents.isEmpty() ? nullptr : ActiveDocumentWindow())
        window->Editor()->undo();
}

void TfmTavMain::EditCut()
{
    if (TfmTavEditor *window = m_documents.isEmpty() ? nullptr : ActiveDocumentWindow())
        window->Editor()->cut();
}

void TfmTavMain::EditCopy()
{
    if (TfmTavEditor *window = m_documents.isEmpty() ? nullptr : ActiveDocumentWindow())
        window->Editor()->copy();
}

void TfmTavMain::EditPaste()
{
    if (TfmTavEditor *window = m_documents.isEmpty() ? nullptr : ActiveDocumentWindow())
        window->Editor()->paste();
}

void TfmTavMain::EditSelectAll()
{
    if (TfmTavEditor *window = m_documents.isEmpty() ? nullptr : ActiveDocumentWindow())
        window->Editor()->selectAll();
}

// The font dialog starts from the selection's font; a confirmed font goes to
// the selection (or the text typed next). Either way the tool bar shows the
// selection's formatting afterwards and the text has the focus again.
void TfmTavMain::SelectFont()
{
    QPointer<TfmTavEditor> window = m_documents.isEmpty() ? nullptr : ActiveDocumentWindow();
    if (!window)
        return;
    FontChoice choice =
        FontChoice::fromFormat(window->FormatTarget(), window->Editor()->document()->defaultFont());
    const bool confirmed = dialogs::chooseFont(this, choice);
    if (!window)
        return;
    if (confirmed)
        window->MergeFormatTarget(choice.charFormat());
    window->SelectionChange();
    window->Editor()->setFocus();
}

// Each style button adds or removes its one style; the others stay as they
// are, character by character.
void TfmTavMain::applyStyle(const QTextCharFormat &format)
{
    if (TfmTavEditor *window = formatWindow())
        window->MergeFormatTarget(format);
}

void TfmTavMain::BoldButtonClick()
{
    QTextCharFormat format;
    format.setFontWeight(m_actions.FormatBoldCmd->isChecked() ? QFont::Bold : QFont::Normal);
    applyStyle(format);
}

void TfmTavMain::ItalicButtonClick()
{
    QTextCharFormat format;
    format.setFontItalic(m_actions.FormatItalicCmd->isChecked());
    applyStyle(format);
}

void TfmTavMain::UnderLineButtonClick()
{
    QTextCharFormat format;
    format.setFontUnderline(m_actions.FormatUnderLineCmd->isChecked());
    applyStyle(format);
}

void TfmTavMain::AlignButtonClick(QAction *command)
{
    TfmTavEditor *window = formatWindow();
    if (!window)
        return;
    window->Editor()->setAlignment(textformat::alignmentForTag(command->property("tag").toInt()));
    window->SyncAlignButtons();
}

void TfmTavMain::BulletsButtonClick()
{
    if (TfmTavEditor *window = formatWindow())
        textformat::setBulleted(window->Editor()->textCursor(),
                                m_actions.FormatBullets->isChecked());
}

// Only a colour the user picks comes here, never one written by a window.
void TfmTavMain::ColorBoxChange()
{
    TfmTavEditor *window = m_documents.isEmpty() ? nullptr : ActiveDocumentWindow();
    if (!window)
        return;
    QTextCharFormat format;
    format.setForeground(m_format.ColorBox->selected());
    window->MergeFormatTarget(format);
}

// Every change of the size's text counts: typing 14 sets 1, then 14 points,
// as one undo step. Text that is not a size is passed over.
void TfmTavMain::FontSizeChange()
{
    TfmTavEditor *window = formatWindow();
    if (!window)
        return;
    bool number = false;
    const int points = m_format.FontSize->text().toInt(&number, 10);
    if (!number || points < TFontDialog::MinimumSize || points > TFontDialog::MaximumSize)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    // The sizes typed in one visit to the box make one undo step.
    QTextDocument *document = window->Editor()->document();
    const bool visiting = m_format.FontSize->hasFocus();
    window->MergeFormatTarget(format, visiting && m_sizeWindow == window &&
                                          m_sizeSteps == document->availableUndoSteps());
    if (visiting) {
        m_sizeWindow = window;
        m_sizeSteps = document->availableUndoSteps();
    }
}

void TfmTavMain::FontNameChange(const QString &face)
{
    TfmTavEditor *window = formatWindow();
    if (!window)
        return;
    const int index = m_format.FontName->findText(face.trimmed(), Qt::MatchFixedString);
    if (index < 0)
        return;
    const QString family = m_format.FontName->itemText(index);
    // A face picked again where every character has it already changes
    // nothing, and leaves no step to undo.
    const QFont defaults = window->Editor()->document()->defaultFont();
    if (textformat::allCharacters(window->Editor()->textCursor(),
                                  [&](const QTextCharFormat &format) {
                                      return format.font().resolve(defaults).family() == family;
                                  }))
        return;
    QTextCharFormat format;
    format.setFontFamilies({family});
    window->MergeFormatTarget(format);
}

void TfmTavMain::actlistEditUpdate()
{
    TfmTavEditor *window = m_documents.isEmpty() ? nullptr : ActiveDocumentWindow();
    if (!window) {
        disableEditing();
        return;
    }
    const MainActions &a = m_actions;
    TRichEdit *editor = window->Editor();
    const bool selected = editor->textCursor().hasSelection();
    a.EditCutCmd->setEnabled(selected);
    a.EditCopyCmd->setEnabled(selected);
    a.EditFontCmd->setEnabled(true);
    a.EditSelectAllCmd->setEnabled(true);
    a.EditUndoCmd->setEnabled(editor->document()->isUndoAvailable());
    // Asking the clipboard may mean asking another program: once per change.
    if (!m_pasteKnown) {
        m_canPaste = editor->canPaste();
        m_pasteKnown = true;
    }
    a.EditPasteCmd->setEnabled(m_canPaste);
    for (QWidget *control :
         {static_cast<QWidget *>(m_format.FontName), static_cast<QWidget *>(m_format.FontSize),
          static_cast<QWidget *>(m_format.UpDown2), static_cast<QWidget *>(m_format.ColorBox)})
        control->setEnabled(true);
    if (editor->hasFocus()) {
        followFocusedEditor(window->state(DocumentState::Format | DocumentState::Alignment));
        a.EditSelectAllCmd->setEnabled(editor->textLength() > 0);
    }
}

// While the text has the focus, the Format commands are on and show the
// selection's formatting; elsewhere they keep what they showed last.
void TfmTavMain::followFocusedEditor(const DocumentState &state)
{
    const MainActions &a = m_actions;
    const std::pair<QAction *, bool> states[] = {
        {a.FormatBoldCmd, state.font.bold()},
        {a.FormatItalicCmd, state.font.italic()},
        {a.FormatUnderLineCmd, state.font.underline()},
        {a.FormatAlignLeft, state.alignment == textformat::AlignLeftTag},
        {a.FormatAlignCenter, state.alignment == textformat::AlignCenterTag},
        {a.FormatAlignRight, state.alignment == textformat::AlignRightTag},
        {a.FormatBullets, state.bulleted},
    };
    for (const auto &[command, on] : states) {
        command->setEnabled(true);
        command->setChecked(on);
    }
}

// No document: nothing to edit or format, and the format controls empty.
void TfmTavMain::disableEditing()
{
    for (QAction *command : m_actions.actlistEdit->actions())
        command->setEnabled(false);
    const QSignalBlocker faceBlocker(m_format.FontName);
    const QSignalBlocker sizeBlocker(m_format.FontSize);
    const QSignalBlocker colorBlocker(m_format.ColorBox);
    m_format.FontName->setEnabled(false);
    m_format.FontName->setCurrentIndex(-1);
    m_format.FontName->setEditText(QString());
    m_format.FontSize->setEnabled(false);
    m_format.FontSize->clear();
    m_format.UpDown2->setEnabled(false);
    m_format.ColorBox->setEnabled(false);
    m_format.ColorBox->setSelected(Qt::black);
}
