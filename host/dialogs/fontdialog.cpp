/*
 * Lets the user pick face, style, size, effects and colour, and converts between that choice and a
 * text run's character format. The entry fields and check boxes hold the state: setChoice()
 * spreads a font over them and choice() reads them back. Typing moves the list selection silently,
 * while picking in a list rewrites the field above it, so the two directions do not chase each
 * other. Both ways end in changed(), which refreshes the sample and the OK button. setChoice()
 * holds that refresh back until all parts are set.
 */
#include "dialogs/fontdialog.h"

#include "dialogs/colorbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const SampleText = "АаБбЯя AaBbYyZz";

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QListWidget *makeList(const char *name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab passes over the lists and stays among the entry fields; ListKeys sends the arrow keys on
    // from there.
    list->setFocusPolicy(Qt::ClickFocus);
    return list;
}

// The item that `text` starts (case aside), or none.
QListWidgetItem *itemStartingWith(const QListWidget *list, const QString &text)
{
    // Every string starts with the empty one, so without this test an empty field would select the
    // first item.
    if (text.isEmpty())
        return nullptr;
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchStartsWith);
    return found.isEmpty() ? nullptr : found.constFirst();
}

// Selects `item` without the list reporting it. With no item, selects none
// and shows where `text` would stand in the sorted list.
void selectQuietly(QListWidget *list, QListWidgetItem *item, const QString &text = QString())
{
    // Without the blocker the list would report the new item and its slot would overwrite the
    // field: typing "ar" would at once turn into the full name of the face found.
    const QSignalBlocker blocker(list);
    if (item) {
        list->setCurrentItem(item);
        list->scrollToItem(item, QAbstractItemView::PositionAtTop);
        return;
    }
    list->setCurrentItem(nullptr);
    list->clearSelection();
    // Walks to the first item not less than the text. An empty text stops at row 0, so the size
    // list, which passes none, scrolls to its top.
    int row = 0;
    while (row < list->count() &&
           QString::compare(list->item(row)->text(), text, Qt::CaseInsensitive) < 0)
        ++row;
    if (row < list->count())
        list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
    else
        list->scrollToBottom();
}

QString sizeText(double points)
{
    // Up to six significant digits without trailing zeros, with the locale's decimal sign: 12
    // gives "12", 10.5 gives "10,5" in a Russian locale.
    return QLocale().toString(points, 'g', 6);
}

// The Up, Down, Page Up and Page Down keys of an entry field move through
// the list below it.
class ListKeys : public QObject
{
public:
    // The edit field becomes the parent and deletes this object, so the constructor's callers need
    // not keep the pointer.
    ListKeys(QLineEdit *edit, QListWidget *list) : QObject(edit), m_list(list)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp &&
            key != Qt::Key_PageDown)
            return QObject::eventFilter(watched, event);
        // Sent without modifiers, so Shift or Ctrl cannot change how the list moves. The list then
        // reports its new current item, and that slot fills the field.
        QKeyEvent copy(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &copy);
        // Marks the key as handled, so the field does not act on it as well.
        return true;
    }

private:
    QListWidget *m_list;
};

} // namespace

FontChoice FontChoice::fromFormat(const QTextCharFormat &format, const QFont &defaults)
{
    FontChoice choice;
    // Attributes the run's font sets itself win; resolve() takes the others from the defaults.
    choice.font = format.font().resolve(defaults);
    // A font sized in pixels reports -1 points. The default font's size then steps in, and 10 if
    // that one has no point size either.
    if (choice.font.pointSizeF() <= 0)
        choice.font.setPointSizeF(defaults.pointSizeF() > 0 ? defaults.pointSizeF() : 10);
    const QBrush foreground = format.foreground();
    // A run without a foreground colour has an empty brush, which counts as black.
    choice.color = foreground.style() == Qt::NoBrush ? QColor(Qt::black) : foreground.color();
    return choice;
}

// Sets the switched-off attributes too, so that merging the format removes an underline or italics
// the run already had.
QTextCharFormat FontChoice::charFormat() const
{
    QTextCharFormat format;
    format.setFontFamilies({font.family()});
    format.setFontPointSize(font.pointSizeF());
    // Only two weights come out: a demi-bold font counts as bold() and is written as Bold.
    format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic());
    format.setFontUnderline(font.underline());
    format.setFontStrikeOut(font.strikeOut());
    format.setForeground(color);
    return format;
}

// The position encodes the style: 2 for bold plus 1 for italic. setChoice() and choice() compute
// with it, so the order must not change.
QStringList TFontDialog::styleNames()
{
    return {QStringLiteral("Обычный"), QStringLiteral("Курсив"), QStringLiteral("Полужирный"),
            QStringLiteral("Полужирный курсив")};
}

TFontDialog::TFontDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog1"));
    setProperty("helpSection", QStringLiteral("documents"));
    setWindowTitle(QStringLiteral("Шрифт"));
    // Must come first, as the lists filled and the signals connected below belong to widgets it
    // creates.
    buildLayout();

    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    m_faceList->addItems(families);
    m_styleList->addItems(styleNames());
    for (int size : QFontDatabase::standardSizes())
        m_sizeList->addItem(QString::number(size));

    // textEdited reports only the user's typing, not setText(), so fields filled by code do not
    // start a search in the list.
    connect(m_faceEdit, &QLineEdit::textEdited, this, &TFontDialog::faceEdited);
    // A click on the face the typing found takes it over too.
    connect(m_faceList, &QListWidget::currentItemChanged, this, &TFontDialog::faceSelected);
    // After typing, the found face is already current, so clicking it causes no
    // currentItemChanged; itemClicked covers that case.
    connect(m_faceList, &QListWidget::itemClicked, this, &TFontDialog::faceSelected);
    connect(m_styleList, &QListWidget::currentItemChanged, this, &TFontDialog::styleSelected);
    connect(m_sizeEdit, &QLineEdit::textEdited, this, &TFontDialog::sizeEdited);
    connect(m_sizeList, &QListWidget::currentItemChanged, this, &TFontDialog::sizeSelected);
    connect(m_strikeOut, &QCheckBox::toggled, this, &TFontDialog::changed);
    connect(m_underline, &QCheckBox::toggled, this, &TFontDialog::changed);
    connect(m_color, &QComboBox::currentIndexChanged, this, &TFontDialog::changed);
    new ListKeys(m_faceEdit, m_faceList);
    new ListKeys(m_styleEdit, m_styleList);
    new ListKeys(m_sizeEdit, m_sizeList);

    FontChoice start;
    start.font = font();
    // Comes last because it needs the filled lists. It also makes the first call of changed() that
    // takes effect, which sets up the sample and OK.
    setChoice(start);
}

void TFontDialog::buildLayout()
{
    m_faceEdit = new QLineEdit(this);
    m_faceEdit->setObjectName(QStringLiteral("edFaceName"));
    m_faceList = makeList("lstFaceNames", this);
    m_faceList->setMinimumWidth(190);
    m_styleEdit = new QLineEdit(this);
    m_styleEdit->setObjectName(QStringLiteral("edStyle"));
    // The style can only be chosen, with the list or the arrow keys, so its text is at all times
    // one of the list's.
    m_styleEdit->setReadOnly(true);
    m_styleEdit->setFixedWidth(150);
    m_styleList = makeList("lstStyles", this);
    m_styleList->setFixedWidth(150);
    m_sizeEdit = new QLineEdit(this);
    m_sizeEdit->setObjectName(QStringLiteral("edSize"));
    m_sizeEdit->setFixedWidth(70);
    m_sizeList = makeList("lstSizes", this);
    m_sizeList->setFixedWidth(70);

    auto *effects = new QGroupBox(QStringLiteral("Видоизменение"), this);
    effects->setObjectName(QStringLiteral("gbxEffects"));
    m_strikeOut = new QCheckBox(QStringLiteral("&Зачеркнутый"), effects);
    m_strikeOut->setObjectName(QStringLiteral("cbStrikeOut"));
    m_underline = new QCheckBox(QStringLiteral("&Подчеркнутый"), effects);
    m_underline->setObjectName(QStringLiteral("cbUnderline"));
    m_color = new TColorBox(effects);
    m_color->setObjectName(QStringLiteral("ColorBox"));
    m_color->showNames();
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(buddyLabel(QStringLiteral("&Цвет:"), m_color, effects));
    effectsLayout->addWidget(m_color);
    effectsLayout->addStretch();

    auto *sample = new QGroupBox(QStringLiteral("Образец"), this);
    sample->setObjectName(QStringLiteral("gbxSample"));
    m_sample = new QLabel(QString::fromUtf8(SampleText), sample);
    m_sample->setObjectName(QStringLiteral("lbSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    // A label normally leaves its background unpainted; the white that changed() puts into the
    // palette shows only with this on.
    m_sample->setAutoFillBackground(true);
    // The label's size hint grows with the sample font. Ignoring it keeps a size such as 1638 from
    // stretching the dialog; a large sample is clipped instead.
    m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_sample->setMinimumHeight(70);
    auto *sampleLayout = new QVBoxLayout(sample);
    sampleLayout->addWidget(m_sample);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btOK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btCancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(buddyLabel(QStringLiteral("&Шрифт:"), m_faceEdit, this), 0, 0);
    grid->addWidget(buddyLabel(QStringLiteral("&Начертание:"), m_styleEdit, this), 0, 1);
    grid->addWidget(buddyLabel(QStringLiteral("&Размер:"), m_sizeEdit, this), 0, 2);
    grid->addWidget(m_faceEdit, 1, 0);
    grid->addWidget(m_styleEdit, 1, 1);
    grid->addWidget(m_sizeEdit, 1, 2);
    grid->addWidget(m_faceList, 2, 0);
    grid->addWidget(m_styleList, 2, 1);
    grid->addWidget(m_sizeList, 2, 2);
    auto *lower = new QHBoxLayout;
    lower->addWidget(effects);
    lower->addWidget(sample, 1);
    grid->addLayout(lower, 3, 0, 1, 3);
    grid->addWidget(m_buttons, 4, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
}

void TFontDialog::setChoice(const FontChoice &choice)
{
    // The setters below fire signals that lead to changed(). The flag makes it return at once, so
    // no mixture of old and new values is shown.
    m_updating = true;
    const QString face = choice.font.family();
    m_faceEdit->setText(face);
    // Looks for the whole name first, letter case aside, and falls back to a face that merely
    // begins with it. The field keeps the given name even when neither is found.
    const QList<QListWidgetItem *> exact = m_faceList->findItems(face, Qt::MatchFixedString);
    selectQuietly(m_faceList,
                  exact.isEmpty() ? itemStartingWith(m_faceList, face) : exact.constFirst(), face);
    // Bold italic gives 2 + 1 = 3, the last row; plain italic gives 1.
    const int style = (choice.font.bold() ? 2 : 0) + (choice.font.italic() ? 1 : 0);
    m_styleList->setCurrentRow(style);
    // A row that is already current sends no signal, so the field is filled here in any case.
    m_styleEdit->setText(styleNames().at(style));
    const double size = choice.font.pointSizeF() > 0 ? choice.font.pointSizeF() : 10;
    m_sizeEdit->setText(sizeText(size));
    // setText() does not emit textEdited, so the matching list row is selected by a direct call.
    sizeEdited(m_sizeEdit->text());
    m_strikeOut->setChecked(choice.font.strikeOut());
    m_underline->setChecked(choice.font.underline());
    m_color->selectAny(choice.color);
    m_updating = false;
    changed();
}

FontChoice TFontDialog::choice() const
{
    FontChoice result;
    // A face typed in another letter case is the listed one.
    const QString face = m_faceEdit->text().trimmed();
    const QList<QListWidgetItem *> listed = m_faceList->findItems(face, Qt::MatchFixedString);
    result.font.setFamilies({listed.isEmpty() ? face : listed.constFirst()->text()});
    const double size = typedSize();
    // An unusable size becomes 10, so the sample can still be drawn while OK is disabled.
    result.font.setPointSizeF(size > 0 ? size : 10);
    // With no current row currentRow() is -1, which counts as regular.
    const int style = qMax(0, m_styleList->currentRow());
    // Undoes the sum made in setChoice(): row 3 is bold (3 >= 2) and italic (3 % 2 == 1), row 2 is
    // bold only.
    result.font.setBold(style >= 2);
    result.font.setItalic(style % 2 == 1);
    result.font.setStrikeOut(m_strikeOut->isChecked());
    result.font.setUnderline(m_underline->isChecked());
    result.color = m_color->selected();
    return result;
}

// Typing a face selects the first face the text begins; the text stays as
// typed, so a face that is not installed can be kept.
void TFontDialog::faceEdited(const QString &text)
{
    selectQuietly(m_faceList, itemStartingWith(m_faceList, text.trimmed()), text.trimmed());
    changed();
}

void TFontDialog::faceSelected()
{
    // The current item can be null when the list loses its selection; the typed text then stays.
    if (QListWidgetItem *item = m_faceList->currentItem())
        m_faceEdit->setText(item->text());
    changed();
}

void TFontDialog::styleSelected()
{
    if (QListWidgetItem *item = m_styleList->currentItem())
        m_styleEdit->setText(item->text());
    changed();
}

void TFontDialog::sizeEdited(const QString &text)
{
    // Unlike faces, sizes must match in full: typing "1" on the way to "14" does not select 10.
    const QList<QListWidgetItem *> found =
        m_sizeList->findItems(text.trimmed(), Qt::MatchFixedString);
    selectQuietly(m_sizeList, found.isEmpty() ? nullptr : found.constFirst());
    changed();
}

void TFontDialog::sizeSelected()
{
    if (QListWidgetItem *item = m_sizeList->currentItem())
        m_sizeEdit->setText(item->text());
    changed();
}

double TFontDialog::typedSize() const
{
    const QString text = m_sizeEdit->text().trimmed();
    bool ok = false;
    // The locale's notation is tried first and the C locale's second, so a Russian user may type
    // "10,5" as well as "10.5".
    double size = QLocale().toDouble(text, &ok);
    if (!ok)
        size = QLocale::c().toDouble(text, &ok);
    // Both limits are accepted: 1 and 1638 pass, while 0.5 gives 0. Text that is no number gives 0
    // too, and callers test for > 0.
    return ok && size >= MinimumSize && size <= MaximumSize ? size : 0;
}

// Brings the sample and the OK button in line with the entries.
void TFontDialog::changed()
{
    if (m_updating)
        return;
    // Any non-empty face will do, installed or not; the size must be within the limits.
    const bool valid = !m_faceEdit->text().trimmed().isEmpty() && typedSize() > 0;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(valid);
    m_sizeEdit->setToolTip(typedSize() > 0
                               ? QString()
                               : QStringLiteral("Размер — число от %1 до %2")
                                     .arg(sizeText(MinimumSize), sizeText(MaximumSize)));
    const FontChoice current = choice();
    m_sample->setFont(current.font);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, current.color);
    m_sample->setPalette(palette);
}
