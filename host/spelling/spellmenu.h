// The spelling entries of a document editor's pop-up menu. Over an
// underlined word the editor shows a menu of its own: up to five
// replacements, "Пропустить все", "Добавить в словарь", a separator and then
// the entries of the editor's designed menu, unchanged.
#pragma once

#include <QPoint>
#include <QString>
#include <QTextCursor>

class QMenu;
class SpellHighlighter;

namespace spellmenu {

constexpr int MostSuggestions = 5;

// The menu for a point of the editor's viewport, deleted once it is hidden;
// null when no misspelt word is there (the designed menu serves then).
QMenu *create(SpellHighlighter *highlighter, const QPoint &viewportPos, QMenu *designed);

// Replaces the word `word` selects as one undo step, in the character format
// of its first letter.
void replaceWord(QTextCursor word, const QString &replacement);

} // namespace spellmenu
