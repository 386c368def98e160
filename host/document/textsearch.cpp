/*
 * Matches are looked for inside one paragraph's text at a time, and positions are converted to
 * document positions only when a cursor is made. indexIn does the matching for every operation, so
 * case and whole-word rules are the same for finding, checking and replacing. find starts from the
 * edges of the given selection, and replace checks that selection first and then goes on through
 * find. replaceAll gathers all places before it changes anything.
 */
#include "document/textsearch.h"

#include "spelling/spellword.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// The format of the character at `position`, which a replacement takes on.
QTextCharFormat formatAt(QTextDocument *document, int position)
{
    // A cursor reports the format of the character before it, so it is set one past the character
    // wanted.
    QTextCursor cursor(document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

QTextCursor selection(QTextDocument *document, int start, int length)
{
    QTextCursor cursor(document);
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

TextSearch::TextSearch(const QString &pattern, const SearchOptions &options)
    : m_pattern(pattern), m_options(options)
{}

// The paragraph's start and end count as word boundaries; only the characters directly beside the
// match are tested.
bool TextSearch::isWholeWord(QStringView text, int at) const
{
    const int end = at + int(m_pattern.size());
    return (at == 0 || !spelling::isWordCharacter(text[at - 1])) &&
           (end >= text.size() || !spelling::isWordCharacter(text[end]));
}

int TextSearch::indexIn(QStringView text, int from, bool backward) const
{
    const Qt::CaseSensitivity cs = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The last place where the pattern still fits: 10 characters and a pattern of 4 give 6. A
    // negative value means the paragraph is too short.
    const int last = int(text.size() - m_pattern.size());
    if (last < 0)
        return -1;
    if (!backward) {
        // A match refused by the whole-word test moves the search on by one character, so an
        // overlapping match is still tried.
        for (int at = from; at <= last && (at = int(text.indexOf(m_pattern, at, cs))) >= 0; ++at)
            if (!m_options.wholeWord || isWholeWord(text, at))
                return at;
        return -1;
    }
    // The test for at >= 0 comes before lastIndexOf because Qt counts a negative start from the
    // end, which would begin the search over again.
    for (int at = qMin(from, last); at >= 0 && (at = int(text.lastIndexOf(m_pattern, at, cs))) >= 0;
         --at)
        if (!m_options.wholeWord || isWholeWord(text, at))
            return at;
    return -1;
}

QTextCursor TextSearch::findFrom(QTextDocument *document, int position, bool backward) const
{
    QTextBlock block = document->findBlock(qMax(0, position));
    int offset = position - block.position();
    while (block.isValid()) {
        const int at = indexIn(block.text(), offset, backward);
        if (at >= 0)
            return selection(document, block.position() + at, int(m_pattern.size()));
        block = backward ? block.previous() : block.next();
        // Going backward, the offset lies past the last possible match and indexIn cuts it down to
        // that.
        offset = backward ? block.length() : 0;
    }
    return {};
}

TextSearch::Found TextSearch::find(const QTextCursor &from) const
{
    QTextDocument *document = from.document();
    if (m_pattern.isEmpty() || !document)
        return {};
    Found found;
    if (!m_options.backward) {
        found.match = findFrom(document, from.selectionEnd(), false);
        if (found.match.isNull() && m_options.wrapAround) {
            // The second search covers the whole document, so a sole match that is already
            // selected is found again, with wrapped set.
            found.match = findFrom(document, 0, false);
            found.wrapped = !found.match.isNull();
        }
        return found;
    }
    // Starting one before the selection passes over the current match; at position 0 nothing lies
    // before it, so only wrapping can find one.
    if (from.selectionStart() > 0)
        found.match = findFrom(document, from.selectionStart() - 1, true);
    if (found.match.isNull() && m_options.wrapAround) {
        found.match = findFrom(document, document->characterCount() - 1, true);
        found.wrapped = !found.match.isNull();
    }
    return found;
}

bool TextSearch::isMatch(const QTextCursor &selection) const
{
    const QTextDocument *document = selection.document();
    if (!document || m_pattern.isEmpty() ||
        selection.selectionEnd() - selection.selectionStart() != m_pattern.size())
        return false;
    const QTextBlock block = document->findBlock(selection.selectionStart());
    const int at = selection.selectionStart() - block.position();
    const QString text = block.text();
    // The first match at or after this place must be the place itself; a later one does not count.
    return at + m_pattern.size() <= text.size() &&
           indexIn(text, at, false) == at;
}

TextSearch::Found TextSearch::replace(const QTextCursor &selection, const QString &replacement,
                                      bool *replaced) const
{
    const bool match = isMatch(selection);
    if (replaced)
        *replaced = match;
    if (!match)
        return find(selection);
    QTextCursor cursor(selection);
    const int start = cursor.selectionStart();
    // Read before the edit, while the character that supplies the format still exists.
    const QTextCharFormat format = formatAt(cursor.document(), start);
    cursor.beginEditBlock();
    if (replacement.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(replacement, format);
    cursor.endEditBlock();
    // Searching on from the replacement's end (forward) or start (backward).
    if (m_options.backward)
        cursor.setPosition(start);
    return find(cursor);
}

int TextSearch::replaceAll(QTextDocument &document, const QString &replacement,
                           int maxLength) const
{
    if (m_pattern.isEmpty())
        return 0;
    QList<int> starts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (int at = indexIn(text, 0, false); at >= 0;
             at = indexIn(text, at + int(m_pattern.size()), false))
            starts << block.position() + at;
    }
    if (starts.isEmpty())
        return 0;
    // Pattern 3, replacement 5 and 4 matches give 8 more characters; a shorter replacement gives a
    // negative number. The document's final separator is left out of the comparison below.
    const qint64 growth = qint64(replacement.size() - m_pattern.size()) * starts.size();
    if (maxLength > 0 && document.characterCount() - 1 + growth > maxLength)
        return -1;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // From the last to the first, so the places still to replace stay put.
    for (auto it = starts.crbegin(); it != starts.crend(); ++it) {
        const QTextCharFormat format = formatAt(&document, *it);
        cursor.setPosition(*it);
        cursor.setPosition(*it + int(m_pattern.size()), QTextCursor::KeepAnchor);
        if (replacement.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(replacement, format);
    }
    cursor.endEditBlock();
    return int(starts.size());
}
