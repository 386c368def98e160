// "Подбор слова по звучанию": the word of the document, its own leading poles,
// a pole chooser and its synonyms ranked by their value on that pole, the word
// itself among them, marked. "Заменить" (or a double click) puts the chosen
// synonym in the document in place of the word.
#pragma once

#include "documentword.h"
#include "synonymlist.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace wordpick {

class PoleChooser;

class SynonymsWindow : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        WordColumn,
        ValueColumn,
        StressColumn,
        StrongestColumn
    };

    SynonymsWindow(QTextEdit *editor, const DocumentWord &word, const ThesaurusEntry &entry,
                   QWidget *parent = nullptr);

    const SynonymList &synonyms() const { return m_list; }
    QTreeWidget *list() const { return m_view; }
    PoleChooser *chooser() const { return m_chooser; }

    // Ranks the candidates on another pole.
    void showPole(int pole);
    // Moves the stress of the candidate in a row of the list and ranks again.
    bool setStress(int row, int stress);
    // Puts the candidate of a row in place of the word, in the word's form
    // where the dictionary knows it; closes the window.
    bool replaceWith(int row);

private:
    void fillList();
    void stressClicked(QTreeWidgetItem *item, int column);
    QString strongestText(const WordValues &values) const;

    QPointer<QTextEdit> m_editor;
    DocumentWord m_word;
    QStringList m_forms; // the dictionary forms the word was found by
    SynonymList m_list;
    QLabel *m_leading;
    PoleChooser *m_chooser;
    QTreeWidget *m_view;
    QPushButton *m_replace;
};

} // namespace wordpick
