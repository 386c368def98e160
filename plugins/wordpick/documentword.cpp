/*
 * Finds the word to work on in a text editor and later swaps it for another. wordAtCaret returns
 * document positions together with the text found there. replaceWord compares that text with the
 * document before it changes anything, so an edit made between the two calls leads to a refusal
 * and not to other text being overwritten.
 */
#include "documentword.h"

#include "textprofile.h"
#include "wordcase.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace wordpick {

namespace {

// The combining acute, breve and diaeresis are not letters to QChar, yet belong to a stressed
// vowel or to й and ё written as two characters.
bool isWordChar(QChar c)
{
    return c.isLetter() || c.unicode() == 0x0301 || c.unicode() == 0x0306 || c.unicode() == 0x0308 ||
           c == u'-';
}

DocumentWord fromSelection(const QTextCursor &cursor)
{
    DocumentWord word;
    const QTextDocument *document = cursor.document();
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    while (start < end && !isWordChar(document->characterAt(start)))
        ++start;
    while (end > start && !isWordChar(document->characterAt(end - 1)))
        --end;
    // The length is measured after trimming, so surrounding blanks do not count.
    if (start == end || end - start > MostWordLength)
        return word;
    for (int i = start; i < end; ++i)
        if (document->characterAt(i) == QChar::ParagraphSeparator)
            return word;
    word.start = start;
    word.end = end;
    QTextCursor part(cursor.document());
    part.setPosition(start);
    part.setPosition(end, QTextCursor::KeepAnchor);
    word.text = part.selectedText();
    return word;
}

} // namespace

DocumentWord wordAtCaret(const QTextEdit *editor)
{
    DocumentWord word;
    if (!editor)
        return word;
    const QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection())
        return fromSelection(cursor);
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const size_t offset = size_t(cursor.position() - block.position());
    textprobe::WordTally::forEachWord(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())),
        [&](size_t start, size_t length, const textprobe::WordTally::Key &) {
            // Each word of the block is visited; isValid keeps the first match. Both ends count as
            // touching: in "лес" offsets 0 to 3 all match.
            if (!word.isValid() && start <= offset && offset <= start + length) {
                word.start = block.position() + int(start);
                word.end = word.start + int(length);
                word.text = text.mid(qsizetype(start), qsizetype(length));
            }
        });
    return word;
}

bool replaceWord(QTextEdit *editor, const DocumentWord &word, const QString &replacement)
{
    if (!editor || !word.isValid() || replacement.isEmpty())
        return false;
    QTextDocument *document = editor->document();
    // characterCount includes the final paragraph separator: a document holding "лес" counts 4,
    // and 3 is the last usable position.
    if (word.end > document->characterCount() - 1)
        return false;
    QTextCursor cursor(document);
    cursor.setPosition(word.start);
    cursor.setPosition(word.end, QTextCursor::KeepAnchor);
    if (cursor.selectedText() != word.text)
        return false;
    QTextCursor first(document);
    // charFormat describes the character before the cursor, hence one position past the start.
    first.setPosition(word.start + 1);
    const QTextCharFormat format = first.charFormat();
    const QString text = keepCase(word.text, replacement);
    cursor.beginEditBlock();
    cursor.insertText(text, format);
    cursor.endEditBlock();
    cursor.setPosition(word.start);
    cursor.setPosition(word.start + int(text.size()), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    return true;
}

} // namespace wordpick
