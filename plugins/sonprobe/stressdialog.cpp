/*
 * Lets the user move a stress mark between the vowels of a word. The buttons and the arrow keys
 * end in MoveStress, which looks for the next vowel, stores its position and has the StressView
 * redraw the word. Positions count from 1 in the Windows-1251 text; one byte is one character
 * there, so they also fit the decoded text the view gets. setWord has to run before a move, as it
 * supplies the word and the starting position.
 */
#include "stressdialog.h"

#include "cp1251.h"
#include "fonosemword.h"
#include "dialogsize.h"
#include "icons.h"
#include "stressview.h"
#include "wordentry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QScrollBar>
#include <QVBoxLayout>

#include <tuple>

namespace sonprobe {
namespace {

QPushButton *button(const QString &text, const char *name, QSize size, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    pluginkit::fitButton(b, size);
    return b;
}

} // namespace

TfmSetUdarenie::TfmSetUdarenie(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmSetUdarenie"));
    setProperty("helpSection", QStringLiteral("stress"));
    setWindowTitle(QStringLiteral("Анализ слова"));
    setWindowIcon(icon(Picture::Item));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Times New Roman"), 8));

    auto *label = new QLabel(QStringLiteral("Поставьте ударение!"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont big(QStringLiteral("Times New Roman"), 14);
    big.setBold(true);
    big.setItalic(true);
    label->setFont(big);
    label->setAlignment(Qt::AlignCenter);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);

    QPushButton *left = button(QStringLiteral("<"), "btLeft", {35, 25}, this);
    QPushButton *right = button(QStringLiteral(">"), "btRight", {35, 25}, this);
    QPushButton *next = button(QStringLiteral("Далее"), "btNext", {85, 25}, this);
    next->setIcon(icon(Picture::Next));
    // Fitted again because button() fitted it before it had its icon.
    pluginkit::fitButton(next, {85, 25});
    next->setDefault(true);
    connect(left, &QPushButton::clicked, this, &TfmSetUdarenie::btLeftClick);
    connect(right, &QPushButton::clicked, this, &TfmSetUdarenie::btRightClick);
    connect(next, &QPushButton::clicked, this, &QDialog::accept);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_view = new StressView(bevel);
    m_view->setMinimumSize(249, 69);
    auto *inner = new QVBoxLayout(bevel);
    inner->setContentsMargins(3, 3, 3, 3);
    inner->addWidget(m_view);

    auto *arrows = new QHBoxLayout;
    arrows->setSpacing(13);
    arrows->addWidget(left);
    arrows->addWidget(right);
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 3, 0, 3);
    buttons->addLayout(arrows);
    buttons->addStretch(1);
    buttons->addWidget(next);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addLayout(buttons);
    row->addWidget(bevel, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 8, 3, 8);
    layout->setSpacing(3);
    layout->addWidget(label);
    layout->addLayout(row);
    pluginkit::fixDesignedSize(this, QSize(351, 116));

    // The arrow keys move the stress, whichever control has the focus; Tab
    // still moves the focus.
    for (const auto &[key, name, slot] : {std::tuple{Qt::Key_Left, "scLeft", &TfmSetUdarenie::btLeftClick},
                                          std::tuple{Qt::Key_Right, "scRight", &TfmSetUdarenie::btRightClick}}) {
        // QShortcut's default window-wide context takes the key before the focused control does,
        // so an arrow key moves the stress and not the scroll bar.
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setObjectName(QLatin1String(name));
        connect(shortcut, &QShortcut::activated, this, slot);
    }

    setTabOrder(next, left);
    setTabOrder(left, right);
    setTabOrder(right, m_view->scrollBar());
    // The focus starts on the default button, so Enter alone accepts the stress shown.
    next->setFocus();
}

bool TfmSetUdarenie::InitStress(const std::string &word, int *position)
{
    // *position is filled in either case; a false result means one vowel or none, so there is no
    // choice to offer.
    int vowels = 0;
    *position = FirstVowelPosition(cp1251::toLower(word), &vowels);
    return vowels > 1;
}

void TfmSetUdarenie::setWord(const std::string &word, int stressPos)
{
    m_word = cp1251::toUpper(word);
    m_stressPos = stressPos;
    // 0 stands for no earlier position, since positions count from 1.
    m_prevStressPos = 0;
    m_view->setWord(pluginkit::fromCp1251(m_word), m_stressPos);
}

// The search starts next to the current position, and target gives only the direction; a target
// equal to the current position counts as right. In "молоко", with vowels at 2, 4 and 6, a move
// left from 4 skips 3 and stops at 2. A move right from 6 would start at 7, so the loop does not
// run and the stress stays.
void TfmSetUdarenie::MoveStress(int target)
{
    // Stored even when there is no vowel in that direction, so both positions are equal after a
    // move that went nowhere.
    m_prevStressPos = m_stressPos;
    const std::string lower = cp1251::toLower(m_word);
    const int length = int(lower.size());
    const int step = target < m_stressPos ? -1 : 1;
    for (int p = m_stressPos + step; p >= 1 && p <= length; p += step) {
        if (Vowels.contains(lower[p - 1])) {
            m_stressPos = p;
            break;
        }
    }
    m_view->setWord(pluginkit::fromCp1251(m_word), m_stressPos);
}

void TfmSetUdarenie::btLeftClick()
{
    MoveStress(m_stressPos - 1);
}

void TfmSetUdarenie::btRightClick()
{
    MoveStress(m_stressPos + 1);
}

// Esc and the close box go on with the stress shown, as Далее does.
void TfmSetUdarenie::reject()
{
    // The base version is not called, so exec() returns Accepted here too.
    accept();
}

} // namespace sonprobe
