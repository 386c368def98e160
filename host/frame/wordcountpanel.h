// WordCountPanel: the status bar's fourth panel, the number of words of the
// active document ("Слов: 1 234"), or of its selection when there is one
// ("Слов: 12 из 1 234"). Counting a long text takes milliseconds, so it is
// done once the typing or selecting pauses, never per keystroke, and only for
// the active document.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QLabel;
class QTextDocument;
class TfmTavEditor;

class WordCountPanel : public QObject
{
    Q_OBJECT

public:
    // How long the text must rest before it is counted again.
    static constexpr int RestMs = 300;

    explicit WordCountPanel(QLabel *panel, QObject *parent = nullptr);

    // Shows the words of `window` from now on (null: no document, an empty
    // panel). The count is shown at once.
    void follow(TfmTavEditor *window);
    // The panel's text for a count of the text and of the selection (-1: no
    // selection).
    static QString text(int total, int selected);

private:
    void watch();
    void textChanged();
    void selectionChanged();
    void show();

    QLabel *m_panel;
    QPointer<TfmTavEditor> m_window;
    QObject *m_watching = nullptr; // the connections to the followed window
    QTimer m_rest;
    int m_total = -1;    // -1: to be counted
    int m_selected = -1; // -1: to be counted
};
