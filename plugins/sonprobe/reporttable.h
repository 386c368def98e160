// The table page's content: the 25 poles with their values, one row each, in
// the profile's order, the significant rows in red.
#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace sonprobe {

struct ReportProfile;

class ReportTable : public QWidget
{
    Q_OBJECT

public:
    explicit ReportTable(const ReportProfile &profile, QWidget *parent = nullptr);

    // Row i (0-based): the pole's label and the value's label.
    const QList<QLabel *> &NameLabels() const { return m_names; }
    const QList<QLabel *> &ValueLabels() const { return m_values; }

private:
    QList<QLabel *> m_names;
    QList<QLabel *> m_values;
};

} // namespace sonprobe
