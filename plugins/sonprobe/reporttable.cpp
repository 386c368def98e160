/*
 * Lays the profile out as a grid of labels, filled once in the constructor, so a changed profile
 * needs a new table. The labels belong to the widget; the two lists keep them in row order for
 * lookup.
 */
#include "reporttable.h"

#include "reportprofile.h"

#include <QGridLayout>
#include <QLabel>

namespace sonprobe {
namespace {

constexpr int RowPitch = 15;   // rows 15 pixels apart, the first at 15
constexpr int NameLeft = 30;
constexpr int ValueLeft = 200;

QLabel *rowLabel(const QString &text, const QFont &font, bool red, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    if (red) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

ReportTable::ReportTable(const ReportProfile &profile, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportTable"));
    QFont font = this->font();
    font.setPointSize(8);
    font.setBold(true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(NameLeft, RowPitch, 20, RowPitch);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // 200 - 30 = 170 pixels for the poles, so after the left margin of 30 the values start at 200
    // unless a pole's text is wider.
    grid->setColumnMinimumWidth(0, ValueLeft - NameLeft);
    for (int i = 0; i < profile.entries.size(); ++i) {
        const ReportEntry &e = profile.entries[i];
        m_names.append(rowLabel(e.pole, font, e.significant, "NameLabel", this));
        m_values.append(rowLabel(formatValue(e.value), font, e.significant, "ValueLabel", this));
        grid->addWidget(m_names.last(), i, 0);
        grid->addWidget(m_values.last(), i, 1);
        grid->setRowMinimumHeight(i, RowPitch);
    }
    // The empty column 2 and the row after the last entry take the spare space, which keeps the
    // labels packed at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(int(profile.entries.size()), 1);
}

} // namespace sonprobe
