/*
 * Asks each layer's mark function for one paragraph at a time and turns the kept results, with the
 * underlines, into the editor's extra selections. Three timers drive it: a zero one for the view,
 * one that waits out typing, and a repeating zero one that works through the rest. Each layer
 * keeps one entry per paragraph and a pending count that must equal its number of dirty entries,
 * and both rely on m_blockCount matching the document as last seen. Edits arrive through
 * contentsChange, which shifts or drops marks before the timers fill the gaps. Positions in view
 * are cached, so whatever moves text on screen must clear m_rangeKnown.
 */
#include "document/textoverlays.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// The four-iterator form of std::equal also compares the sizes, so a list that is only a prefix of
// the other counts as different.
bool sameMarks(const QList<TextOverlays::Mark> &a, const QList<TextOverlays::Mark> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const TextOverlays::Mark &x, const TextOverlays::Mark &y) {
                          return x.start == y.start && x.length == y.length && x.style == y.style;
                      });
}

// What a layer gave, kept only where it lies inside the paragraph and names
// one of its styles.
QList<TextOverlays::Mark> checkedMarks(QList<TextOverlays::Mark> marks, int length, int styles)
{
    // Subtracting on the right keeps start + length from overflowing. In a paragraph of 10
    // characters a mark of length 3 may start at 7 but not at 8. The style check matters because
    // showBlocks indexes the layer's styles without testing again.
    marks.removeIf([&](const TextOverlays::Mark &m) {
        return m.start < 0 || m.length <= 0 || m.start > length - m.length || m.style < 0 ||
               m.style >= styles;
    });
    std::sort(marks.begin(), marks.end(),
              [](const TextOverlays::Mark &a, const TextOverlays::Mark &b) { return a.start < b.start; });
    return marks;
}

// Compares anchor and position, not just the range covered, so the same text selected in the other
// direction counts as a change.
bool sameSelection(const QTextEdit::ExtraSelection &a, const QTextEdit::ExtraSelection &b)
{
    return a.cursor.anchor() == b.cursor.anchor() && a.cursor.position() == b.cursor.position() &&
           a.format == b.format;
}

} // namespace

TextOverlays::TextOverlays(QTextEdit *editor)
    : QObject(editor), m_editor(editor), m_visibleTimer(new QTimer(this)),
      m_restTimer(new QTimer(this)), m_idleTimer(new QTimer(this))
{
    // of() finds the object by this name among the editor's direct children, so the name and the
    // parent must both stay as they are.
    setObjectName(QStringLiteral("TextOverlays"));
    // Single shot with no delay: several scrolls, resizes or edits in one turn of the event loop
    // end in one marking pass.
    m_visibleTimer->setSingleShot(true);
    m_visibleTimer->setInterval(0);
    m_restTimer->setSingleShot(true);
    m_restTimer->setInterval(RestMs);
    // Not single shot: it fires again whenever the event loop comes round, until markSlice reports
    // nothing left, so input is handled between slices.
    m_idleTimer->setInterval(0);
    connect(m_visibleTimer, &QTimer::timeout, this, &TextOverlays::markVisible);
    connect(m_restTimer, &QTimer::timeout, m_idleTimer, qOverload<>(&QTimer::start));
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        if (!markSlice())
            m_idleTimer->stop();
    });
    for (QScrollBar *bar : {editor->verticalScrollBar(), editor->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Scrolling changes no marks, but other paragraphs come into view and selections exist
            // only for those in view, so they have to be built again.
            m_rangeKnown = false;
            m_visibleTimer->start();
        });
    editor->viewport()->installEventFilter(this);
    setDocument(editor->document());
}

TextOverlays::~TextOverlays() = default;

TextOverlays *TextOverlays::of(QTextEdit *editor)
{
    return editor ? editor->findChild<TextOverlays *>(QStringLiteral("TextOverlays"),
                                                      Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// Every layer starts over with empty, dirty entries, because marks of the old document mean
// nothing in the new one. A null document leaves zero paragraphs and nothing pending.
void TextOverlays::setDocument(QTextDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    m_rangeKnown = false;
    if (m_document) {
        connect(m_document, &QTextDocument::contentsChange, this, &TextOverlays::contentsChange);
        // A new layout can move paragraphs without any edit, so the cached range is dropped here;
        // the next pass works it out again.
        connect(m_document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { m_rangeKnown = false; });
    }
    // Must be set before the loop below, since resetBlocks sizes each layer's entries by it.
    m_blockCount = m_document ? m_document->blockCount() : 0;
    m_scanBlock = 0;
    for (auto &[id, state] : m_layers)
        resetBlocks(state);
    // The entries are empty at this point, so this takes the old layer marks off the editor
    // without waiting for a timer.
    show();
    scheduleAll();
}

int TextOverlays::addLayer(Layer layer)
{
    // Ids only grow and are not reused, so an id kept after its layer was removed cannot reach a
    // later layer.
    const int id = m_nextId++;
    LayerState &state = m_layers[id];
    state.layer = std::move(layer);
    resetBlocks(state);
    scheduleAll();
    return id;
}

void TextOverlays::removeLayer(int id)
{
    if (m_layers.erase(id))
        show();
}

// The marks are forgotten at once but the editor is not told here; what it shows is normally
// replaced by the visible pass that follows, without a blank moment between.
void TextOverlays::remark(int id)
{
    const auto found = m_layers.find(id);
    if (found == m_layers.end())
        return;
    resetBlocks(found->second);
    scheduleAll();
}

bool TextOverlays::isComplete(int id) const
{
    const auto found = m_layers.find(id);
    return found != m_layers.end() && found->second.pending == 0;
}

// Entries are created dirty, so pending equals the number of paragraphs. Marks are dropped, not
// merely flagged.
void TextOverlays::resetBlocks(LayerState &state)
{
    state.blocks.assign(size_t(m_blockCount), BlockMarks());
    state.pending = m_blockCount;
}

void TextOverlays::scheduleAll()
{
    m_visibleTimer->start();
    // The idle timer starts right away, so a pause still being waited out after an earlier edit
    // has no more use.
    m_restTimer->stop();
    m_idleTimer->start();
}

bool TextOverlays::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        m_rangeKnown = false;
        m_visibleTimer->start();
    }
    return QObject::eventFilter(watched, event);
}

// Moves every layer's marks past an edit: the paragraphs the edit replaced
// are asked for again; in a paragraph edited inside, the marks before the edit
// stay and those after it move with the text until it is marked again.
void TextOverlays::contentsChange(int position, int removed, int added)
{
    if (!m_document)
        return;
    m_rangeKnown = false;
    const int count = m_document->blockCount();
    const QTextBlock firstBlock = m_document->findBlock(position);
    // An edit reaching the document's end can give a position past the last paragraph, which is
    // then taken as the end of the change.
    QTextBlock lastBlock = m_document->findBlock(position + added);
    if (!lastBlock.isValid())
        lastBlock = m_document->lastBlock();
    const int first = firstBlock.isValid() ? firstBlock.blockNumber() : count - 1;
    const int lastNew = lastBlock.blockNumber();
    // Converts the last changed paragraph to its old number. With 10 paragraphs, Enter inside
    // number 4 gives count 11 and lastNew 5, so lastOld is 5 - 1 = 4: one old entry goes and two
    // new ones come.
    const int lastOld = lastNew - (count - m_blockCount);
    const int offset = firstBlock.isValid() ? position - firstBlock.position() : 0;
    for (auto &[id, state] : m_layers) {
        std::vector<BlockMarks> &blocks = state.blocks;
        if (int(blocks.size()) != m_blockCount || first < 0 || lastOld < first ||
            lastOld >= m_blockCount) {
            // Not an edit these marks can follow: every paragraph afresh.
            blocks.assign(size_t(count), BlockMarks());
            state.pending = count;
            continue;
        }
        // The edit stayed inside one paragraph. With offset 5, removed 2 and added 3, a mark
        // covering 0 to 5 stays, one starting at 7 moves to 8, and one starting at 4 with length 2
        // is dropped because the edit cut into it.
        if (lastOld == first && lastNew == first) {
            BlockMarks &block = blocks[size_t(first)];
            QList<Mark> kept;
            for (Mark m : std::as_const(block.marks)) {
                if (m.start + m.length <= offset) {
                    kept << m;
                } else if (m.start >= offset + removed) {
                    m.start += added - removed;
                    kept << m;
                }
            }
            block.marks = kept;
            // A paragraph that was already dirty is in the count; adding it again would leave
            // pending above zero for good and isComplete would stay false.
            if (!block.dirty)
                ++state.pending;
            block.dirty = true;
            continue;
        }
        // Dirty entries about to be erased leave the count first; the inserted ones are all dirty
        // and are added in full below.
        for (int i = first; i <= lastOld; ++i)
            state.pending -= blocks[size_t(i)].dirty ? 1 : 0;
        blocks.erase(blocks.begin() + first, blocks.begin() + lastOld + 1);
        blocks.insert(blocks.begin() + first, size_t(lastNew - first + 1), BlockMarks());
        state.pending += lastNew - first + 1;
    }
    // Updated only after the loop, because every layer's entries are checked and renumbered
    // against the old count.
    m_blockCount = count;
    m_idleTimer->stop();
    // Restarting on each edit pushes the idle work back, so it resumes RestMs after the last
    // keystroke.
    m_restTimer->start();
    m_visibleTimer->start(); // marks the paragraph in view and shows what is in view
}

// Call only for a dirty entry, as pending is lowered without a test. Returns true only when the
// marks differ from those kept, which lets markSlice skip redrawing; a layer without a mark
// function gets an empty list.
bool TextOverlays::markBlock(LayerState &state, int blockNumber)
{
    BlockMarks &entry = state.blocks[size_t(blockNumber)];
    const QTextBlock block = m_document->findBlockByNumber(blockNumber);
    const QString text = block.text();
    QList<Mark> marks;
    if (state.layer.mark)
        marks = checkedMarks(state.layer.mark(text), int(text.size()), int(state.layer.styles.size()));
    entry.dirty = false;
    --state.pending;
    if (sameMarks(entry.marks, marks))
        return false;
    entry.marks = marks;
    return true;
}

// The paragraphs in view, and the characters from the top left corner to the
// bottom right one, found by two hit tests and kept until the text, its
// layout, the scrolling or the editor's size change.
void TextOverlays::visibleBlocks(int &first, int &last)
{
    if (!m_rangeKnown) {
        const QRect area = m_editor->viewport()->rect();
        const QTextCursor topLeft = m_editor->cursorForPosition(area.topLeft());
        const QTextCursor bottomRight = m_editor->cursorForPosition(area.bottomRight());
        m_firstVisible = topLeft.blockNumber();
        m_lastVisible = bottomRight.blockNumber();
        m_firstPosition = topLeft.position();
        m_lastPosition = bottomRight.position();
        m_rangeKnown = true;
    }
    first = m_firstVisible;
    last = m_lastVisible;
}

// Shows whatever was marked even when time ran out, then starts its timer again for the rest.
// Paragraphs already done are clean by then and cost only a check.
void TextOverlays::markVisible()
{
    if (!m_document)
        return;
    if (m_layers.empty()) {
        show(); // the underlines of what came into view
        return;
    }
    const QDeadlineTimer deadline(SliceMs, Qt::PreciseTimer);
    int first = 0, last = 0;
    visibleBlocks(first, last);
    std::vector<int> changed;
    bool more = false;
    for (auto &[id, state] : m_layers) {
        bool marked = false;
        for (int n = first; n <= last && n < int(state.blocks.size()); ++n) {
            if (state.blocks[size_t(n)].dirty) {
                markBlock(state, n);
                marked = true;
            }
            // Tested between paragraphs, so a slow mark function can overrun the slice by the
            // paragraph it is working on.
            if (deadline.hasExpired()) {
                more = true;
                break;
            }
        }
        if (marked)
            changed.push_back(id);
        if (more)
            break;
    }
    showBlocks(first, last);
    // Called after the loop over m_layers has ended, since a callback may add or remove layers and
    // would upset the iteration.
    notify(changed);
    if (more)
        m_visibleTimer->start();
}

bool TextOverlays::markSlice(int budgetMs)
{
    if (!m_document)
        return false;
    const QDeadlineTimer deadline(budgetMs, Qt::PreciseTimer);
    int first = 0, last = 0;
    visibleBlocks(first, last);
    bool inView = false;
    std::vector<int> changed;
    bool more = false;
    for (auto &[id, state] : m_layers) {
        const int count = int(state.blocks.size());
        bool marked = false;
        for (int seen = 0; state.pending > 0 && seen < count; ++seen) {
            // Starts where the last slice stopped and wraps round: with 5 paragraphs and
            // m_scanBlock 3 the order is 3, 4, 0, 1, 2. The remainder also brings a stored number
            // back into range after paragraphs were deleted.
            const int n = (m_scanBlock + seen) % count;
            if (!state.blocks[size_t(n)].dirty)
                continue;
            marked = true;
            // Only a changed mark in view calls for new selections; work elsewhere leaves the
            // editor alone.
            if (markBlock(state, n))
                inView = inView || (n >= first && n <= last);
            if (deadline.hasExpired()) {
                m_scanBlock = n;
                break;
            }
        }
        if (marked)
            changed.push_back(id);
        if (state.pending > 0)
            more = true;
        if (deadline.hasExpired())
            break;
    }
    if (inView)
        show();
    notify(changed);
    // Counted again because the loop may have stopped before later layers, and a callback may have
    // added a layer or asked for a remark.
    for (const auto &[id, state] : m_layers)
        more = more || state.pending > 0;
    return more;
}

void TextOverlays::notify(const std::vector<int> &changed)
{
    for (int id : changed) {
        const auto found = m_layers.find(id);
        if (found != m_layers.end() && found->second.layer.changed)
            found->second.layer.changed(); // may remove layers: looked up anew each time
    }
}

void TextOverlays::setUnderlines(const QList<QTextEdit::ExtraSelection> &selections)
{
    if (std::equal(selections.cbegin(), selections.cend(), m_underlines.cbegin(), m_underlines.cend(),
                   sameSelection))
        return;
    m_underlines = selections;
    show();
}

void TextOverlays::show()
{
    // Without a document the range 0 to -1 is empty, so showBlocks builds an empty list and clears
    // what the editor showed.
    int first = 0, last = -1;
    if (m_document)
        visibleBlocks(first, last);
    showBlocks(first, last);
}

// Shows the marks of the paragraphs from `first` to `last` and the underlines
// that lie in view; the editor is told only when they differ from what it
// shows. A paragraph longer than the view gets only the marks and underlines
// in view: every selection over a paragraph costs each repaint of it (the
// caret's blink among them) a pass over its lines.
void TextOverlays::showBlocks(int first, int last)
{
    // Relies on m_firstPosition and m_lastPosition, so visibleBlocks must have run for the current
    // view before this is called.
    QList<QTextEdit::ExtraSelection> selections;
    if (m_document && !m_layers.empty()) {
        QTextBlock block = m_document->findBlockByNumber(first);
        for (; block.isValid() && block.blockNumber() <= last; block = block.next()) {
            const size_t n = size_t(block.blockNumber());
            // Layers come in id order, so within a paragraph the selections of a later layer
            // follow those of an earlier one.
            for (const auto &[id, state] : m_layers) {
                if (n >= state.blocks.size())
                    continue;
                for (const Mark &m : state.blocks[n].marks) {
                    // The block's length counts its paragraph separator, hence the 1 taken off to
                    // get the text's length.
                    if (m.start + m.length > block.length() - 1)
                        continue; // moved past the text until it is marked again
                    const int start = block.position() + m.start;
                    if (start > m_lastPosition || start + m.length < m_firstPosition)
                        continue; // out of view
                    QTextCursor cursor(block);
                    cursor.setPosition(block.position() + m.start);
                    cursor.setPosition(block.position() + m.start + m.length, QTextCursor::KeepAnchor);
                    selections.append({cursor, state.layer.styles[m.style]});
                }
            }
        }
    }
    if (m_document) {
        for (const QTextEdit::ExtraSelection &underline : std::as_const(m_underlines))
            if (underline.cursor.selectionStart() <= m_lastPosition &&
                underline.cursor.selectionEnd() >= m_firstPosition)
                selections << underline;
    }
    if (std::equal(selections.cbegin(), selections.cend(), m_selections.cbegin(), m_selections.cend(),
                   sameSelection))
        return;
    m_editor->setExtraSelections(selections);
    m_selections = selections;
}

void TextOverlays::forEachMark(int id,
                               const std::function<void(int, QStringView, int)> &visit) const
{
    const auto found = m_layers.find(id);
    if (found == m_layers.end() || !m_document)
        return;
    const std::vector<BlockMarks> &blocks = found->second.blocks;
    // The entries go by paragraph number, so when the counts disagree, as during an edit not yet
    // followed, nothing is visited.
    if (int(blocks.size()) != m_document->blockCount())
        return;
    QTextBlock block = m_document->begin();
    for (size_t n = 0; n < blocks.size() && block.isValid(); ++n, block = block.next()) {
        if (blocks[n].marks.isEmpty())
            continue;
        const QString text = block.text();
        // Marks of dirty paragraphs are visited too, at their shifted places; isComplete tells
        // whether all are current. The text passed on is a view of a local string and must not be
        // kept after visit returns.
        for (const Mark &m : blocks[n].marks)
            if (m.start + m.length <= text.size())
                visit(block.position() + m.start, QStringView(text).mid(m.start, m.length), m.style);
    }
}
