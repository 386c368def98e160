/*
 * Underlines misspelt words in a text editor without holding up typing. Each paragraph carries a
 * record of its misspelt spans and of the stretch still to be checked; edits shift the spans and
 * widen that stretch, and checkBlock() works it off within a deadline. The paragraphs in view are
 * checked as soon as the event loop is free; after a rest without edits, an idle timer goes
 * through the whole document in short slices. Spans are kept for the whole document, but
 * underlines are set only for the characters in view. A new generation of the service makes every
 * record out of date.
 */
#include "spelling/spellhighlighter.h"

#include "spelling/spellservice.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <limits>

using spelling::Span;

namespace {

// A mark and not a real position: followEdit() must leave it unshifted, or adding to it would
// overflow.
constexpr int kToTheEnd = std::numeric_limits<int>::max();

// What the spell check knows of one paragraph: its misspelt spans, and the
// stretch of text edited since it was checked. The spans inside that stretch
// are of earlier text; all others hold.
struct BlockSpelling : QTextBlockUserData
{
    int generation = -1; // the service's generation the answers are of
    // An empty stretch means the paragraph is checked. A new record starts with everything from 0
    // to the end still to do.
    int dirtyFrom = 0;
    int dirtyTo = kToTheEnd; // words starting from dirtyFrom up to here
    int length = -1;         // of the text the spans are of
    QList<Span> misspelt;    // sorted

    bool checked() const { return dirtyFrom >= dirtyTo; }
    // Takes the stretch from `from` to `to` into the text to check.
    void markDirty(int from, int to)
    {
        // A checked record holds an empty stretch, often 0 to 0, and joining with that would pull
        // the start to 0, so it is replaced. Two open stretches become one that also covers the
        // gap: 10 to 14 and 30 to 35 give 10 to 35.
        if (checked()) {
            dirtyFrom = from;
            dirtyTo = to;
        } else {
            dirtyFrom = qMin(dirtyFrom, from);
            dirtyTo = qMax(dirtyTo, to);
        }
    }
};

BlockSpelling *spellingOf(const QTextBlock &block)
{
    // Null when the block has no data, or has data of another class.
    return dynamic_cast<BlockSpelling *>(block.userData());
}

BlockSpelling *ensureSpelling(QTextBlock block)
{
    BlockSpelling *data = spellingOf(block);
    if (!data) {
        data = new BlockSpelling;
        // The block owns its data from here on and deletes it. The parameter is a copy of a
        // handle, so this still reaches the document's own paragraph.
        block.setUserData(data);
    }
    return data;
}

// Moves what is known of a paragraph past an edit at `offset`: the spans the
// edit touched go, and so do those no longer inside the paragraph's `length`;
// the word around the edit is to be checked again.
void followEdit(BlockSpelling &data, const QString &text, int offset, int removed, int added)
{
    const int length = int(text.size());
    // Maps a position before the edit to one after it. With offset 10, 3 removed and 5 added, 4
    // stays 4, 11 falls into the removed text and becomes 10, and 20 becomes 22.
    const auto moved = [&](int position) {
        if (position < offset || position == kToTheEnd)
            return position;
        return position >= offset + removed ? position + added - removed : offset;
    };
    // The open stretch is still in old positions and must be moved before markDirty() joins it
    // with new ones.
    if (!data.checked()) {
        data.dirtyFrom = moved(data.dirtyFrom);
        data.dirtyTo = moved(data.dirtyTo);
    }
    // An edit across paragraph ends brings text of another paragraph in.
    const bool joined = data.length < 0 || data.length - removed + added != length;
    // The lengths tell whether the edit stayed inside the paragraph: 20 characters with 3 removed
    // and 5 added must now be 22. Any other length, or a record never checked, opens everything
    // from the edited word to the end.
    data.markDirty(spelling::wordStartBefore(text, qMin(offset, length)),
                   joined ? kToTheEnd : offset + added);
    data.length = length;

    QList<Span> &spans = data.misspelt;
    QList<Span> kept;
    for (Span span : std::as_const(spans)) {
        // A span that ends right at the edit stays for now although its word may have grown; its
        // start lies in the stretch to check, so checkBlock() replaces it.
        if (span.end() <= offset) {
            kept << span;
        } else if (span.start >= offset + removed) {
            span.start += added - removed;
            if (span.end() <= length)
                kept << span;
        }
    }
    spans = kept;
}

QTextCharFormat underline()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

} // namespace

SpellHighlighter::SpellHighlighter(QTextEdit *editor, SpellService *service)
    : QObject(editor), m_editor(editor), m_document(editor->document()),
      m_service(service ? service : SpellService::instance()), m_visibleTimer(new QTimer(this)),
      m_restTimer(new QTimer(this)), m_idleTimer(new QTimer(this))
{
    m_visibleTimer->setSingleShot(true);
    // With a zero interval, the many starts of one burst of edits, scrolls and layout changes end
    // in a single check.
    m_visibleTimer->setInterval(0);
    m_restTimer->setSingleShot(true);
    m_restTimer->setInterval(RestMs);
    m_idleTimer->setInterval(0);
    connect(m_visibleTimer, &QTimer::timeout, this, &SpellHighlighter::checkVisible);
    // The rest timer does no checking itself: it starts the repeating idle timer, which runs a
    // slice whenever the event loop is free, until checkSlice() returns false.
    connect(m_restTimer, &QTimer::timeout, m_idleTimer, qOverload<>(&QTimer::start));
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        if (!checkSlice())
            m_idleTimer->stop();
    });

    followDocument();
    connect(editor, &QTextEdit::cursorPositionChanged, this, &SpellHighlighter::caretMoved);
    for (QScrollBar *bar : {editor->verticalScrollBar(), editor->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, m_visibleTimer, qOverload<>(&QTimer::start));
    editor->viewport()->installEventFilter(this);
    connect(m_service, &SpellService::changed, this, &SpellHighlighter::serviceChanged);

    if (m_service->isEnabled())
        m_service->loadDictionaries();
    // Called directly so that the first check does not depend on the service announcing a change.
    serviceChanged();
}

void SpellHighlighter::setDocument(QTextDocument *document)
{
    if (m_document) {
        disconnect(m_document, nullptr, this, nullptr);
        // The layout was connected to the timer and not to this object, so the first disconnect
        // does not cover it.
        disconnect(m_document->documentLayout(), nullptr, m_visibleTimer, nullptr);
    }
    m_document = document;
    followDocument();
    // These values are positions in the old document and mean nothing in the new one.
    m_scanBlock = 0;
    m_typingAt = -1;
    m_holding = false;
    // The selections shown hold cursors into the old document, so they are withdrawn before the
    // new one is checked.
    publish({});
    serviceChanged();
}

// Edits mark text to check; a new layout (another width, font or zoom) brings
// other words into view without a scroll.
void SpellHighlighter::followDocument()
{
    connect(m_document, &QTextDocument::contentsChange, this, &SpellHighlighter::contentsChange);
    connect(m_document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
            m_visibleTimer, qOverload<>(&QTimer::start));
}

bool SpellHighlighter::isActive() const
{
    // Methods that read the view or ask the checker test this first, since it also vouches for the
    // document being there.
    return m_document && m_service->isEnabled() && m_service->checker().hasAnyDictionary();
}

bool SpellHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        m_visibleTimer->start();
    return QObject::eventFilter(watched, event);
}

void SpellHighlighter::serviceChanged()
{
    // New dictionaries or words can change any answer, so the count of clean paragraphs starts
    // again. When checking is off, the timers stop and the underlines go; otherwise the old ones
    // stay until the next check replaces them.
    m_cleanRun = 0;
    if (!isActive()) {
        m_visibleTimer->stop();
        m_restTimer->stop();
        m_idleTimer->stop();
        showUnderlines();
        return;
    }
    m_visibleTimer->start();
    m_restTimer->start();
}

void SpellHighlighter::scheduleAfterEdit()
{
    m_cleanRun = 0;
    if (!isActive())
        return;
    // Each edit stops the scan of the whole document and starts the rest period anew, so the scan
    // goes on only RestMs after the last edit. The view is checked without that wait. m_scanBlock
    // is kept, and the scan resumes where it stopped.
    m_idleTimer->stop();
    m_visibleTimer->start();
    m_restTimer->start();
}

void SpellHighlighter::contentsChange(int position, int removed, int added)
{
    if (!m_document)
        return;
    const QTextBlock first = m_document->findBlock(position);
    if (!first.isValid())
        return;
    // The end of the added text may lie past the last paragraph; the last one then closes the
    // range.
    QTextBlock last = m_document->findBlock(position + added);
    if (!last.isValid())
        last = m_document->lastBlock();
    // A paragraph without a record needs nothing here: isClean() is false for it, and
    // ensureSpelling() will give it a record with everything open.
    if (BlockSpelling *data = spellingOf(first))
        followEdit(*data, first.text(), position - first.position(), removed, added);
    for (QTextBlock block = first.next();
         block.isValid() && block.blockNumber() <= last.blockNumber(); block = block.next()) {
        if (BlockSpelling *data = spellingOf(block)) {
            // Text that reached a later paragraph has no usable old positions, so its spans go and
            // all of it is checked again.
            data->markDirty(0, kToTheEnd);
            data->misspelt.clear();
        }
    }
    // The end of the added text is where the caret stands after typing. As long as it stays there,
    // the word it touches counts as unfinished.
    m_typingAt = position + added;
    scheduleAfterEdit();
}

// A word is not underlined while it is being typed; once the caret leaves
// it, it is checked again.
void SpellHighlighter::caretMoved()
{
    // The typing itself moves the caret to m_typingAt; only a move to another place ends the
    // typing.
    if (m_typingAt < 0 || m_editor->textCursor().position() == m_typingAt)
        return;
    const int at = m_typingAt;
    m_typingAt = -1;
    // Without m_holding no word was passed over, so there is nothing to catch up on.
    if (!m_holding || !m_document)
        return;
    m_holding = false;
    const QTextBlock block = m_document->findBlock(at);
    if (BlockSpelling *data = spellingOf(block)) {
        const int offset = at - block.position();
        data->markDirty(spelling::wordStartBefore(block.text(), offset), offset);
        scheduleAfterEdit();
    }
}

bool SpellHighlighter::isClean(const QTextBlock &block) const
{
    const BlockSpelling *data = spellingOf(block);
    // The block's length counts its paragraph end, so length() - 1 is the size of the text. With 5
    // characters the length is 6, and a stretch starting at 5 holds nothing to check.
    return data && data->generation == m_service->generation() &&
           (data->checked() || data->dirtyFrom >= block.length() - 1);
}

// Checks the block's edited stretch, until the deadline. True when its
// underlines changed.
bool SpellHighlighter::checkBlock(const QTextBlock &block, const QDeadlineTimer &deadline)
{
    BlockSpelling *data = ensureSpelling(block);
    // Answers of an earlier generation may be wrong, so the whole paragraph is opened again; its
    // old spans stay until the loop below has passed them.
    if (data->generation != m_service->generation()) {
        data->generation = m_service->generation();
        data->markDirty(0, kToTheEnd);
    }
    const QString text = block.text();
    data->length = int(text.size());
    // Relative to the block, the caret may fall outside its text, and -1 stands for no typing;
    // neither touches a word below.
    const int caret = m_typingAt >= 0 && m_editor->textCursor().position() == m_typingAt
                          ? m_typingAt - block.position()
                          : -1;
    spelling::SpellChecker &checker = m_service->checker();
    QList<Span> found;
    int position = data->dirtyFrom;
    bool done = false;
    while (true) {
        const Span word = spelling::nextWord(text, position);
        // A word that starts exactly at dirtyTo is still checked, since it may touch the end of
        // the edit.
        if (word.length == 0 || word.start > data->dirtyTo) {
            // Everything up to the next word, or to the end of the text, now counts as gone
            // through, so old spans in between are replaced too.
            position = word.length == 0 ? int(text.size()) : word.start;
            done = true;
            break;
        }
        position = word.end();
        // The caret touches the word at both ends, so a word just typed up to its last letter is
        // held back. Nothing is added to `found` for it, which also removes an underline it had.
        if (caret >= word.start && caret <= word.end()) {
            m_holding = true;
        } else {
            for (const Span &part :
                 checker.misspelt(QStringView(text).mid(word.start, word.length)))
                found.append({word.start + part.start, part.length});
        }
        // Tested after the word and not before it, so that each call gets at least one word
        // further even when the deadline has already passed.
        if (deadline.hasExpired())
            break;
    }

    // The spans of the stretch checked are replaced by what it found.
    QList<Span> &spans = data->misspelt;
    // The spans that start from `from` up to, but not including, `position` are compared with the
    // new ones. When they are equal, nothing is touched and the caller need not redraw.
    const int from = data->dirtyFrom;
    const auto begin =
        std::find_if(spans.begin(), spans.end(), [from](const Span &s) { return s.start >= from; });
    const auto end =
        std::find_if(begin, spans.end(), [position](const Span &s) { return s.start >= position; });
    const bool changed = !std::equal(begin, end, found.cbegin(), found.cend());
    if (changed) {
        // Kept as an index because erase() makes the iterators invalid. The new spans are in order
        // and lie within the gap, so the list stays sorted, as showUnderlines() needs it.
        const qsizetype at = begin - spans.begin();
        spans.erase(begin, end);
        for (qsizetype i = 0; i < found.size(); ++i)
            spans.insert(at + i, found[i]);
    }
    // A stretch cut short by the deadline goes on from `position` in the next call; its dirtyTo
    // stays.
    if (done)
        data->dirtyFrom = data->dirtyTo = 0;
    else
        data->dirtyFrom = position;
    return changed;
}

SpellHighlighter::View SpellHighlighter::visibleText() const
{
    const QRect area = m_editor->viewport()->rect();
    const QTextCursor topLeft = m_editor->cursorForPosition(area.topLeft());
    const QTextCursor bottomRight = m_editor->cursorForPosition(area.bottomRight());
    return {topLeft.blockNumber(), bottomRight.blockNumber(), topLeft.position(),
            bottomRight.position()};
}

void SpellHighlighter::checkVisible()
{
    if (!isActive()) {
        showUnderlines();
        return;
    }
    const QDeadlineTimer deadline(SliceMs, Qt::PreciseTimer);
    const View view = visibleText();
    bool more = false;
    for (QTextBlock block = m_document->findBlockByNumber(view.firstBlock);
         block.isValid() && block.blockNumber() <= view.lastBlock; block = block.next()) {
        // The result is not needed here, as the underlines of the view are set anew in any case.
        if (!isClean(block))
            checkBlock(block, deadline);
        if (deadline.hasExpired()) {
            more = true;
            break;
        }
    }
    showUnderlines(view);
    // The rest waits for another turn of the event loop, so that keys and painting come in
    // between.
    if (more)
        m_visibleTimer->start();
}

bool SpellHighlighter::checkSlice(int budgetMs)
{
    if (!isActive())
        return false;
    const QDeadlineTimer deadline(budgetMs, Qt::PreciseTimer);
    const int count = m_document->blockCount();
    const View view = visibleText();
    QTextBlock block = m_document->findBlockByNumber(m_scanBlock);
    // The paragraph where the last slice stopped may have been deleted since; the scan then goes
    // on from the start.
    if (!block.isValid())
        block = m_document->begin();
    bool inView = false;
    // Counts clean paragraphs in a row, going round past the end. With 100 paragraphs and a start
    // at 40, the run covers 40 to 99 and then 0 to 39; at 100 the whole document is clean. Any
    // edit sets the count back to 0.
    while (m_cleanRun < count) {
        if (!isClean(block) && checkBlock(block, deadline))
            inView = inView || (block.blockNumber() >= view.firstBlock &&
                                block.blockNumber() <= view.lastBlock);
        if (!isClean(block))
            break; // the deadline came inside the block
        ++m_cleanRun;
        block = block.next().isValid() ? block.next() : m_document->begin();
        if (deadline.hasExpired())
            break;
    }
    // Either the paragraph cut short or the next one to look at.
    m_scanBlock = block.blockNumber();
    if (inView)
        showUnderlines(view);
    // True asks the idle timer for another slice; false stops it.
    if (m_cleanRun < count)
        return true;
    emit completed();
    return false;
}

bool SpellHighlighter::isComplete() const
{
    if (!m_document)
        return true;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (!isClean(block))
            return false;
    }
    return true;
}

void SpellHighlighter::showUnderlines()
{
    // The empty View is never read: the other overload looks at it only while checking is active.
    showUnderlines(isActive() ? visibleText() : View());
}

// Underlines only the misspelt words that reach into the characters in view:
// every underline costs a walk over its paragraph's lines, and a paragraph of
// a whole book holds thousands of them.
void SpellHighlighter::showUnderlines(const View &view)
{
    QList<QTextEdit::ExtraSelection> selections;
    if (isActive()) {
        const QTextCharFormat format = underline();
        for (QTextBlock block = m_document->findBlockByNumber(view.firstBlock);
             block.isValid() && block.blockNumber() <= view.lastBlock; block = block.next()) {
            const BlockSpelling *data = spellingOf(block);
            if (!data)
                continue;
            // The spans are sorted and apart, so their ends are sorted too.
            const int from = view.firstPosition - block.position();
            // Both bounds are relative to the paragraph and may lie outside it. For a paragraph at
            // 100 and a view from 150, `from` is 50: a span ending at 48 is skipped, one ending at
            // 50 is shown.
            const int to = view.lastPosition - block.position();
            auto span = std::lower_bound(data->misspelt.cbegin(), data->misspelt.cend(), from,
                                         [](const Span &s, int at) { return s.end() < at; });
            for (; span != data->misspelt.cend() && span->start <= to; ++span) {
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + span->start);
                cursor.setPosition(block.position() + span->end(), QTextCursor::KeepAnchor);
                selections.append({cursor, format});
            }
        }
    }
    // With nothing to show and nothing shown before, the editor is spared a needless update.
    if (selections.isEmpty() && !m_shown)
        return;
    publish(selections);
}

void SpellHighlighter::publish(const QList<QTextEdit::ExtraSelection> &selections)
{
    if (m_sink)
        m_sink(selections);
    else
        m_editor->setExtraSelections(selections);
    m_shown = !selections.isEmpty();
}

void SpellHighlighter::setUnderlineSink(UnderlineSink sink)
{
    m_sink = std::move(sink);
    m_shown = true; // the next showing goes to the new place, even when empty
    showUnderlines();
}

QList<Span> SpellHighlighter::misspeltSpans() const
{
    QList<Span> all;
    if (!m_document)
        return all;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (const BlockSpelling *data = spellingOf(block)) {
            // Turned from paragraph positions into document positions. Spans in a stretch not
            // checked since an edit are included as they stand.
            for (const Span &span : data->misspelt)
                all.append({block.position() + span.start, span.length});
        }
    }
    return all;
}

QTextCursor SpellHighlighter::misspeltAt(int position) const
{
    if (!isActive())
        return QTextCursor();
    const QTextBlock block = m_document->findBlock(position);
    const BlockSpelling *data = spellingOf(block);
    if (!data)
        return QTextCursor();
    const int offset = position - block.position();
    for (const Span &span : data->misspelt) {
        // Both ends count, so a position right behind the last letter still finds the word.
        if (offset < span.start || offset > span.end())
            continue;
        const QString word = block.text().mid(span.start, span.length);
        // The span may come from before an edit, or the word may have been ignored or accepted
        // since, so the checker is asked again about the text as it is now.
        if (!m_service->checker().isMisspelt(word))
            return QTextCursor();
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + span.start);
        cursor.setPosition(block.position() + span.end(), QTextCursor::KeepAnchor);
        return cursor;
    }
    return QTextCursor();
}
