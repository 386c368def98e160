// The pole chooser of the writing windows: the 50 poles by name, grouped by
// scale under a heading each, the last choice remembered in the settings store.
#pragma once

#include <QComboBox>

namespace wordpick {

class PoleChooser : public QComboBox
{
    Q_OBJECT

public:
    explicit PoleChooser(QWidget *parent = nullptr);

    int pole() const;
    void setPole(int pole);

    // The pole last chosen ("Нежный" at first) and remembering a choice.
    static int rememberedPole();
    static void rememberPole(int pole);

signals:
    // The user chose another pole (remembered already).
    void poleChosen(int pole);
};

} // namespace wordpick
