// TfmSplash: the splash window shown while the program starts, and the about
// box (the same window with its OK button).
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

    // "Тарнавел 1.93" with one annotation per "UKR", "ADMIN" or "TEST"
    // parameter (any letter case), in the order given.
    static QString versionText(const QStringList &parameters);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildLayout();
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
};
