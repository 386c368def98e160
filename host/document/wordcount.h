// Counting the words of a text the way the spell checker finds them
// (spelling/spellword.h): runs of letters and digits with their stress marks,
// joined by inner hyphens and apostrophes, so "кое-что" and "до́м" are one word
// each. Plain functions, no widgets.
#pragma once

#include <QStringView>

class QTextCursor;
class QTextDocument;

namespace wordcount {

int inText(QStringView text);
// Words never cross a paragraph's end, so a document is counted paragraph by
// paragraph without copying its whole text.
int inDocument(const QTextDocument &document);
// The words of the cursor's selection (0 without one).
int inSelection(const QTextCursor &cursor);

} // namespace wordcount
