/*
 * Fills a combo box with a disabled heading per scale and the scale's two poles below it, each
 * item carrying its pole number under PoleRole. A user's choice is stored first and then announced
 * through poleChosen, while setPole only moves the selection. The constructor starts from the
 * stored choice.
 */
#include "polechooser.h"

#include "wordvalues.h"

#include "settingskeys.h"
#include "settingsstore.h"

#include <QStandardItemModel>

namespace wordpick {

namespace {

constexpr int PoleRole = Qt::UserRole + 1;
const int DefaultPole = 4; // Нежный

} // namespace

PoleChooser::PoleChooser(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("cbPole"));
    auto *poles = new QStandardItemModel(this);
    for (int scale = 0; scale < PoleCount / 2; ++scale) {
        auto *heading = new QStandardItem(
            QStringLiteral("%1. %2 — %3").arg(scale + 1).arg(poleName(2 * scale), poleName(2 * scale + 1)));
        heading->setFlags(Qt::NoItemFlags);
        QFont bold = font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setData(-1, PoleRole);
        poles->appendRow(heading);
        // Scale s owns poles 2s and 2s + 1: scale 2 has poles 4 and 5, in rows 7 and 8 under
        // heading row 6.
        for (int pole : {2 * scale, 2 * scale + 1}) {
            auto *item = new QStandardItem(poleName(pole));
            item->setData(pole, PoleRole);
            item->setToolTip(QStringLiteral("Шкала %1").arg(scale + 1));
            poles->appendRow(item);
        }
    }
    setModel(poles);
    setMaxVisibleItems(24);
    setPole(rememberedPole());
    // activated comes only from the user's own choice, so setPole neither stores nor announces
    // anything.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        rememberPole(pole());
        emit poleChosen(pole());
    });
}

int PoleChooser::pole() const
{
    return currentData(PoleRole).toInt();
}

void PoleChooser::setPole(int pole)
{
    const int row = findData(pole, PoleRole);
    if (row >= 0)
        setCurrentIndex(row);
}

int PoleChooser::rememberedPole()
{
    const QString key = QString::fromLatin1(settingskeys::WordPickPole);
    // The store keeps the pole's name; one that poleByName answers with a negative number falls
    // back to DefaultPole.
    const int pole = poleByName(SettingsStore::GetStringValue(key));
    return pole >= 0 ? pole : DefaultPole;
}

void PoleChooser::rememberPole(int pole)
{
    if (pole >= 0 && pole < PoleCount)
        SettingsStore::SetStringValue(QString::fromLatin1(settingskeys::WordPickPole), poleName(pole));
}

} // namespace wordpick
