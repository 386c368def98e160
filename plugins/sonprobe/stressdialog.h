// TfmSetUdarenie: the dialog in which the user marks the stressed vowel of a
// word with more than one vowel, moving the mark with < and >.
#pragma once

#include <QDialog>

#include <string>

class QPushButton;

namespace sonprobe {

class StressView;

class TfmSetUdarenie : public QDialog
{
    Q_OBJECT

public:
    explicit TfmSetUdarenie(QWidget *parent = nullptr);

    // The first vowel of the word (Windows-1251) in *position, 0 without one;
    // true when the word has more than one vowel.
    static bool InitStress(const std::string &word, int *position);

    // The word (Windows-1251, shown in upper case) and the stress to start from.
    void setWord(const std::string &word, int stressPos);
    int StressPos() const { return m_stressPos; }
    int PrevStressPos() const { return m_prevStressPos; }
    StressView *paintBox() const { return m_view; }

    // One vowel to the left when target < StressPos, else to the right; stays
    // where it is at the end of the word.
    void MoveStress(int target);

public slots:
    void btLeftClick();
    void btRightClick();

protected:
    void reject() override;

private:
    std::string m_word;
    int m_stressPos = 0;
    int m_prevStressPos = 0;
    StressView *m_view;
};

} // namespace sonprobe
