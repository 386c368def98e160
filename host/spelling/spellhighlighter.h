// SpellHighlighter: spell checking as you type in one rich-text editor.
//
// Misspelt words get a red wavy underline drawn as the editor's extra
// selections, an overlay: the document's own formats are never touched, so
// nothing of it reaches saved files, the clipboard or printing. Only the
// words in view carry a selection. An editor that shows other marks as well
// takes the underlines through setUnderlineSink and shows them with its own.
//
// The check never makes typing wait: an edit only marks the changed text; the
// text in view is checked right after the edit, the rest in idle time, in
// slices of a few milliseconds each. What each paragraph holds is kept in its
// block's user data: how far it is checked and its misspelt spans, which
// follow the text as it is edited.
#pragma once

#include "spelling/spellword.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

class QTextBlock;
class QTextDocument;
class QTimer;
class SpellService;

class SpellHighlighter : public QObject
{
    Q_OBJECT

public:
    static constexpr int SliceMs = 5;  // idle work in stretches well under 10 ms
    static constexpr int RestMs = 300; // idle work waits for a pause in typing

    // Becomes a child of the editor.
    explicit SpellHighlighter(QTextEdit *editor, SpellService *service = nullptr);

    SpellService *service() const { return m_service; }
    bool isActive() const;

    // The underlined word around a document position, selected; a null
    // cursor when no misspelt word is there.
    QTextCursor misspeltAt(int position) const;
    // Every misspelt span found so far, in document positions.
    QList<spelling::Span> misspeltSpans() const;
    // Whether the whole text is checked.
    bool isComplete() const;

    // One slice of idle work, at most `budgetMs` long (one word may run
    // over). True while work remains.
    bool checkSlice(int budgetMs = SliceMs);
    // Checks the paragraphs in view and underlines their misspelt words.
    void checkVisible();
    // Follows the editor to another document, checked afresh.
    void setDocument(QTextDocument *document);
    // Where the underlines go: by default the editor's extra selections; an
    // editor that shows other marks too combines them with its own.
    using UnderlineSink = std::function<void(const QList<QTextEdit::ExtraSelection> &)>;
    void setUnderlineSink(UnderlineSink sink);

signals:
    // The whole text is checked.
    void completed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followDocument();
    void contentsChange(int position, int removed, int added);
    void caretMoved();
    void serviceChanged();
    void scheduleAfterEdit();
    bool isClean(const QTextBlock &block) const;
    bool checkBlock(const QTextBlock &block, const QDeadlineTimer &deadline);
    // The paragraphs in view, and the characters from the view's top left
    // corner to its bottom right one.
    struct View
    {
        int firstBlock = 0;
        int lastBlock = -1;
        int firstPosition = 0;
        int lastPosition = -1;
    };
    View visibleText() const;
    void showUnderlines();
    void showUnderlines(const View &view);
    void publish(const QList<QTextEdit::ExtraSelection> &selections);

    QTextEdit *m_editor;
    QPointer<QTextDocument> m_document;
    SpellService *m_service;
    QTimer *m_visibleTimer;
    QTimer *m_restTimer;
    QTimer *m_idleTimer;
    int m_scanBlock = 0;    // where idle work goes on
    int m_cleanRun = 0;     // blocks found checked since the last edit
    int m_typingAt = -1;    // the caret after the last edit, while it stays
    bool m_holding = false; // a word at the caret is not underlined yet
    bool m_shown = false;   // the editor carries underlines
    UnderlineSink m_sink;
};
