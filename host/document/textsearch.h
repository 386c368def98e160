// Finding and replacing text in a document: a plain class over QTextDocument,
// no widgets, so the Find and Replace dialog only gathers what the user asks
// for and this does the work. A match never crosses a paragraph's end.
#pragma once

#include <QString>
#include <QStringView>
#include <QTextCursor>

class QTextDocument;

struct SearchOptions
{
    bool matchCase = false;
    // Only where no letter, digit or stress mark touches the match.
    bool wholeWord = false;
    // Towards the document's start.
    bool backward = false;
    // Past the end (start) the search goes on from the other end.
    bool wrapAround = true;
};

class TextSearch
{
public:
    TextSearch(const QString &pattern, const SearchOptions &options);

    QString pattern() const { return m_pattern; }
    SearchOptions options() const { return m_options; }

    struct Found
    {
        QTextCursor match; // selects the match; null when nothing was found
        bool wrapped = false; // found only past the document's end (start)
    };

    // The next match after the selection (or caret) of `from`, before it when
    // searching backward, so that a found match is passed over the next time.
    Found find(const QTextCursor &from) const;

    // Whether `selection` selects a match.
    bool isMatch(const QTextCursor &selection) const;

    // Replaces the selection when it is a match (one undo step) and finds the
    // next match after it; otherwise only finds the next match. `replaced`
    // tells which.
    Found replace(const QTextCursor &selection, const QString &replacement,
                  bool *replaced = nullptr) const;

    // Replaces every match of the document in one undo step, each taking the
    // format of the text it replaces. Returns the number replaced, or -1 when
    // the text would grow past `maxLength` characters (0: no limit); then
    // nothing is replaced.
    int replaceAll(QTextDocument &document, const QString &replacement, int maxLength = 0) const;

private:
    // The first match in `text` starting at or after `from`, or the last
    // starting at or before `from` when backward; -1 when none.
    int indexIn(QStringView text, int from, bool backward) const;
    bool isWholeWord(QStringView text, int at) const;
    // The first match from document position `position` on (backward: the
    // last starting at or before it).
    QTextCursor findFrom(QTextDocument *document, int position, bool backward) const;

    QString m_pattern;
    SearchOptions m_options;
};
