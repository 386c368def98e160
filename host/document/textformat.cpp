/*
 * Maps alignment tags to Qt alignments and back, and reads or changes bullets and character
 * formats through a text cursor. Nothing is kept between calls: changes go straight into the
 * cursor's document. Taking bullets off and testing characters both walk the selection block by
 * block, because list membership belongs to a block and character formats to the fragments inside
 * it.
 */
#include "document/textformat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace textformat {

Qt::Alignment alignmentForTag(int tag)
{
    switch (tag) {
    case AlignRightTag:
        return Qt::AlignRight;
    case AlignCenterTag:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

int tagOfAlignment(Qt::Alignment alignment)
{
    // AlignAbsolute is masked out along with the vertical flags, so right plus absolute still
    // gives tag 1, while justified matches no test below and gives -1.
    const Qt::Alignment horizontal = alignment & (Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
    if (horizontal == Qt::AlignLeft || horizontal == Qt::AlignLeading)
        return AlignLeftTag;
    if (horizontal == Qt::AlignRight || horizontal == Qt::AlignTrailing)
        return AlignRightTag;
    if (horizontal == Qt::AlignHCenter)
        return AlignCenterTag;
    return -1;
}

bool isBulleted(const QTextList *list)
{
    if (!list)
        return false;
    const QTextListFormat::Style style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

void setBulleted(QTextCursor cursor, bool on)
{
    cursor.beginEditBlock();
    if (on) {
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        bullets.setIndent(1);
        cursor.createList(bullets);
    } else {
        QTextDocument *document = cursor.document();
        const QTextBlock last = document->findBlock(cursor.selectionEnd());
        for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
             block = block.next()) {
            if (block.textList()) {
                // setBlockFormat replaces the whole format, so the block's own is read first and
                // loses just its link to the list.
                QTextBlockFormat format = block.blockFormat();
                format.setObjectIndex(-1);
                QTextCursor(block).setBlockFormat(format);
            }
            // Tested after the change, so that the block holding the selection's end is included.
            if (block == last)
                break;
        }
    }
    cursor.endEditBlock();
}

bool allCharacters(const QTextCursor &cursor,
                   const std::function<bool(const QTextCharFormat &)> &test)
{
    if (!cursor.hasSelection())
        return test(cursor.charFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument *document = cursor.document();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = fragment.position();
            // Skips fragments wholly outside the selection: with 5 to 10 selected, one covering 0
            // to 5 ends too early and one starting at 10 too late.
            if (from + fragment.length() <= start || from >= end)
                continue;
            if (!test(fragment.charFormat()))
                return false;
        }
    }
    return true;
}

} // namespace textformat
