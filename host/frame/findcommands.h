// The Find, Find Next and Replace commands of "Правка": they show the one
// Find and Replace dialog and do what it asks on the active document through
// TextSearch, selecting what was found. The outcome ("Заменено: 3") goes to
// the dialog and to the first status panel. The commands reach the documents
// through DocumentList.
#pragma once

#include "document/textsearch.h"

#include <QObject>
#include <QString>

struct MainActions;
class DocumentList;
class QLabel;
class TfmFindReplace;
class TRichEdit;

class FindCommands : public QObject
{
    Q_OBJECT

public:
    // `panel` is the status panel the outcome is written into.
    FindCommands(const MainActions &actions, DocumentList &documents, QLabel *panel);

    // The dialog, made on first use.
    TfmFindReplace *dialog();

    // Ctrl+F and Ctrl+H: the dialog, starting from the selected text.
    void EditFind();
    void EditReplace();
    // F3: the next match of what was searched last, or the dialog when
    // nothing was searched yet.
    void EditFindNext();

    // The dialog's buttons.
    void findNext();
    void replace();
    void replaceAll();

private:
    TRichEdit *activeEditor() const;
    // The selection as a text to search, when it is short and one paragraph.
    QString selectedText() const;
    TextSearch search() const;
    // Selects what was found and says where the search went; `done` leads the
    // message (what a replacement did).
    void show(TRichEdit *editor, const TextSearch::Found &found, const QString &done = QString());
    void tell(const QString &text);

    const MainActions &m_actions;
    DocumentList &m_documents;
    QLabel *m_panel;
    TfmFindReplace *m_dialog = nullptr;
};
