// Checks that a shown window gives every control the room its text needs and
// that no two visible controls side by side overlap: what goes wrong when the
// fonts of a system differ from those a window was designed with.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

inline QString describe(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// The room a control needs for its text, or an empty size when it has none.
inline QSize neededSize(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return {};
        if (label->wordWrap())
            return QSize(0, label->heightForWidth(label->width()));
        return label->sizeHint();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        // The text and the picture, with a little room around them.
        const QFontMetrics fm(button->font());
        int width = fm.horizontalAdvance(button->text()) + 8;
        if (!button->icon().isNull())
            width += button->iconSize().width() + (button->text().isEmpty() ? 0 : 4);
        return QSize(width, std::max(fm.height(), button->icon().isNull() ? 0 : button->iconSize().height()) + 4);
    }
    if (qobject_cast<const QLineEdit *>(w))
        return QSize(0, w->minimumSizeHint().height());
    return {};
}

inline void checkLayout(QWidget *top)
{
    const QList<QWidget *> all = top->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->isVisible() || w->isWindow())
            continue;
        const QSize need = neededSize(w);
        QVERIFY2(w->width() >= need.width() && w->height() >= need.height(),
                 qPrintable(describe(w) + QStringLiteral(" needs %1x%2").arg(need.width()).arg(need.height())));
        QWidget *parent = w->parentWidget();
        const bool scrolled = qobject_cast<QAbstractScrollArea *>(parent ? parent->parentWidget() : nullptr);
        if (parent && !scrolled)
            QVERIFY2(parent->rect().contains(w->geometry()),
                     qPrintable(describe(w) + QStringLiteral(" outside ") + describe(parent)));
        for (QWidget *other : all) {
            if (other == w || other->parentWidget() != parent || !other->isVisible() || other->isWindow() ||
                other < w)
                continue;
            QVERIFY2(!w->geometry().intersects(other->geometry()),
                     qPrintable(describe(w) + QStringLiteral(" overlaps ") + describe(other)));
        }
    }
}
