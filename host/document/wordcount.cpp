/*
 * Words are counted by asking the spell checker's nextWord for one span after another, each search
 * starting at the previous word's end, until a zero-length span comes back; documents add up their
 * paragraphs, while a selection is counted as one string.
 */
#include "document/wordcount.h"

#include "spelling/spellword.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace wordcount {

int inText(QStringView text)
{
    int count = 0;
    for (spelling::Span word = spelling::nextWord(text, 0); word.length > 0;
         word = spelling::nextWord(text, word.end()))
        ++count;
    return count;
}

int inDocument(const QTextDocument &document)
{
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        count += inText(block.text());
    return count;
}

int inSelection(const QTextCursor &cursor)
{
    // Paragraph ends come as U+2029, which no word holds.
    return cursor.hasSelection() ? inText(cursor.selectedText()) : 0;
}

} // namespace wordcount
