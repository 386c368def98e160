/*
 * Keeps a label showing the word count of one followed window. Signals of its editor only mark the
 * stored counts as stale and restart a timer; once that runs out, show() recounts what is marked
 * and writes the label.
 */
#include "frame/wordcountpanel.h"

#include "document/editorwindow.h"
#include "document/richedit.h"
#include "document/wordcount.h"

#include <QLabel>
#include <QLocale>
#include <QTextDocument>

WordCountPanel::WordCountPanel(QLabel *panel, QObject *parent) : QObject(parent), m_panel(panel)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(RestMs);
    connect(&m_rest, &QTimer::timeout, this, &WordCountPanel::show);
}

QString WordCountPanel::text(int total, int selected)
{
    const QLocale locale;
    if (selected < 0)
        return QStringLiteral("Слов: %1").arg(locale.toString(total));
    return QStringLiteral("Слов: %1 из %2").arg(locale.toString(selected), locale.toString(total));
}

void WordCountPanel::follow(TfmTavEditor *window)
{
    // Null always goes on: the QPointer is null too once the followed window is destroyed, and the
    // label must still be cleared.
    if (window == m_window && window)
        return;
    m_window = window;
    m_rest.stop();
    m_total = -1;
    m_selected = -1;
    watch();
    if (m_window)
        show();
    else
        m_panel->clear();
}

void WordCountPanel::watch()
{
    // The connections have this object as context, so deleting it drops them all at once.
    delete m_watching;
    m_watching = nullptr;
    if (!m_window)
        return;
    m_watching = new QObject(this);
    TRichEdit *editor = m_window->Editor();
    connect(editor->document(), &QTextDocument::contentsChanged, m_watching,
            [this] { textChanged(); });
    connect(editor, &QTextEdit::selectionChanged, m_watching, [this] { selectionChanged(); });
    // A file read into the window comes as a document of its own.
    connect(editor, &TRichEdit::documentReplaced, m_watching, [this] {
        watch();
        textChanged();
    });
}

void WordCountPanel::textChanged()
{
    m_total = -1;
    m_selected = -1;
    m_rest.start();
}

void WordCountPanel::selectionChanged()
{
    // The text itself is unchanged, so the total stays valid and only the selection is counted
    // again.
    m_selected = -1;
    m_rest.start();
}

void WordCountPanel::show()
{
    if (!m_window)
        return;
    const TRichEdit *editor = m_window->Editor();
    if (m_total < 0)
        m_total = wordcount::inDocument(*editor->document());
    const QTextCursor cursor = editor->textCursor();
    if (m_selected < 0 && cursor.hasSelection())
        m_selected = wordcount::inSelection(cursor);
    // A selection without words gives 0, which still shows both numbers; -1 shows the total alone.
    m_panel->setText(text(m_total, cursor.hasSelection() ? m_selected : -1));
}
