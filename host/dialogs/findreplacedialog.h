// TfmFindReplace: the non-modal Find and Replace dialog. It only gathers what
// the user asks for (the text, its replacement, the options) and says which
// button was pressed; the frame's find commands do the search on the active
// document and hand the outcome back for the dialog to show. Find shows the
// search part alone, Replace the whole dialog.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfmFindReplace : public QDialog
{
    Q_OBJECT

public:
    enum class Mode
    {
        Find,
        Replace
    };

    explicit TfmFindReplace(QWidget *parent = nullptr);

    // Shows the dialog in `mode` (or brings it to the front), with `text` in
    // the search box when it is not empty, and the search box focused.
    void showFor(Mode mode, const QString &text = QString());
    Mode mode() const { return m_mode; }

    QString findText() const;
    QString replaceText() const;
    bool matchCase() const;
    bool wholeWord() const;
    bool backward() const;
    bool wrapAround() const;

    // The outcome of the last search or replacement, under the buttons.
    void showResult(const QString &text);
    // Without a document there is nothing to search; the buttons say so.
    void setSearchEnabled(bool enabled);

signals:
    void findNextRequested();
    void replaceRequested();
    void replaceAllRequested();

private:
    void buildLayout();
    void applyMode(Mode mode);
    void updateButtons();

    Mode m_mode = Mode::Find;
    bool m_searchEnabled = true;
    QLabel *lbFindText = nullptr;
    QLineEdit *edFindText = nullptr;
    QLabel *lbReplaceText = nullptr;
    QLineEdit *edReplaceText = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QCheckBox *cbWholeWord = nullptr;
    QCheckBox *cbWrapAround = nullptr;
    QGroupBox *gbxDirection = nullptr;
    QRadioButton *rbUp = nullptr;
    QRadioButton *rbDown = nullptr;
    QPushButton *btFindNext = nullptr;
    QPushButton *btReplace = nullptr;
    QPushButton *btReplaceAll = nullptr;
    QPushButton *btClose = nullptr;
    QLabel *lbResult = nullptr;
};
