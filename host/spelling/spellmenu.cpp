/*
 * Builds the pop-up for one click on an underlined word. The highlighter gives the word as a
 * selecting cursor, and the entries act either on that cursor, replacing the text, or on the
 * service, whose changed signal leads the highlighters to check again. The entries of the designed
 * menu follow at the end.
 */
#include "spelling/spellmenu.h"

#include "prompts.h"
#include "spelling/spellhighlighter.h"
#include "spelling/spellservice.h"

#include <QDir>
#include <QMenu>
#include <QTextEdit>

namespace spellmenu {

namespace {

void addWord(QWidget *parent, SpellService *service, const QString &word)
{
    QString error;
    if (service->addToDictionary(word, &error))
        return;
    prompts::error(parent, QStringLiteral("Не удалось записать слово \"%1\" в словарь. "
                                          "До конца работы программы оно считается верным.")
                               .arg(word));
}

} // namespace

void replaceWord(QTextCursor word, const QString &replacement)
{
    // charFormat() tells the format of the character before the cursor, so for a word at 20 the
    // position 21 gives its first letter. It is read before the insertion removes that letter.
    QTextCursor first(word.document());
    first.setPosition(word.selectionStart() + 1);
    const QTextCharFormat format = first.charFormat();
    word.beginEditBlock();
    word.insertText(replacement, format);
    word.endEditBlock();
}

QMenu *create(SpellHighlighter *highlighter, const QPoint &viewportPos, QMenu *designed)
{
    auto *editor = qobject_cast<QTextEdit *>(highlighter->parent());
    const QTextCursor word =
        highlighter->misspeltAt(editor->cursorForPosition(viewportPos).position());
    if (word.isNull())
        return nullptr;
    const QString text = word.selectedText();
    SpellService *service = highlighter->service();

    auto *menu = new QMenu(editor);
    menu->setObjectName(QStringLiteral("SpellPopup"));
    // deleteLater waits for the event loop, as the menu is still in use while it hides and an
    // entry may yet be triggered.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    const QStringList suggestions = service->checker().suggestions(text, MostSuggestions);
    for (const QString &suggestion : suggestions) {
        QAction *entry = menu->addAction(suggestion);
        entry->setObjectName(QStringLiteral("pupSuggestion"));
        // The captured cursor moves along with edits, so it still marks the word when the entry
        // fires.
        QObject::connect(entry, &QAction::triggered, editor,
                         [word, suggestion] { replaceWord(word, suggestion); });
    }
    if (suggestions.isEmpty()) {
        QAction *none = menu->addAction(QStringLiteral("Нет вариантов замены"));
        none->setObjectName(QStringLiteral("pupNoSuggestion"));
        none->setEnabled(false);
    }
    menu->addSeparator();
    QAction *ignore = menu->addAction(QStringLiteral("Пропустить все"));
    ignore->setObjectName(QStringLiteral("pupIgnoreAll"));
    QObject::connect(ignore, &QAction::triggered, service,
                     [service, text] { service->ignoreAll(text); });
    QAction *add = menu->addAction(QStringLiteral("Добавить в словарь"));
    add->setObjectName(QStringLiteral("pupAddToDictionary"));
    QObject::connect(add, &QAction::triggered, editor,
                     [editor, service, text] { addWord(editor, service, text); });
    menu->addSeparator();
    // The menu does not own these actions, so they outlive it.
    menu->addActions(designed->actions());
    return menu;
}

} // namespace spellmenu
