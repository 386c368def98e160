// The program's style: the platform's own, except that a scroll bar's thumb
// is drawn darker than its groove. The light thumb on a darker groove of the
// default look reads the wrong way round: the groove's dark rest below the
// thumb looks like the thumb, sitting at the bottom while the top is shown.
#pragma once

#include <QProxyStyle>

class TScrollBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over the style named (the platform's default when empty).
    explicit TScrollBarStyle(const QString &base = QString());

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // The thumb's colour for a palette.
    static QColor thumbColour(const QPalette &palette);
};
