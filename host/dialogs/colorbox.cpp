/*
 * Fills a drop-down list from one constant table of sixteen colours and keeps the chosen one as
 * item data. Row order equals table order, so standardColors() also serves to turn a colour into a
 * row number. selectAny() may put one more row behind the table's, and the next call of it removes
 * that row again.
 */
#include "dialogs/colorbox.h"

#include <QPainter>
#include <QPixmap>

#include <iterator>

namespace {

struct NamedColor
{
    // Has no alpha byte; QColor::fromRgb ignores alpha and makes each entry opaque.
    QRgb rgb;
    const char *name;
};

const NamedColor colors[] = {
    {0x000000, "Черный"},       {0x800000, "Темно-красный"}, {0x008000, "Зеленый"},
    {0x808000, "Оливковый"},    {0x000080, "Темно-синий"},   {0x800080, "Фиолетовый"},
    {0x008080, "Сине-зеленый"}, {0x808080, "Серый"},         {0xC0C0C0, "Серебристый"},
    {0xFF0000, "Красный"},      {0x00FF00, "Ярко-зеленый"},  {0xFFFF00, "Желтый"},
    {0x0000FF, "Синий"},        {0xFF00FF, "Розовый"},       {0x00FFFF, "Голубой"},
    {0xFFFFFF, "Белый"},
};

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(color);
    // A one-pixel pen adds a pixel to width and height, so 13 by 13 fills the 14 by 14 pixmap
    // exactly.
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

} // namespace

TColorBox::TColorBox(QWidget *parent) : QComboBox(parent)
{
    setIconSize(QSize(14, 14));
    for (const NamedColor &c : colors) {
        const QColor color = QColor::fromRgb(c.rgb);
        addItem(swatch(color), QString(), color);
        setItemData(count() - 1, QString::fromUtf8(c.name), Qt::ToolTipRole);
    }
    setCurrentIndex(0);
}

const QList<QColor> &TColorBox::standardColors()
{
    static const QList<QColor> list = [] {
        QList<QColor> l;
        for (const NamedColor &c : colors)
            l << QColor::fromRgb(c.rgb);
        return l;
    }();
    return list;
}

QColor TColorBox::selected() const
{
    const QVariant data = currentData();
    return data.isValid() ? data.value<QColor>() : QColor(Qt::black);
}

void TColorBox::setSelected(const QColor &color)
{
    // The colour is first made opaque, as the list entries are, so alpha cannot prevent a match. A
    // colour outside the list gives -1, which deselects.
    setCurrentIndex(int(standardColors().indexOf(QColor::fromRgb(color.rgb()))));
}

void TColorBox::selectAny(const QColor &color)
{
    // Drops the row an earlier call added, so at most one extra colour is listed.
    while (count() > int(std::size(colors)))
        removeItem(count() - 1);
    setSelected(color);
    if (currentIndex() >= 0 || !color.isValid())
        return;
    const QColor other = QColor::fromRgb(color.rgb());
    const QString name = QStringLiteral("Другой");
    addItem(swatch(other), m_showNames ? name : QString(), other);
    setItemData(count() - 1, name, Qt::ToolTipRole);
    setCurrentIndex(count() - 1);
}

void TColorBox::showNames()
{
    m_showNames = true;
    for (int i = 0; i < count(); ++i)
        setItemText(i, itemData(i, Qt::ToolTipRole).toString());
}
