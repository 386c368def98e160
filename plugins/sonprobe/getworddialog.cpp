/*
 * Takes one word from the user and leads it to its report. run fills the entry field with the
 * document's selection and shows the dialog modally, but only if the library link made by the
 * constructor is good. Each press of Next then parses and checks the word, settles its stress,
 * calculates the profile and opens the report on top. The dialog does not close itself after that,
 * so another word can follow.
 */
#include "getworddialog.h"

#include "dialogsize.h"
#include "fonosemword.h"
#include "icons.h"
#include "libraries.h"
#include "normfreqlink.h"
#include "prompts.h"
#include "reportprofile.h"
#include "reportwindow.h"
#include "stressdialog.h"
#include "wordentry.h"
#include "wordinput.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace sonprobe {
namespace {

const QString Phonostat = QStringLiteral("phonostat");

QLabel *boldLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton *button(const QString &text, const char *name, Picture picture, QWidget *parent)
{
    auto *b = new QPushButton(icon(picture), text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(97, 25);
    return b;
}

} // namespace

// A failed load does not stop construction: the link keeps the error, and run asks libraryLoaded
// before it shows anything.
TfmGetWord::TfmGetWord(QWidget *parent)
    : QDialog(parent),
      m_libHandle(std::make_unique<NormFreqLink>(pluginkit::bareName(Phonostat).toStdString()))
{
    setObjectName(QStringLiteral("fmGetWord"));
    setProperty("helpSection", QStringLiteral("word-dialog"));
    setWindowTitle(QStringLiteral("Фоносемантика слова"));
    setWindowIcon(icon(Picture::Item));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Set before the labels are made, so that boldLabel copies this font and only adds bold.
    setFont(QFont(QStringLiteral("Times New Roman"), 8));

    QLabel *prompt = boldLabel(QStringLiteral("Введите слово:"), "Label1", this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setMaxLength(16384);
    m_edit->setMinimumSize(209, 21);
    QFont entry(QStringLiteral("MS Sans Serif"), 8);
    entry.setBold(true);
    m_edit->setFont(entry);
    pluginkit::makeUpperCase(m_edit);
    QLabel *rule =
        boldLabel(QStringLiteral("Слово необходимо вводить только русскими буквами, без пробелов"),
                  "Label2", this);
    rule->setAlignment(Qt::AlignCenter);
    rule->setWordWrap(true);
    // Word wrap must already be on here, or the height would be that of a single line.
    rule->setMinimumSize(189, std::max(26, rule->heightForWidth(189)));

    QPushButton *next = button(QStringLiteral("Далее"), "btNext", Picture::Next, this);
    QPushButton *cancel = button(QStringLiteral("Отменить"), "btCancel", Picture::Cancel, this);
    // Enter in the field presses Next, and still does so while Cancel has the focus, because
    // Cancel cannot become the default button.
    next->setDefault(true);
    cancel->setAutoDefault(false);
    connect(next, &QPushButton::clicked, this, &TfmGetWord::btNextClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 9, 7);
    layout->setSpacing(3);
    layout->addWidget(prompt);
    layout->addSpacing(8);
    layout->addWidget(m_edit);
    layout->addWidget(rule);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    pluginkit::fixDesignedSize(this, QSize(226, 128));
    setTabOrder(m_edit, next);
    setTabOrder(next, cancel);
}

// Defaulted here, where NormFreqLink is a complete type, as destroying the unique_ptr requires.
TfmGetWord::~TfmGetWord() = default;

bool TfmGetWord::libraryLoaded() const
{
    return m_libHandle->ok();
}

QString TfmGetWord::loadError() const
{
    return QString::fromStdString(m_libHandle->error());
}

void TfmGetWord::setWord(const QString &word)
{
    // Text beyond the field's maximum length, 16384 characters, is cut off.
    m_edit->setText(word.toUpper());
}

// Subtracting the dialog's own centre turns the screen's centre into a top-left corner: on an
// available area of 1920 by 1040 at the origin, a 226 by 128 dialog moves to (959 - 112, 519 - 63)
// = (847, 456).
void TfmGetWord::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the desktop.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_edit->setFocus();
}

void TfmGetWord::run(QWidget *documentWindow)
{
    // The dialog belongs to the top-level window, while the selection is still looked up in
    // documentWindow itself. A null window gives no parent and an empty field.
    QWidget *parent = documentWindow ? documentWindow->window() : nullptr;
    TfmGetWord dialog(parent);
    if (!dialog.libraryLoaded()) {
        pluginkit::showLoadError(parent, Phonostat, dialog.loadError());
        return;
    }
    dialog.setWord(pluginkit::selectedText(documentWindow));
    dialog.exec();
}

void TfmGetWord::btNextClick()
{
    // The word as a writer selects or types it: blanks and punctuation around
    // it dropped, a stress mark or ё taken as the stress.
    const EnteredWord entered = readEnteredWord(m_edit->text().toStdString());
    TFonoSemWord word;
    word.Word = entered.Word;
    // An empty word, or one of ь alone, is refused by CheckWord even when no problem was reported.
    // The text stays selected, so typing replaces it.
    if (!entered.Problem.empty() || !word.CheckWord(word.Word)) {
        prompts::error(
            this, QStringLiteral(
                      "Слово не принадлежит русскому языку, или содержит недопустимые символы"));
        m_edit->selectAll();
        m_edit->setFocus();
        return;
    }
    {
        TfmSetUdarenie stress(this);
        int position = 0;
        const bool choose = TfmSetUdarenie::InitStress(word.Word, &position);
        // A stress given in the entry overrides the one InitStress proposes: with 2 proposed and 4
        // entered, 4 is used, or becomes the starting choice if the user is still asked.
        if (entered.Stress > 0)
            position = entered.Stress;
        word.Stress = position;
        if (choose) {
            stress.setWord(word.Word, position);
            // The result of exec is not looked at; StressPos is read however the dialog was
            // closed.
            stress.exec();
            word.Stress = stress.StressPos();
        }
    }
    // Stress must be settled by now, since Calculate doubles the weight of a stressed letter that
    // is not the first. It also fills the values and poles, so the profile is taken only
    // afterwards.
    word.Calculate();
    const ReportProfile profile = ReportProfile::from(word);
    TfmReport report(profile, this);
    // The table and chart are filled before exec, which blocks until the report is closed.
    report.BuildTable();
    report.FillChart();
    report.exec();
}

} // namespace sonprobe
