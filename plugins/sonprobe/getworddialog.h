// TfmGetWord: the word dialog of the item "Фоносемантика слова". It holds the
// statistics library for its lifetime and stays open over any number of words;
// each confirmed word goes through the stress dialog to its report.
#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace sonprobe {

class NormFreqLink;

class TfmGetWord : public QDialog
{
    Q_OBJECT

public:
    // Loads the statistics library (FormCreate).
    explicit TfmGetWord(QWidget *parent = nullptr);
    // Frees it again (FormDestroy).
    ~TfmGetWord() override;

    // Whether the library and its GetNormFreq were found; why not otherwise.
    bool libraryLoaded() const;
    QString loadError() const;

    void setWord(const QString &word);
    QLineEdit *edit() const { return m_edit; }

    // One run of the item for the document window: the library, the dialog
    // with the window's selected text, the words, the reports.
    static void run(QWidget *documentWindow);

public slots:
    // Checks the word, asks for its stress, computes it and shows the report.
    void btNextClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<NormFreqLink> m_libHandle;
    QLineEdit *m_edit;
};

} // namespace sonprobe
