// TextOverlays: marks over an editor's text that are not part of the document.
//
// Several sources mark the same editor: the spell check's underlines and the
// layers plug-ins add (the words of a pole, say). Each layer marks one
// paragraph at a time through its own function; this object asks it for every
// paragraph, in idle slices of a few milliseconds (the paragraphs in view
// first), keeps the marks per paragraph, moves them with the text as it is
// edited and asks again for the paragraphs an edit touched. What is shown is
// the editor's extra selections, built here for the paragraphs in view from
// every layer and the spell underlines together, so the document's own formats
// are never touched: nothing of it reaches saved files, the clipboard or a
// printed page.
#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextEdit>

#include <functional>
#include <map>
#include <vector>

class QTextDocument;
class QTimer;

class TextOverlays : public QObject
{
    Q_OBJECT

public:
    static constexpr int SliceMs = 8;  // idle work in stretches under 10 ms
    static constexpr int RestMs = 300; // after an edit, the rest waits for a pause in typing

    struct Mark
    {
        int start = 0; // in the paragraph
        int length = 0;
        int style = 0; // an index into the layer's styles
    };
    struct Layer
    {
        QList<QTextCharFormat> styles;
        // The marks of one paragraph's text, sorted by start.
        std::function<QList<Mark>(QStringView paragraph)> mark;
        // Told after paragraphs were marked (their marks may have changed);
        // may be empty.
        std::function<void()> changed;
    };

    // Becomes a child of the editor.
    explicit TextOverlays(QTextEdit *editor);
    ~TextOverlays() override;

    // The overlays of an editor, or null when it has none.
    static TextOverlays *of(QTextEdit *editor);

    // A new layer, marked from now on in idle time; returns its id (> 0).
    int addLayer(Layer layer);
    // Removes the layer and its marks at once.
    void removeLayer(int id);
    // Forgets the layer's marks and asks for every paragraph again (what it
    // marks has changed, such as the pole).
    void remark(int id);
    bool hasLayer(int id) const { return m_layers.count(id) != 0; }
    // Whether every paragraph carries the layer's present marks.
    bool isComplete(int id) const;
    // Every mark of the layer, in document order: visit(position, text, style).
    void forEachMark(int id, const std::function<void(int position, QStringView text, int style)> &visit) const;

    // Selections of another source shown with the layers (the spell
    // underlines); they are drawn over the layers' marks.
    void setUnderlines(const QList<QTextEdit::ExtraSelection> &selections);

    // One slice of idle work, at most `budgetMs` long. True while work remains.
    bool markSlice(int budgetMs = SliceMs);
    // Follows the editor to another document, marked afresh.
    void setDocument(QTextDocument *document);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct BlockMarks
    {
        bool dirty = true;
        QList<Mark> marks;
    };
    struct LayerState
    {
        Layer layer;
        std::vector<BlockMarks> blocks; // by block number
        int pending = 0;                // dirty blocks
    };

    void contentsChange(int position, int removed, int added);
    void resetBlocks(LayerState &state);
    void markVisible();
    bool markBlock(LayerState &state, int blockNumber);
    void visibleBlocks(int &first, int &last);
    void scheduleAll();
    void show();
    void showBlocks(int first, int last);
    void notify(const std::vector<int> &changed);

    QTextEdit *m_editor;
    QPointer<QTextDocument> m_document;
    std::map<int, LayerState> m_layers;
    int m_nextId = 1;
    int m_blockCount = 0;
    int m_scanBlock = 0;
    bool m_rangeKnown = false; // the paragraphs in view, while nothing moved them
    int m_firstVisible = 0;
    int m_lastVisible = 0;
    int m_firstPosition = 0; // the characters in view
    int m_lastPosition = 0;
    QList<QTextEdit::ExtraSelection> m_underlines;
    QList<QTextEdit::ExtraSelection> m_selections; // what the editor shows
    QTimer *m_visibleTimer;
    QTimer *m_restTimer;
    QTimer *m_idleTimer;
};
