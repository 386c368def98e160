#include "frame/editcommands.h"
#include "dialogs/colorbox.h"
#include "dialogs/dialogseam.h"
#include "dialogs/fontdialog.h"
#include "dialogs/updown.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "document/textformat.h"
#include "frame/documentlist.h"
#include "frame/documentstateview.h"
#include "frame/mainactions.h"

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

EditCommands::EditCommands(const MainActions &actions, const FormatControls &controls,
                           DocumentList &documents, DocumentStateView &view, QObject *parent)
    : QObject(parent), m_actions(actions), m_format(controls), m_documents(documents), m_view(view)
{
    setObjectName(QStringLiteral("EditCommands"));
    const MainActions &a = m_actions;
    connect(a.EditUndoCmd, &QAction::triggered, this, &EditCommands::EditUndo);
    connect(a.EditRedoCmd, &QAction::triggered, this, &EditCommands::EditRedo);
    connect(a.EditCutCmd, &QAction::triggered, this, &EditCommands::EditCut);
    connect(a.EditCopyCmd, &QAction::triggered, this, &EditCommands::EditCopy);
    connect(a.EditPasteCmd, &QAction::triggered, this, &EditCommands::EditPaste);
    connect(a.EditSelectAllCmd, &QAction::triggered, this, &EditCommands::EditSelectAll);
    connect(a.EditFontCmd, &QAction::triggered, this, &EditCommands::SelectFont);
    connect(a.FormatBoldCmd, &QAction::triggered, this, &EditCommands::BoldButtonClick);
    connect(a.FormatItalicCmd, &QAction::triggered, this, &EditCommands::ItalicButtonClick);
    connect(a.FormatUnderLineCmd, &QAction::triggered, this, &EditCommands::UnderLineButtonClick);
    for (QAction *align : {a.FormatAlignLeft, a.FormatAlignCenter, a.FormatAlignRight})
        connect(align, &QAction::triggered, this, [this, align] { AlignButtonClick(align); });
    connect(a.FormatBullets, &QAction::triggered, this, &EditCommands::BulletsButtonClick);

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
    connect(f.FontSize, &QLineEdit::textChanged, this, &EditCommands::FontSizeChange);
    connect(f.ColorBox, &QComboBox::activated, this, [this] {
        ColorBoxChange();
        returnFocusToText();
    });
    // The combo box hands its keys to its line edit past any filter.
    f.FontName->installEventFilter(this);
    f.FontName->lineEdit()->installEventFilter(this);
    f.FontSize->installEventFilter(this);

    connect(qApp, &QApplication::focusChanged, this, &EditCommands::formatControlFocusChanged);
    connect(qApp, &QApplication::focusChanged, this, &EditCommands::actlistEditUpdate);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        m_pasteKnown = false;
        actlistEditUpdate();
    });
}

// The editor's changes that move the states of the commands.
void EditCommands::watch(TfmTavEditor *window)
{
    TRichEdit *editor = window->Editor();
    const auto update = [this] { actlistEditUpdate(); };
    // The window's own context: it cuts these when it goes.
    connect(editor, &QTextEdit::selectionChanged, window, update);
    connect(editor, &QTextEdit::cursorPositionChanged, window, update);
    connect(editor, &QTextEdit::textChanged, window, update);
    connect(editor, &QTextEdit::undoAvailable, window, update);
    connect(editor, &QTextEdit::redoAvailable, window, update);
    connect(editor, &QTextEdit::currentCharFormatChanged, window, update);
}

bool EditCommands::isFormatControl(const QObject *object) const
{
    return object && (object == m_format.FontSize || object == m_format.FontName ||
                      object == m_format.FontName->lineEdit());
}

// Enter in the face or size box takes the user back to the text (a typed
// face is applied first); so does Escape, which also puts back what the
// boxes showed.
bool EditCommands::eventFilter(QObject *watched, QEvent *event)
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
    return QObject::eventFilter(watched, event);
}

// Leaving the face or size box ends a visit: the boxes show again what the
// text really has. Coming to the size box starts a visit.
void EditCommands::formatControlFocusChanged(QWidget *old, QWidget *now)
{
    if (now == m_format.FontSize || old == m_format.FontSize) {
        m_sizeWindow = nullptr;
        m_sizeSteps = -1;
    }
    if (isFormatControl(old) && !isFormatControl(now))
        m_view.showActiveDocument();
}

void EditCommands::returnFocusToText()
{
    if (TfmTavEditor *window = formatWindow())
        window->Editor()->setFocus();
}

// The window whose text the commands and the format controls change: the
// active one. The controls' handlers never run while the state is shown
// (DocumentStateView::showDocumentState).
TfmTavEditor *EditCommands::formatWindow() const
{
    return m_documents.documentWindows().isEmpty() ? nullptr : m_documents.ActiveDocumentWindow();
}

void EditCommands::EditUndo()
{
    if (TfmTavEditor *window = formatWindow())
        window->Editor()->undo();
}

void EditCommands::EditRedo()
{
    if (TfmTavEditor *window = formatWindow())
        window->Editor()->redo();
}

void EditCommands::EditCut()
{
    if (TfmTavEditor *window = formatWindow())
        window->Editor()->cut();
}

void EditCommands::EditCopy()
{
    if (TfmTavEditor *window = formatWindow())
        window->Editor()->copy();
}

void EditCommands::EditPaste()
{
    if (TfmTavEditor *window = formatWindow())
        window->Editor()->paste();
}

void EditCommands::EditSelectAll()
{
    if (TfmTavEditor *window = formatWindow())
        window->Editor()->selectAll();
}

// The font dialog starts from the selection's font; a confirmed font goes to
// the selection (or the text typed next). Either way the tool bar shows the
// selection's formatting afterwards and the text has the focus again.
void EditCommands::SelectFont()
{
    QPointer<TfmTavEditor> window = formatWindow();
    if (!window)
        return;
    FontChoice choice =
        FontChoice::fromFormat(window->FormatTarget(), window->Editor()->document()->defaultFont());
    const bool confirmed = dialogs::chooseFont(m_documents.frameWidget(), choice);
    if (!window)
        return;
    if (confirmed)
        window->MergeFormatTarget(choice.charFormat());
    window->SelectionChange();
    window->Editor()->setFocus();
}

// Each style button adds or removes its one style; the others stay as they
// are, character by character.
void EditCommands::applyStyle(const QTextCharFormat &format)
{
    if (TfmTavEditor *window = formatWindow())
        window->MergeFormatTarget(format);
}

void EditCommands::BoldButtonClick()
{
    QTextCharFormat format;
    format.setFontWeight(m_actions.FormatBoldCmd->isChecked() ? QFont::Bold : QFont::Normal);
    applyStyle(format);
}

void EditCommands::ItalicButtonClick()
{
    QTextCharFormat format;
    format.setFontItalic(m_actions.FormatItalicCmd->isChecked());
    applyStyle(format);
}

void EditCommands::UnderLineButtonClick()
{
    QTextCharFormat format;
    format.setFontUnderline(m_actions.FormatUnderLineCmd->isChecked());
    applyStyle(format);
}

void EditCommands::AlignButtonClick(QAction *command)
{
    TfmTavEditor *window = formatWindow();
    if (!window)
        return;
    window->Editor()->setAlignment(textformat::alignmentForTag(command->property("tag").toInt()));
    window->SyncAlignButtons();
}

void EditCommands::BulletsButtonClick()
{
    if (TfmTavEditor *window = formatWindow())
        textformat::setBulleted(window->Editor()->textCursor(),
                                m_actions.FormatBullets->isChecked());
}

// Only a colour the user picks comes here, never one written by a window.
void EditCommands::ColorBoxChange()
{
    TfmTavEditor *window = formatWindow();
    if (!window)
        return;
    QTextCharFormat format;
    format.setForeground(m_format.ColorBox->selected());
    window->MergeFormatTarget(format);
}

// Every change of the size's text counts: typing 14 sets 1, then 14 points,
// as one undo step. Text that is not a size is passed over.
void EditCommands::FontSizeChange()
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

void EditCommands::FontNameChange(const QString &face)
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

void EditCommands::actlistEditUpdate()
{
    TfmTavEditor *window = formatWindow();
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
    a.EditRedoCmd->setEnabled(editor->document()->isRedoAvailable());
    for (QAction *search : {a.EditFindCmd, a.EditFindNextCmd, a.EditReplaceCmd})
        search->setEnabled(true);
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
        m_view.followFocusedEditor(window->state(DocumentState::Format | DocumentState::Alignment));
        a.EditSelectAllCmd->setEnabled(editor->textLength() > 0);
    }
}

// No document: nothing to edit or format, and the format controls empty.
void EditCommands::disableEditing()
{
    for (QAction *command : m_actions.actlistEdit->actions())
        command->setEnabled(false);
    m_view.showNoDocument();
}
