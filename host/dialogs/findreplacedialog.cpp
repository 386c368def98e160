/*
 * Builds the search window, keeps its buttons in step with what can be searched, and passes button
 * presses on as signals without arguments. A receiver reads the text and options through the
 * getters when a signal arrives and answers with showResult. One set of widgets serves both modes;
 * applyMode only hides or shows the replacement part. The find and replace buttons depend on two
 * things, the switch set by setSearchEnabled and a search text that is not empty, and
 * updateButtons must run after either changes.
 */
#include "dialogs/findreplacedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TfmFindReplace::TfmFindReplace(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfmFindReplace"));
    setProperty("helpSection", QStringLiteral("find"));
    setModal(false);
    // Must come before the connections and applyMode, which use the widgets; until then their
    // pointers are null.
    buildLayout();
    connect(btFindNext, &QPushButton::clicked, this, &TfmFindReplace::findNextRequested);
    connect(btReplace, &QPushButton::clicked, this, &TfmFindReplace::replaceRequested);
    connect(btReplaceAll, &QPushButton::clicked, this, &TfmFindReplace::replaceAllRequested);
    connect(btClose, &QPushButton::clicked, this, &QDialog::close);
    // An outcome belongs to the text it was found for, so any change of the text removes it. This
    // also runs when showFor puts a different text in the box.
    connect(edFindText, &QLineEdit::textChanged, this, [this] {
        lbResult->clear();
        updateButtons();
    });
    applyMode(Mode::Find);
}

void TfmFindReplace::buildLayout()
{
    lbFindText = named(new QLabel(QStringLiteral("&Найти:"), this), "lbFindText");
    edFindText = named(new QLineEdit(this), "edFindText");
    // The buddy makes the caption's Alt shortcut move the focus to the field.
    lbFindText->setBuddy(edFindText);
    lbReplaceText = named(new QLabel(QStringLiteral("За&менить на:"), this), "lbReplaceText");
    edReplaceText = named(new QLineEdit(this), "edReplaceText");
    lbReplaceText->setBuddy(edReplaceText);
    for (QLineEdit *edit : {edFindText, edReplaceText})
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 32);

    cbMatchCase = named(new QCheckBox(QStringLiteral("С учетом &регистра"), this), "cbMatchCase");
    cbWholeWord = named(new QCheckBox(QStringLiteral("Только &слово целиком"), this), "cbWholeWord");
    cbWrapAround = named(new QCheckBox(QStringLiteral("&Циклический поиск"), this), "cbWrapAround");
    cbWrapAround->setChecked(true);
    auto *options = new QVBoxLayout;
    options->addWidget(cbMatchCase);
    options->addWidget(cbWholeWord);
    options->addWidget(cbWrapAround);
    options->addStretch();

    gbxDirection = named(new QGroupBox(QStringLiteral("Направление"), this), "gbxDirection");
    // Sharing the group box as parent makes the two radio buttons exclusive, which is why
    // backward() needs to look at only one of them.
    rbUp = named(new QRadioButton(QStringLiteral("Вв&ерх"), gbxDirection), "rbUp");
    rbDown = named(new QRadioButton(QStringLiteral("Вн&из"), gbxDirection), "rbDown");
    rbDown->setChecked(true);
    auto *direction = new QVBoxLayout(gbxDirection);
    direction->addWidget(rbUp);
    direction->addWidget(rbDown);

    btFindNext = named(new QPushButton(QStringLiteral("Найти &далее"), this), "btFindNext");
    btFindNext->setDefault(true);
    btReplace = named(new QPushButton(QStringLiteral("&Заменить"), this), "btReplace");
    btReplaceAll = named(new QPushButton(QStringLiteral("Заменить &все"), this), "btReplaceAll");
    btClose = named(new QPushButton(QStringLiteral("Закрыть"), this), "btClose");
    // A dialog's push buttons become the default one when focused; with this off, Enter does not
    // move from the find button to Close.
    btClose->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {btFindNext, btReplace, btReplaceAll, btClose})
        buttons->addWidget(button);
    buttons->addStretch();

    lbResult = named(new QLabel(this), "lbResult");
    lbResult->setWordWrap(true);

    auto *grid = new QGridLayout;
    grid->addWidget(lbFindText, 0, 0);
    grid->addWidget(edFindText, 0, 1);
    grid->addWidget(lbReplaceText, 1, 0);
    grid->addWidget(edReplaceText, 1, 1);
    auto *choices = new QHBoxLayout;
    choices->addLayout(options);
    choices->addWidget(gbxDirection, 0, Qt::AlignTop);
    grid->addLayout(choices, 2, 0, 1, 2);
    grid->addWidget(lbResult, 3, 0, 1, 2);
    // The empty row below the result takes the spare height, so the fields stay together at the
    // top.
    grid->setRowStretch(4, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    // Ties the window to the size its contents need, so it shrinks when applyMode hides the
    // replacement part and grows when it comes back.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmFindReplace::applyMode(Mode mode)
{
    m_mode = mode;
    const bool replacing = mode == Mode::Replace;
    setWindowTitle(replacing ? QStringLiteral("Заменить") : QStringLiteral("Найти"));
    // The casts give the list a single element type, which the loop needs to deduce it. Hidden
    // fields keep their text, so a replacement typed earlier is there again in Replace mode.
    for (QWidget *part : {static_cast<QWidget *>(lbReplaceText),
                          static_cast<QWidget *>(edReplaceText),
                          static_cast<QWidget *>(btReplace), static_cast<QWidget *>(btReplaceAll)})
        part->setVisible(replacing);
    updateButtons();
}

void TfmFindReplace::showFor(Mode mode, const QString &text)
{
    applyMode(mode);
    // With no text given, the previous search text stays.
    if (!text.isEmpty())
        edFindText->setText(text);
    show();
    // show() alone does not bring forward a window that is already open.
    raise();
    activateWindow();
    edFindText->setFocus();
    // The whole text is selected, so typing replaces it at once.
    edFindText->selectAll();
}

QString TfmFindReplace::findText() const
{
    return edFindText->text();
}

QString TfmFindReplace::replaceText() const
{
    return edReplaceText->text();
}

bool TfmFindReplace::matchCase() const
{
    return cbMatchCase->isChecked();
}

bool TfmFindReplace::wholeWord() const
{
    return cbWholeWord->isChecked();
}

bool TfmFindReplace::backward() const
{
    return rbUp->isChecked();
}

bool TfmFindReplace::wrapAround() const
{
    return cbWrapAround->isChecked();
}

void TfmFindReplace::showResult(const QString &text)
{
    lbResult->setText(text);
}

void TfmFindReplace::setSearchEnabled(bool enabled)
{
    m_searchEnabled = enabled;
    updateButtons();
}

void TfmFindReplace::updateButtons()
{
    // Spaces count as text to search for. Close is not in the list below and stays usable without
    // a document.
    const bool ready = m_searchEnabled && !edFindText->text().isEmpty();
    for (QPushButton *button : {btFindNext, btReplace, btReplaceAll})
        button->setEnabled(ready);
}
