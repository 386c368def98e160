// TColorBox: a drop-down list of the 16 standard colours, shown as swatches.
#pragma once

#include <QColor>
#include <QComboBox>

class TColorBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TColorBox(QWidget *parent = nullptr);

    // The selected colour; black when none is selected.
    QColor selected() const;
    // Selects the colour when it is one of the list, else selects nothing.
    void setSelected(const QColor &color);
    // Selects the colour; one outside the standard colours is added to the
    // list as "Другой", so that it can be kept.
    void selectAny(const QColor &color);

    // Shows each colour's name beside its swatch.
    void showNames();

    // The 16 standard colours in list order.
    static const QList<QColor> &standardColors();

private:
    bool m_showNames = false;
};
