/*
 * Shows a document word with its synonyms ranked on a pole and puts the chosen one in its place.
 * Row i of the view shows candidate i of m_list, which is why a new ranking is followed by
 * fillList. A pole from the chooser goes to showPole, a click in the stress column leads through a
 * dialog to setStress, and the button or a double click goes to replaceWith. That last step
 * inflects the synonym, replaces the word in the editor and closes the window on success.
 */
#include "synonymswindow.h"

#include "inflection.h"
#include "polechooser.h"

#include "stressdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wordpick {

namespace {

// Holds the candidate's order and not its row: the order stays with a candidate while sorting
// moves it between rows.
constexpr int IndexRole = Qt::UserRole + 1;

QString valueText(int cents)
{
    return centsText(cents, QLocale().decimalPoint().front());
}

// The word with its stressed vowel in capitals ("замОк"): readable in any
// font, where an accent over a small letter may not be drawn.
QString stressShown(const QString &word, int stress)
{
    QString plain = word.toLower();
    // The accent takes up a place of its own, so it has to go before the letter is picked. In
    // "за́мок" with stress 4, index 3 would be "м"; without the mark it is "о".
    plain.remove(QChar(0x0301));
    if (stress >= 1 && stress <= plain.size())
        plain[stress - 1] = plain[stress - 1].toUpper();
    return plain;
}

} // namespace

SynonymsWindow::SynonymsWindow(QTextEdit *editor, const DocumentWord &word, const ThesaurusEntry &entry,
                               QWidget *parent)
    : QDialog(parent), m_editor(editor), m_word(word), m_forms(entry.headwords),
      m_list(word.text, entry)
{
    setObjectName(QStringLiteral("fmSynonyms"));
    setWindowTitle(QStringLiteral("Подбор слова по звучанию"));
    setProperty("helpSection", QStringLiteral("synonyms"));

    // The label shows rich text, so the word is escaped to keep its characters from being read as
    // markup.
    auto *title = new QLabel(QStringLiteral("Слово: <b>%1</b>").arg(m_word.text.toHtmlEscaped()), this);
    title->setObjectName(QStringLiteral("lbWord"));
    m_leading = new QLabel(this);
    m_leading->setObjectName(QStringLiteral("lbLeading"));
    // This reference is used only before the ranking below. Sorting moves the candidates about in
    // the list, and the reference would then show whichever one landed in that place.
    const Candidate &self = m_list.self();
    m_leading->setText(self.analysed()
                           ? QStringLiteral("Ведущие признаки: %1").arg(strongestText(self.values))
                           : QStringLiteral("Слово нельзя проанализировать"));

    m_chooser = new PoleChooser(this);
    auto *poleRow = new QHBoxLayout;
    auto *poleLabel = new QLabel(QStringLiteral("&Признак:"), this);
    poleLabel->setBuddy(m_chooser);
    poleRow->addWidget(poleLabel);
    poleRow->addWidget(m_chooser, 1);

    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("lvSynonyms"));
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setHeaderLabels({QStringLiteral("Слово"), QStringLiteral("Значение"), QStringLiteral("Ударение"),
                             QStringLiteral("Сильнейшие признаки")});
    m_view->header()->setStretchLastSection(true);

    auto *none = new QLabel(QStringLiteral("Синонимы не найдены"), this);
    none->setObjectName(QStringLiteral("lbNone"));
    auto *note = new QLabel(
        QStringLiteral("Значение — на выбранном признаке. Ударение стоит на первой гласной (или на ё); "
                       "ударная гласная — заглавная; щелкните по ударению, чтобы перенести его. Сочетания из нескольких слов и слова, "
                       "которые нельзя проанализировать, стоят в конце списка без значения."),
        this);
    note->setObjectName(QStringLiteral("lbNote"));
    note->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    m_replace = buttons->addButton(QStringLiteral("Заменить"), QDialogButtonBox::AcceptRole);
    m_replace->setObjectName(QStringLiteral("btReplace"));
    QPushButton *close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button acts through its own click, and the box's accepted signal is left unconnected. A
    // replacement that fails therefore leaves the window open.
    connect(m_replace, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *item = m_view->currentItem())
            replaceWith(m_view->indexOfTopLevelItem(item));
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_leading);
    layout->addLayout(poleRow);
    layout->addWidget(m_view, 1);
    layout->addWidget(none);
    layout->addWidget(note);
    layout->addWidget(buttons);

    const bool found = m_list.hasSynonyms();
    none->setVisible(!found);
    m_view->setVisible(found);
    note->setVisible(found);
    m_replace->setEnabled(found);

    connect(m_chooser, &PoleChooser::poleChosen, this, &SynonymsWindow::showPole);
    connect(m_view, &QTreeWidget::itemClicked, this, &SynonymsWindow::stressClicked);
    connect(m_view, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int column) {
        // The first click of a double click in the stress column already belongs to stressClicked,
        // so here that column must not trigger a replacement.
        if (column != StressColumn)
            replaceWith(m_view->indexOfTopLevelItem(item));
    });
    // Connected before the first fillList, whose setCurrentItem then sets the button for the
    // starting row. The button is off for the document's own word and when no row is current, as
    // while the view is being cleared.
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        const int row = item ? m_view->indexOfTopLevelItem(item) : -1;
        m_replace->setEnabled(row >= 0 && !m_list.candidates()[row].self);
    });
    // The list was built on pole 0, so it is ranked on the chooser's pole before the rows are made
    // from it.
    m_list.rank(m_chooser->pole());
    fillList();
    resize(620, 460);
}

QString SynonymsWindow::strongestText(const WordValues &values) const
{
    QStringList parts;
    // The two arrays run in parallel: strongestCents[i] is the value on pole strongest[i].
    for (size_t i = 0; i < values.strongest.size(); ++i)
        parts << QStringLiteral("%1 %2").arg(poleName(values.strongest[i]), valueText(values.strongestCents[i]));
    return parts.join(QStringLiteral("; "));
}

void SynonymsWindow::fillList()
{
    const QTreeWidgetItem *current = m_view->currentItem();
    // Read before clear(), which deletes the items. A candidate of order 3 that moves from row 0
    // to row 5 stays current this way; -1 matches no candidate, as orders start from 0.
    const int keep = current ? current->data(WordColumn, IndexRole).toInt() : -1;
    m_view->clear();
    const int pole = m_list.pole();
    QTreeWidgetItem *chosen = nullptr;
    for (const Candidate &c : m_list.candidates()) {
        auto *item = new QTreeWidgetItem;
        item->setData(WordColumn, IndexRole, c.order);
        item->setText(WordColumn, c.self ? QStringLiteral("%1 (в тексте)").arg(c.text) : c.text);
        // A candidate without an analysis gets only its text, and its other columns stay blank
        // instead of showing a zero value.
        if (c.analysed()) {
            item->setText(ValueColumn, valueText(c.values.onPole(pole)));
            item->setText(StressColumn, stressShown(c.text, c.stress));
            item->setToolTip(StressColumn, QStringLiteral("Щелкните, чтобы перенести ударение"));
            item->setText(StrongestColumn, strongestText(c.values));
        }
        item->setTextAlignment(ValueColumn, Qt::AlignRight | Qt::AlignVCenter);
        if (c.self) {
            QFont bold = m_view->font();
            bold.setBold(true);
            for (int column = 0; column < m_view->columnCount(); ++column) {
                item->setFont(column, bold);
                item->setBackground(column, QColor(0xe3, 0xec, 0xfa));
            }
            item->setToolTip(WordColumn, QStringLiteral("Слово, которое стоит в тексте"));
        }
        m_view->addTopLevelItem(item);
        if (c.order == keep)
            chosen = item;
    }
    // The last column is left out because the header stretches it over the remaining width.
    for (int column = 0; column < StrongestColumn; ++column)
        m_view->resizeColumnToContents(column);
    // On the first fill there is no row to keep, so the top one becomes current: the highest value
    // on the pole, which may be the document's own word.
    if (!chosen && m_view->topLevelItemCount() > 0)
        chosen = m_view->topLevelItem(0);
    m_view->setCurrentItem(chosen);
}

void SynonymsWindow::showPole(int pole)
{
    m_list.rank(pole);
    fillList();
}

// A refused position leaves the list and the view untouched. An accepted one has already sorted
// the list again by the time the call returns, so the view is filled afresh to bring rows and
// candidates back in line.
bool SynonymsWindow::setStress(int row, int stress)
{
    if (!m_list.setStress(row, stress))
        return false;
    const int order = m_list.candidates()[row].order;
    fillList();
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        if (m_view->topLevelItem(i)->data(WordColumn, IndexRole).toInt() == order)
            m_view->setCurrentItem(m_view->topLevelItem(i));
    return true;
}

void SynonymsWindow::stressClicked(QTreeWidgetItem *item, int column)
{
    const int row = m_view->indexOfTopLevelItem(item);
    // The signal comes for a click in any column, and only the stress column opens the dialog.
    if (column != StressColumn || row < 0)
        return;
    const Candidate &c = m_list.candidates()[row];
    int position = 0;
    if (!c.analysed() || !sonprobe::TfmSetUdarenie::InitStress(c.word, &position))
        return; // one vowel: nowhere to move the stress
    sonprobe::TfmSetUdarenie dialog(this);
    dialog.setWord(c.word, c.stress);
    // A cancelled dialog changes nothing. An accepted position still passes through setStress,
    // which checks that it is a vowel of the word.
    if (dialog.exec() == QDialog::Accepted)
        setStress(row, dialog.StressPos());
}

bool SynonymsWindow::replaceWith(int row)
{
    // The document's own word is refused along with rows out of range, since a double click can
    // reach it even while the button is off.
    if (row < 0 || row >= m_list.candidates().size() || m_list.candidates()[row].self)
        return false;
    // The word as it stands in the text and the headwords it was found by give the ending to carry
    // over, so m_forms is kept from the entry for this call.
    const QString synonym =
        inflectLike(processLanguage(), m_word.text, m_forms, m_list.candidates()[row].text);
    // The window closes only after the text was changed; on failure it stays open with its list
    // and selection as they were.
    if (!replaceWord(m_editor, m_word, synonym))
        return false;
    accept();
    return true;
}

} // namespace wordpick
