// Character and paragraph formatting of an editor's text, as the Format
// commands apply it: one attribute at a time, to the selection or, with
// nothing selected, to the text typed next.
#pragma once

#include <QTextCharFormat>
#include <QTextCursor>

#include <functional>

class QTextEdit;
class QTextList;

namespace textformat {

// Paragraph alignment tags of the alignment commands and buttons.
enum AlignTag
{
    AlignLeftTag = 0,
    AlignRightTag = 1,
    AlignCenterTag = 2
};

// The alignment a tag stands for.
Qt::Alignment alignmentForTag(int tag);
// The tag of an alignment; -1 for any other (justified, say).
int tagOfAlignment(Qt::Alignment alignment);

// True for a list whose items carry bullets rather than numbers.
bool isBulleted(const QTextList *list);
// Makes the paragraphs the cursor touches one bulleted list, or takes them out
// of any list, leaving their indentation as it was before. One undo step.
void setBulleted(QTextCursor cursor, bool on);

// True when every character of the cursor's selection passes `test`; without
// a selection, when the format of the text typed next does.
bool allCharacters(const QTextCursor &cursor,
                   const std::function<bool(const QTextCharFormat &)> &test);

} // namespace textformat
