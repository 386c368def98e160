/*
 * Wraps one rich-text editor in an MDI window and turns what happens in it into published state,
 * safety copies and close questions. Caret, selection and content signals end in state(), which
 * gathers a DocumentState, and publish(), which sends it to the listeners. Some connections belong
 * to a particular QTextDocument, so they are made again whenever the editor takes another one. The
 * autosave timer and the modified flag share m_copyDue and m_lastCopy: the first writes a copy
 * while text is unsaved, the second removes it once nothing is. A close asks first, then lets the
 * base class decide, and only an accepted close drops the copy.
 */
#include "document/editorwindow.h"

#include "app/resources.h"
#include "dialogs/dialogseam.h"
#include "document/diskfile.h"
#include "document/documentprint.h"
#include "document/statustips.h"
#include "document/richedit.h"
#include "document/textformat.h"
#include "document/textoverlays.h"
#include "filenames.h"
#include "frame/mainactions.h"
#include "pagemargins.h"
#include "prompts.h"
#include "recovery/autosave.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "spelling/spellhighlighter.h"
#include "spelling/spellmenu.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLoggingCategory>
#include <QMenu>
#include <QPoint>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>

Q_LOGGING_CATEGORY(lcAutoSave, "tarnavel.autosave")

namespace {

constexpr int TextMargin = 6;

QFont defaultEditorFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman")});
    font.setPointSize(10);
    return font;
}

} // namespace

TfmTavEditor::TfmTavEditor(const MainActions &commands, QWidget *parent) : QMdiSubWindow(parent)
{
    setObjectName(QStringLiteral("TfmTavEditor"));
    setProperty("helpSection", QStringLiteral("documents"));
    // Qt deletes the window after an accepted close, so a pointer to it must not be kept past the
    // closing signal.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Тарнавел"));
    setWindowIcon(resources::documentIcon());

    m_editor = new TRichEdit(this);
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text margins are the editor's own (ApplyTextMargins); setting this
    // is no edit the user could undo.
    m_editor->document()->setDocumentMargin(0);
    m_editor->document()->clearUndoRedoStacks();
    m_editor->document()->setModified(false);
    // Paper and ink stay white and black whatever the system palette says; state() likewise
    // reports black for text without a colour of its own.
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_editor->setPalette(palette);
    setWidget(m_editor);
    setFocusProxy(m_editor);
    createPopup(commands);

    // Taken once and kept, so AutoSaveName builds its path from the same number as long as the
    // window lives.
    m_copyNumber = autosave::nextWindowNumber();
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setObjectName(QStringLiteral("tmrAutoSave"));
    m_autoSaveTimer->setInterval(autosave::interval(AutoSaveIntervalMs));
    connect(m_autoSaveTimer, &QTimer::timeout, this, &TfmTavEditor::tmrAutoSaveTimer);
    m_autoSaveTimer->start();
    watchDiskFile();

    // Caret and selection signals can come one without the other, so both lead to SelectionChange;
    // a double call only publishes the current state again.
    connect(m_editor, &QTextEdit::textChanged, this, &TfmTavEditor::RichEditChange);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &TfmTavEditor::SelectionChange);
    connect(m_editor, &QTextEdit::selectionChanged, this, &TfmTavEditor::SelectionChange);
    // The first document was there before documentReplaced was connected, so it is watched by
    // hand.
    watchDocument(m_editor->document());
    connect(m_editor, &TRichEdit::documentReplaced, this, &TfmTavEditor::watchDocument);

    FormCreate();
}

TfmTavEditor::~TfmTavEditor()
{
    // The editor outlives this part of the window by a moment.
    disconnect(m_editor, nullptr, this, nullptr);
    // The document sends signals of its own, which the line above does not cut; a late
    // modificationChanged would reach forgetSafetyCopy after this window's members are gone.
    disconnect(m_editor->document(), nullptr, this, nullptr);
}

void TfmTavEditor::watchDocument(QTextDocument *document)
{
    // Formatting counts as a content change too, so a new font alone makes the next copy due.
    connect(document, &QTextDocument::contentsChanged, this, [this] { m_copyDue = true; });
    connect(document, &QTextDocument::modificationChanged, this, &TfmTavEditor::ShowModifiedMark);
    // Saved, loaded or undone to what was saved: nothing left to recover.
    connect(document, &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (!modified)
            forgetSafetyCopy();
    });
    connect(document, &QTextDocument::contentsChanged, this, &TfmTavEditor::publishAfterChange);
    // The caret's line is known once the text is laid out up to it.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TfmTavEditor::caretLaidOut);
}

void TfmTavEditor::createPopup(const MainActions &a)
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("EditorPopup"));
    TStatusTipRelay::install(m_popup, this);
    const std::pair<const char *, QAction *> items[] = {
        {"pupUndoMenu", a.EditUndoCmd}, {"pupCutMenu", a.EditCutCmd},
        {"pupCopyMenu", a.EditCopyCmd}, {"pupPasteMenu", a.EditPasteCmd},
        {"pupFontMenu", a.EditFontCmd}, {"pupSelectAllMenu", a.EditSelectAllCmd}};
    for (const auto &[name, command] : items) {
        // The entry mirrors its command: caption, shortcut, picture, state.
        auto *entry = new QAction(m_popup);
        entry->setObjectName(QLatin1String(name));
        // Entry and command carry the same key. Were both active in the whole window, Qt would
        // find the key ambiguous and trigger neither.
        entry->setShortcutContext(Qt::WidgetShortcut);
        // The guarded pointer turns null if the command is deleted before the menu; the entry then
        // keeps its last look.
        const auto mirror = [entry, command = QPointer<QAction>(command)] {
            if (!command)
                return;
            entry->setText(command->text());
            entry->setIcon(command->icon());
            entry->setShortcut(command->shortcut());
            entry->setEnabled(command->isEnabled());
            entry->setStatusTip(command->statusTip());
        };
        // The changed signal tells only of later changes, so the present state is copied once
        // here.
        mirror();
        connect(command, &QAction::changed, entry, mirror);
        connect(entry, &QAction::triggered, command, &QAction::trigger);
        m_popup->addAction(entry);
    }
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // Over a misspelt word the spelling entries come first.
    auto *spelling = new SpellHighlighter(m_editor);
    connect(m_editor, &TRichEdit::documentReplaced, spelling, &SpellHighlighter::setDocument);
    // The plug-ins' marks and the spell underlines show together.
    auto *overlays = new TextOverlays(m_editor);
    connect(m_editor, &TRichEdit::documentReplaced, overlays, &TextOverlays::setDocument);
    // QTextEdit holds a single list of extra selections, and setting it replaces the whole list,
    // so the underlines are handed to the overlays instead of being set separately.
    spelling->setUnderlineSink(
        [overlays](const QList<QTextEdit::ExtraSelection> &underlines) { overlays->setUnderlines(underlines); });
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this, spelling](const QPoint &pos) {
                // The position comes in viewport coordinates, hence the mapping through the
                // viewport. When create returns null, the plain pop-up is shown.
                QMenu *menu = spellmenu::create(spelling, pos, m_popup);
                if (menu)
                    TStatusTipRelay::install(menu, this);
                (menu ? menu : m_popup)->popup(m_editor->viewport()->mapToGlobal(pos));
            });
}

void TfmTavEditor::FormCreate()
{
    m_editor->setMaxLength(TextLimit);
    // Also the fallback for reporting: state() resolves fonts against the document's default, so a
    // format naming no family or size shows as Times New Roman 10 here.
    m_editor->document()->setDefaultFont(defaultEditorFont());
    QTextCharFormat format;
    format.setForeground(QColor(Qt::black));
    m_editor->setCurrentCharFormat(format);
    SelectionChange();
}

void TfmTavEditor::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    // Show events come again after the window was hidden. FormShow clears the modified flag, so a
    // second run would make unsaved changes look saved.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfmTavEditor::FormShow()
{
    ShowCaretPosition();
    // Text put in before the first showing counts as unchanged from here; a caller that needs it
    // marked changed must set that after the window is shown.
    m_editor->document()->setModified(false);
    RichEditChange();
    m_editor->setFocus();
}

void TfmTavEditor::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    FormResize();
}

void TfmTavEditor::FormResize()
{
    ApplyTextMargins();
    // A new width wraps the text differently, so the caret's line and column can change though the
    // caret did not move.
    SelectionChange();
}

void TfmTavEditor::ApplyTextMargins()
{
    m_editor->setTextMargins(TextMargin, TextMargin);
}

void TfmTavEditor::RichEditChange()
{
    ShowModifiedMark(m_editor->document()->isModified());
}

void TfmTavEditor::AssignDocumentName(const QString &name)
{
    // Compared before the name is overwritten. Taking the same name again still restarts the disk
    // following below, but leaves the journal entry alone.
    const bool renamed = name != m_documentName;
    m_documentName = name;
    // A name with a folder is a file the window now follows on disk.
    m_diskFile->follow(name.contains(QLatin1Char('/')) ? name : QString());
    // The copy keeps its place; its journal entry follows the name.
    if (renamed && !m_lastCopy.isEmpty())
        autosave::noteCopy(this, m_lastCopy, m_documentName, docio::formName(m_fileForm),
                           m_editor->document()->isModified(), m_diskFile->readStamp().toText());
    // For "C:/Docs/a.rtf" the last slash is at 7, so the name starts at 8: "a.rtf". Without a
    // slash the index is -1, and the whole untitled name is used from 0.
    const QString fileName = filenames::display(name.mid(name.lastIndexOf(QLatin1Char('/')) + 1));
    setWindowTitle(QStringLiteral("%1 - %2").arg(fileName, QStringLiteral("Тарнавел")));
}

QTextCharFormat TfmTavEditor::FormatTarget() const
{
    return m_editor->textCursor().hasSelection() ? selectionFormat()
                                                 : m_editor->currentCharFormat();
}

void TfmTavEditor::MergeFormatTarget(const QTextCharFormat &format, bool joinPrevious)
{
    QTextCursor cursor = m_editor->textCursor();
    // With only a caret, just the format of what is typed next changes; joinPrevious then has no
    // effect.
    if (!cursor.hasSelection()) {
        m_editor->mergeCurrentCharFormat(format);
        return;
    }
    // Both branches open an edit block that the one endEditBlock closes. An unclosed block would
    // hold back the document's change signals and layout.
    if (joinPrevious)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    cursor.mergeCharFormat(format);
    cursor.endEditBlock();
}

// The format of the selection's first character, or at the caret.
QTextCharFormat TfmTavEditor::selectionFormat() const
{
    const QTextCursor current = m_editor->textCursor();
    if (!current.hasSelection())
        return m_editor->currentCharFormat();
    // While an edit replaces the selection, the selection may still reach
    // past the text that is left.
    QTextCursor first(m_editor->document());
    // A cursor reports the format of the character before it, hence the +1: for a selection from 5
    // to 9, position 6 gives character 5. The count includes the final paragraph mark, so "abc"
    // counts 4 and its last valid position is 3.
    first.setPosition(qMin(current.selectionStart() + 1, m_editor->document()->characterCount() - 1));
    return first.charFormat();
}

void TfmTavEditor::ShowModifiedMark(bool modified)
{
    // state() fills in the document's own flag; the caller's value then replaces it, and only the
    // Modified part is announced as changed.
    DocumentState current = state(DocumentState::Modified);
    current.modified = modified;
    publish(current);
}

QString TfmTavEditor::caretPositionText(int position) const
{
    const QPoint caret = caretOf(position);
    DocumentState at;
    at.caretLine = caret.y() + 1;
    at.caretColumn = caret.x() + 1;
    return at.caretText();
}

QPoint TfmTavEditor::caretOf(int position) const
{
    // Lines are the editor's display lines, as the text wraps in the window.
    QTextDocument *document = m_editor->document();
    // Example: the first paragraph wraps to 3 lines, and the caret is at 45 in the second, whose
    // second line starts at 40. The line is 3 + 1 = 4 and the column 45 - 40 = 5, shown to the
    // user as 5 and 6.
    const QTextBlock block = document->findBlock(position);
    document->documentLayout()->blockBoundingRect(block); // lays out up to here
    int line = 0;
    // Walks every paragraph before the caret, so the cost grows with its depth. A paragraph
    // without layout has 0 lines but still counts as one.
    for (QTextBlock b = document->begin(); b.isValid() && b != block; b = b.next())
        line += qMax(1, b.layout()->lineCount());
    int lineStart = block.position();
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine textLine = layout->lineForTextPosition(position - block.position());
        if (textLine.isValid()) {
            line += textLine.lineNumber();
            lineStart += textLine.textStart();
        }
    }
    return QPoint(position - lineStart, line);
}

DocumentState TfmTavEditor::state(DocumentState::Parts parts) const
{
    DocumentState result;
    // Tells receivers which parts to take. The other fields are filled in regardless, except the
    // caret's line and column, which are worked out only on request.
    result.changed = parts;
    const QTextCursor cursor = m_editor->textCursor();
    const QTextCharFormat format = selectionFormat();
    result.font = format.font().resolve(m_editor->document()->defaultFont());
    const QBrush foreground = format.foreground();
    result.color = foreground.style() == Qt::NoBrush ? QColor(Qt::black) : foreground.color();
    result.bulleted = textformat::isBulleted(cursor.currentList());
    result.alignment = textformat::tagOfAlignment(cursor.blockFormat().alignment());
    if (parts & DocumentState::Caret) {
        // Lays the text out up to the caret, unless that is far down a text
        // still being laid out: then the caret is shown once it is reached.
        m_caretPending = !m_editor->isLaidOutTo(cursor.selectionStart());
        if (m_caretPending) {
            // Withdrawn so that no receiver shows a line and column that were not worked out;
            // caretLaidOut publishes them later.
            result.changed &= ~DocumentState::Parts(DocumentState::Caret);
        } else {
            const QPoint caret = caretOf(cursor.selectionStart());
            result.caretLine = caret.y() + 1;
            result.caretColumn = caret.x() + 1;
        }
    }
    result.modified = m_editor->document()->isModified();
    result.hasSelection = cursor.hasSelection();
    return result;
}

void TfmTavEditor::publish(DocumentState current)
{
    // Lets handlers set off by stateChanged see, through SyncingToolbar, that a control changed
    // because of the publication; the guard clears the flag on every way out.
    m_syncingToolbar = true;
    const auto done = qScopeGuard([this] { m_syncingToolbar = false; });
    emit stateChanged(current);
}

void TfmTavEditor::publishAfterChange()
{
    // Several content changes within one event end in a single publication.
    if (m_publishPending)
        return;
    m_publishPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before publishing, so a change made by a receiver can queue another round.
            m_publishPending = false;
            SelectionChange();
        },
        Qt::QueuedConnection);
}

void TfmTavEditor::caretLaidOut()
{
    // The layout reports its size many times while it grows. Publishing the caret makes state()
    // clear m_caretPending, so later reports do nothing.
    if (m_caretPending && m_editor->isLaidOutTo(m_editor->textCursor().selectionStart()))
        ShowCaretPosition();
}

void TfmTavEditor::ShowCaretPosition()
{
    publish(state(DocumentState::Caret));
}

void TfmTavEditor::SelectionChange()
{
    publish(state(DocumentState::Format | DocumentState::Alignment | DocumentState::Caret));
}

void TfmTavEditor::SyncAlignButtons()
{
    publish(state(DocumentState::Alignment));
}

void TfmTavEditor::FilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    documentprint::prepare(printer, m_documentName,
                           SettingsStore::GetStringValue(settingskeys::DefSavePath));
    // The stored margins are set before the dialog opens and fitted again after it, since the user
    // may have chosen another paper there.
    pagemargins::apply(printer, pagemargins::stored());
    if (!dialogs::print(this, printer))
        return;
    pagemargins::fitToPaper(printer);
    documentprint::nameJob(printer, m_documentName);
    if (documentprint::print(*m_editor->document(), printer) < 0) {
        // An output file name is set when printing goes to a file; otherwise the message names the
        // printer.
        const QString target =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        qWarning("Printing %s on %s failed", qUtf8Printable(m_documentName),
                 qUtf8Printable(target));
        prompts::error(this, QStringLiteral("Не удалось напечатать документ \"%1\" на \"%2\".")
                                 .arg(m_documentName, target));
    }
}

QString TfmTavEditor::AutoSaveName() const
{
    return autosave::copyPath(m_copyNumber);
}

void TfmTavEditor::tmrAutoSaveTimer()
{
    // A document as it was opened or saved has nothing to recover, unless
    // its file has gone since.
    if (!HoldsUnsavedText()) {
        forgetSafetyCopy();
        return;
    }
    const QString path = AutoSaveName();
    // Only what changed since the last copy, or a copy that went missing.
    if (!m_copyDue && path == m_lastCopy && QFile::exists(path))
        return;
    QString error;
    if (autosave::write(*m_editor->document(), path, &error)) {
        m_lastCopy = path;
        // Cleared only after a successful write, so a failed copy is tried again at the next tick
        // without a further edit.
        m_copyDue = false;
        // Forgotten after a success, so the same failure coming back later is logged again.
        m_lastAutoSaveError.clear();
        // Noted as modified even when the document itself is unchanged and only its file has
        // vanished.
        autosave::noteCopy(this, path, m_documentName, docio::formName(m_fileForm), true,
                           m_diskFile->readStamp().toText());
        return;
    }
    // The copy is for a bad day only; a failure is tried again next minute,
    // and the user hears of it once.
    if (error != m_lastAutoSaveError)
        qCWarning(lcAutoSave, "Safety copy %s not written: %s", qUtf8Printable(path),
                  qUtf8Printable(error));
    m_lastAutoSaveError = error;
    autosave::warnOnce(this, error);
}

void TfmTavEditor::forgetSafetyCopy()
{
    // Set even when there is no copy to delete, so the next tick that finds unsaved text writes
    // one, also when only the file has gone.
    m_copyDue = true;
    if (m_lastCopy.isEmpty())
        return;
    autosave::remove(m_lastCopy);
    autosave::forgetCopy(this);
    m_lastCopy.clear();
}

bool TfmTavEditor::HoldsUnsavedText() const
{
    return m_editor->document()->isModified() || m_diskFile->vanished();
}

bool TfmTavEditor::FormCloseQuery()
{
    if (!HoldsUnsavedText())
        return true;
    prompts::Message question;
    question.parent = this;
    question.caption = QStringLiteral("Подтвердить");
    question.text =
        QStringLiteral("Сохранить изменения в файле %1?").arg(filenames::display(m_documentName));
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (prompts::show(question)) {
    case QMessageBox::Yes:
        // A cancelled dialog or a failed write returns false, so the window stays open with its
        // text.
        return SaveDocument();
    case QMessageBox::No:
        return true;
    // Cancel, like any answer other than Yes or No, keeps the window open.
    default:
        return false;
    }
}

void TfmTavEditor::closeWithoutQuery()
{
    m_closeAgreed = true;
    // If the close is refused, the agreement is taken back; otherwise the next close would skip
    // the question and lose text.
    if (!close())
        m_closeAgreed = false;
}

void TfmTavEditor::closeEvent(QCloseEvent *event)
{
    if (!m_closeAgreed && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    // The safety copy goes only once the close is accepted; a window that stays open keeps its
    // copy and its timer.
    if (event->isAccepted())
        FormClose();
    else
        m_closeAgreed = false;
}

void TfmTavEditor::FormClose()
{
    DropSafetyCopy();
    emit closing(this);
}

void TfmTavEditor::DropSafetyCopy()
{
    // Stopped first, so no tick writes a new copy after the deletion. The timer is not restarted
    // here, so call this only for a window that is going away.
    m_autoSaveTimer->stop();
    forgetSafetyCopy();
}
