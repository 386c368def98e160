/*
 * Searches and replaces in the active document, driven by the find dialog. The Find and Replace
 * commands open the dialog with the selection as search text, and its buttons, like Find Next,
 * lead to the methods that search. Each search is built afresh from the dialog's fields, starts at
 * the text cursor or covers the whole document, and reports through tell(). The dialog is made on
 * first use, so search(), show() and tell() may run only after dialog() has.
 */
#include "frame/findcommands.h"

#include "dialogs/findreplacedialog.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/documentlist.h"
#include "frame/mainactions.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QTextDocument>

namespace {

// Longer selections, or ones across paragraphs, are no search text.
constexpr int LongestSelectionTaken = 200;

// A search text that itself contains "%1" comes through unchanged, since each message fills in
// just one argument.
QString quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

} // namespace

FindCommands::FindCommands(const MainActions &actions, DocumentList &documents, QLabel *panel)
    : QObject(documents.frameWidget()), m_actions(actions), m_documents(documents), m_panel(panel)
{
    setObjectName(QStringLiteral("FindCommands"));
    connect(actions.EditFindCmd, &QAction::triggered, this, &FindCommands::EditFind);
    connect(actions.EditReplaceCmd, &QAction::triggered, this, &FindCommands::EditReplace);
    connect(actions.EditFindNextCmd, &QAction::triggered, this, &FindCommands::EditFindNext);
    // The dialog's buttons work while there is a document to search.
    connect(actions.EditFindCmd, &QAction::changed, this, [this] {
        // Before the first use there is no dialog to tell; dialog() reads the command's state when
        // it makes one.
        if (m_dialog)
            m_dialog->setSearchEnabled(m_actions.EditFindCmd->isEnabled());
    });
}

TfmFindReplace *FindCommands::dialog()
{
    if (!m_dialog) {
        m_dialog = new TfmFindReplace(m_documents.frameWidget());
        m_dialog->setSearchEnabled(m_actions.EditFindCmd->isEnabled());
        // F3 finds the next match from the dialog too.
        m_dialog->addAction(m_actions.EditFindNextCmd);
        // Connected only on creation: connecting at every call would make one click search several
        // times.
        connect(m_dialog, &TfmFindReplace::findNextRequested, this, &FindCommands::findNext);
        connect(m_dialog, &TfmFindReplace::replaceRequested, this, &FindCommands::replace);
        connect(m_dialog, &TfmFindReplace::replaceAllRequested, this, &FindCommands::replaceAll);
    }
    return m_dialog;
}

TRichEdit *FindCommands::activeEditor() const
{
    // DocumentList promises null only when no window was ever open, so the list is asked first, in
    // case the last one has closed.
    if (m_documents.documentWindows().isEmpty())
        return nullptr;
    TfmTavEditor *window = m_documents.ActiveDocumentWindow();
    return window ? window->Editor() : nullptr;
}

TextSearch FindCommands::search() const
{
    SearchOptions options;
    options.matchCase = m_dialog->matchCase();
    options.wholeWord = m_dialog->wholeWord();
    options.backward = m_dialog->backward();
    options.wrapAround = m_dialog->wrapAround();
    return TextSearch(m_dialog->findText(), options);
}

QString FindCommands::selectedText() const
{
    TRichEdit *editor = activeEditor();
    const QString selected = editor ? editor->textCursor().selectedText() : QString();
    // Qt marks paragraph ends in selected text with U+2029, not a newline. A selection of 200
    // characters is still taken, one of 201 gives an empty string.
    if (selected.size() > LongestSelectionTaken || selected.contains(QChar::ParagraphSeparator))
        return QString();
    return selected;
}

void FindCommands::EditFind()
{
    dialog()->showFor(TfmFindReplace::Mode::Find, selectedText());
}

void FindCommands::EditReplace()
{
    dialog()->showFor(TfmFindReplace::Mode::Replace, selectedText());
}

void FindCommands::EditFindNext()
{
    // Without a dialog or a search text, Find Next acts as Find, so findNext() has a dialog to
    // read.
    if (!m_dialog || m_dialog->findText().isEmpty()) {
        EditFind();
        return;
    }
    findNext();
}

void FindCommands::findNext()
{
    if (TRichEdit *editor = activeEditor())
        show(editor, search().find(editor->textCursor()));
}

void FindCommands::replace()
{
    TRichEdit *editor = activeEditor();
    if (!editor)
        return;
    // The flag tells whether a replacement was made, apart from whether a further match was found.
    // Replacing the last match reports "Заменено: 1. Больше «…» не найдено."
    bool replaced = false;
    const TextSearch::Found found =
        search().replace(editor->textCursor(), m_dialog->replaceText(), &replaced);
    show(editor, found, replaced ? QStringLiteral("Заменено: 1.") : QString());
}

void FindCommands::replaceAll()
{
    TRichEdit *editor = activeEditor();
    if (!editor)
        return;
    const TextSearch search = this->search();
    const int replaced =
        search.replaceAll(*editor->document(), m_dialog->replaceText(), editor->maxLength());
    // A negative count means the result would exceed the editor's maximum length and nothing was
    // replaced; zero means no match.
    if (replaced < 0)
        tell(QStringLiteral("Ничего не заменено: текст стал бы длиннее %1 символов.")
                 .arg(QLocale().toString(editor->maxLength())));
    else if (replaced == 0)
        tell(QStringLiteral("Текст %1 не найден.").arg(quoted(search.pattern())));
    else
        tell(QStringLiteral("Заменено: %1.").arg(QLocale().toString(replaced)));
}

void FindCommands::show(TRichEdit *editor, const TextSearch::Found &found, const QString &done)
{
    QStringList message;
    if (!done.isEmpty())
        message << done;
    // Without a match the cursor and selection stay where they were.
    if (found.match.isNull()) {
        message << (done.isEmpty() ? QStringLiteral("Текст %1 не найден.")
                                   : QStringLiteral("Больше %1 не найдено."))
                       .arg(quoted(m_dialog->findText()));
    } else {
        // Selects the match, and the next search starts from this cursor.
        editor->setTextCursor(found.match);
        editor->ensureCursorVisible();
        if (found.wrapped)
            message << (m_dialog->backward() ? QStringLiteral("Поиск продолжен с конца документа.")
                                             : QStringLiteral("Поиск продолжен с начала документа."));
    }
    tell(message.join(QLatin1Char(' ')));
}

// The outcome stays in the dialog; the status panel shows it once the
// document's own state (the caret's place, written as the text changes) is
// shown, so that it is not overwritten at once.
void FindCommands::tell(const QString &text)
{
    m_dialog->showResult(text);
    // A plain match without wrapping has an empty message; the panel then keeps what it shows.
    if (text.isEmpty())
        return;
    // With the panel as context, the queued call is dropped if the panel is destroyed first.
    QMetaObject::invokeMethod(
        m_panel, [panel = m_panel, text] { panel->setText(text); }, Qt::QueuedConnection);
}
