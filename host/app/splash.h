// TfmSplash: the splash window shown while the program starts, and the about
// box (the same window with its OK button). Its texts are laid out, not
// placed: at the system's usual font sizes the window looks as designed
// (536 by 377), and with a larger system font its texts grow with it, never
// smaller than the system's own text, and the window with them, so no text
// covers another. At start-up the splash takes no input; the about box does.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

class TfmSplash : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 536;
    static constexpr int ClientHeight = 377;

    // `parameters` are the command-line parameters after the program's name;
    // they annotate the version label.
    explicit TfmSplash(const QStringList &parameters = QCoreApplication::arguments().mid(1),
                       QWidget *parent = nullptr);

    // Turns the splash into the about box: a modal dialog with its OK button.
    void PrepareAboutBox();

    // How much larger than designed the texts are drawn: 1 at the usual font
    // sizes; more where the system's text is taller than the splash's
    // smallest (16 pixels), as far as the screen has room.
    static qreal textScale();

    // "Тарнавел 1.93" with one annotation per "UKR", "ADMIN" or "TEST"
    // parameter (any letter case), in the order given.
    static QString versionText(const QStringList &parameters);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void buildLayout();
    void createControls();
    void arrangeControls();
    void fitWindow();
    // A designed length in pixels, at the texts' scale.
    int scaled(int designed) const;
    void FormCreate(const QStringList &parameters);
    void lbWebAddressClick();
    void lbEmailAddressClick();

    QLabel *Image1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *VersionLabel = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lbWebAddress = nullptr;
    QLabel *lbEmailAddress = nullptr;
    QPushButton *btOK = nullptr;
    qreal m_scale = 1.0;
    bool m_aboutBox = false;
};
