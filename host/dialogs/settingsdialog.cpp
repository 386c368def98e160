/*
 * Shows the stored settings on two tabs, general choices and page margins, and writes them back on
 * OK. The constructor builds both pages, then FormCreate fills them from the settings store;
 * Cancel has nothing to undo, since writing waits for btOkClick. That method settles the default
 * folder first and stores the values only when there is a usable one. The folder tree can stand
 * for a folder that does not exist, held in m_pending, so a stored folder that has vanished can be
 * offered for creation.
 */
#include "dialogs/settingsdialog.h"

#include "app/savefoldercheck.h"
#include "libload.h"
#include "pagemargins.h"
#include "prompts.h"
#include "savefolder.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "spelling/spellservice.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace {

QString withSeparator(const QString &path)
{
    // An empty path stays empty, as adding a slash would turn it into the root folder.
    return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString programFolder()
{
    return QFile::decodeName(libload::programFolder().c_str());
}

bool isFolder(const QString &path)
{
    // QFileInfo follows links, so a link to a folder counts as one.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Creates one folder level; the reason of a failure goes to the log.
bool createFolder(const QString &path)
{
    // Fails when the parent folder is missing or the name is already taken, even by a file. The
    // process's umask takes its bits off the 0777.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    qWarning("Cannot create the folder \"%s\": %s", qUtf8Printable(QDir::toNativeSeparators(path)),
             std::strerror(errno));
    return false;
}

// Gives a page control's page the one group box that fills it.
void fillPage(QWidget *page, QGroupBox *box)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(box);
}

} // namespace

// A tree of the whole file system with folders only. The model reads folders in the background, so
// rows can appear after the call that asked for them has returned.
TFolderTree::TFolderTree(QWidget *parent) : QTreeView(parent), m_model(new QFileSystemModel(this))
{
    m_model->setOption(QFileSystemModel::DontWatchForChanges);
    // Hidden folders are left out, as QDir::Hidden is not among the flags.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QStringLiteral("/"));
    setModel(m_model);
    setRootIndex(m_model->index(QStringLiteral("/")));
    // Column 0 holds the name; the others (size, type, date) are of no use for choosing a folder.
    for (int column = 1; column < m_model->columnCount(); ++column)
        hideColumn(column);
    setHeaderHidden(true);
    setIndentation(19);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);

    // Choosing a folder ends the life of a pending path. The connection must follow setModel,
    // which gives the view a new selection model. setPath has to allow for this handler whenever
    // it changes the selection.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_pending.clear(); });
    // Folders fill in and get sorted a little later than they are asked for;
    // the chosen one stays in view meanwhile, until the user moves the view.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &TFolderTree::keepChosenInView);
    connect(m_model, &QFileSystemModel::layoutChanged, this, &TFolderTree::keepChosenInView);
}

void TFolderTree::keepChosenInView()
{
    // Goes by the current index, not the selection: for a pending path nothing is selected, but
    // the nearest existing folder is current and is kept in view.
    if (m_follow && currentIndex().isValid())
        scrollTo(currentIndex(), PositionAtCenter);
}

void TFolderTree::mousePressEvent(QMouseEvent *event)
{
    // Cleared before the base class acts, because a click can open a folder, and the loading that
    // follows would otherwise pull the view back to the chosen one.
    m_follow = false;
    QTreeView::mousePressEvent(event);
}

void TFolderTree::keyPressEvent(QKeyEvent *event)
{
    m_follow = false;
    QTreeView::keyPressEvent(event);
}

void TFolderTree::wheelEvent(QWheelEvent *event)
{
    m_follow = false;
    QTreeView::wheelEvent(event);
}

int TFolderTree::heightForRows(int rows) const
{
    // A row as the item delegate lays out a folder: its icon or its text,
    // whichever is taller, with the style's margins around it.
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.font = font();
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    // Only the height is used, so any one-line text would do.
    option.text = QStringLiteral("Каталог");
    option.decorationSize =
        iconSize().isValid() ? iconSize()
                             : QSize(style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this),
                                     style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this));
    const int row =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    // The frame is added at top and bottom: 8 rows of 20 pixels with a frame of 1 give 162.
    return rows * row + 2 * frameWidth();
}

QString TFolderTree::path() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // A selected row wins over the pending path. The result may name a folder that does not exist,
    // or be empty when nothing is selected or pending, so callers must check it.
    return rows.isEmpty() ? m_pending : m_model->filePath(rows.first());
}

void TFolderTree::setPath(const QString &path)
{
    // Empty means the home folder. cleanPath drops the trailing slash that btOkClick stores, so
    // "/home/x/" becomes "/home/x".
    const QString target = QDir::cleanPath(path.isEmpty() ? QDir::homePath() : path);
    const QModelIndex index = isFolder(target) ? m_model->index(target) : QModelIndex();
    // A path set by the program is followed again, even if the user had moved the view before.
    m_follow = true;
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index, PositionAtCenter);
        return;
    }
    // The order matters: clearing a selection runs the handler that empties m_pending, so the path
    // is set afterwards.
    clearSelection();
    m_pending = target;
    // Open the nearest folder that does exist.
    for (QString parent = target; QDir::isAbsolutePath(parent) && parent != QLatin1String("/");) {
        // Climbs one level at a time: for "/a/b/c" it tries "/a/b", then "/a". The loop ends after
        // the root, and a relative path never enters it.
        parent = QFileInfo(parent).path();
        const QModelIndex shown = isFolder(parent) ? m_model->index(parent) : QModelIndex();
        // The root is the view's own root index and has no row to show, so reaching it leaves the
        // tree as it is.
        if (shown.isValid() && shown != rootIndex()) {
            // Making the folder current also selects it, which would make path() return the parent
            // and empties m_pending. So the selection is cleared and the path set once more; the
            // folder stays current for keepChosenInView.
            setCurrentIndex(shown);
            clearSelection();
            m_pending = target;
            expand(shown);
            scrollTo(shown, PositionAtCenter);
            break;
        }
    }
}

TfmTavSettings::TfmTavSettings(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fmTavSettings"));
    setProperty("helpSection", QStringLiteral("settings"));
    setWindowTitle(QStringLiteral("Настройки"));
    setSizeGripEnabled(false);

    pgcSettingsTab = new QTabWidget(this);
    pgcSettingsTab->setObjectName(QStringLiteral("pgcSettingsTab"));
    createCommonPage();
    createMarginsPage();

    // Laid out rather than placed, so that every font fits; the window takes
    // the size its contents need (at least the designed width) and keeps it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(pgcSettingsTab);
    layout->addLayout(createButtons());
    // The 16 are the layout's left and right margins of 8, so the window comes out at least
    // DesignedWidth wide.
    pgcSettingsTab->setMinimumWidth(DesignedWidth - 16);

    // Must come last, as it writes into the widgets the pages created.
    FormCreate();
}

void TfmTavSettings::createCommonPage()
{
    // Created without a parent; addTab makes the tab widget its owner.
    tbsCommon = new QWidget;
    tbsCommon->setObjectName(QStringLiteral("tbsCommon"));
    pgcSettingsTab->addTab(tbsCommon, QStringLiteral("Общие"));

    gbxSetings = new QGroupBox(QStringLiteral("Настройки"));
    gbxSetings->setObjectName(QStringLiteral("gbxSetings"));
    fillPage(tbsCommon, gbxSetings);

    cbRecentFiles = new QCheckBox(QStringLiteral("Запоминать  последние файлы"), gbxSetings);
    cbRecentFiles->setObjectName(QStringLiteral("cbRecentFiles"));

    cbWindowSize = new QCheckBox(QStringLiteral("Запоминать размеры главного окна"), gbxSetings);
    cbWindowSize->setObjectName(QStringLiteral("cbWindowSize"));

    GroupBox1 = new QGroupBox(QStringLiteral("Каталог по умолчанию:"), gbxSetings);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));

    edDefSavePath = new TFolderTree(GroupBox1);
    edDefSavePath->setObjectName(QStringLiteral("edDefSavePath"));
    edDefSavePath->setMinimumSize(321, edDefSavePath->heightForRows(FolderRows));
    auto *folderLayout = new QVBoxLayout(GroupBox1);
    folderLayout->addWidget(edDefSavePath);

    cbSpellCheck = new QCheckBox(QStringLiteral("Проверять орфографию"), gbxSetings);
    cbSpellCheck->setObjectName(QStringLiteral("cbSpellCheck"));

    auto *layout = new QVBoxLayout(gbxSetings);
    layout->addWidget(cbRecentFiles);
    layout->addWidget(cbWindowSize);
    // The folder group alone stretches, so it takes the spare height if the other page is the
    // taller one.
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(cbSpellCheck);
}

// The fields stand in two columns, each caption, field and "мм" side by side
// in a grid, so that captions of any font fit before their fields.
void TfmTavSettings::createMarginsPage()
{
    tbsPageRect = new QWidget;
    tbsPageRect->setObjectName(QStringLiteral("tbsPageRect"));
    pgcSettingsTab->addTab(tbsPageRect, QStringLiteral("Поля"));

    gbxMargins = new QGroupBox;
    gbxMargins->setObjectName(QStringLiteral("gbxMargins"));
    fillPage(tbsPageRect, gbxMargins);

    auto *grid = new QGridLayout(gbxMargins);
    grid->setContentsMargins(10, 16, 12, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(10);
    // Each field takes three grid columns from the one given: 0 to 2 for left and right, 4 to 6
    // for top and bottom.
    edLeftMargin = addMarginField(grid, 0, 0, QStringLiteral("Левое:"), "edLeftMargin");
    edRightMargin = addMarginField(grid, 1, 0, QStringLiteral("Правое:"), "edRightMargin");
    edTopMargin = addMarginField(grid, 0, 4, QStringLiteral("Верхнее:"), "edTopMargin");
    edBottomMargin = addMarginField(grid, 1, 4, QStringLiteral("Нижнее:"), "edBottomMargin");
    // Column 3 is empty and takes the spare width, which keeps the two groups apart.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
}

// Adds caption, field and unit in neighbouring columns. The labels' object names derive from the
// field's, such as "edLeftMarginCaption", so a renamed field renames them too.
QSpinBox *TfmTavSettings::addMarginField(QGridLayout *grid, int row, int column,
                                         const QString &caption, const char *name)
{
    auto *field = new QSpinBox(gbxMargins);
    field->setObjectName(QLatin1String(name));
    // Whole millimetres; the store holds centimetres (pagemargins.h).
    field->setRange(pagemargins::MinimumMillimetres, pagemargins::MaximumMillimetres);
    field->setSingleStep(1);
    field->setValue(0);
    field->setFixedSize(57, 22);

    auto *label = new QLabel(caption, gbxMargins);
    label->setObjectName(QLatin1String(name) + QLatin1String("Caption"));
    label->setBuddy(field);
    auto *unit = new QLabel(QStringLiteral("мм"), gbxMargins);
    unit->setObjectName(QLatin1String(name) + QLatin1String("Unit"));

    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
    grid->addWidget(unit, row, column + 2);
    return field;
}

// OK at the left, Отмена at the right, as designed.
QHBoxLayout *TfmTavSettings::createButtons()
{
    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setMinimumSize(75, 25);
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, [this] {
        // The dialog closes only when everything was stored; otherwise it stays open with the
        // user's entries.
        if (btOkClick())
            accept();
    });

    btCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setMinimumSize(75, 25);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btOk);
    buttons->addStretch(1);
    buttons->addWidget(btCancel);
    return buttons;
}

void TfmTavSettings::setActivePage(Page page)
{
    const bool margins = page == Page::Margins;
    // The page is switched first, so that the field given the focus is on the page in view.
    pgcSettingsTab->setCurrentWidget(margins ? tbsPageRect : tbsCommon);
    if (margins)
        edLeftMargin->setFocus();
    else
        cbRecentFiles->setFocus();
}

TfmTavSettings::Page TfmTavSettings::activePage() const
{
    return pgcSettingsTab->currentWidget() == tbsPageRect ? Page::Margins : Page::Common;
}

void TfmTavSettings::FormCreate()
{
    using namespace SettingsStore;
    cbRecentFiles->setChecked(GetBoolValue(settingskeys::SaveRecentFiles));
    cbWindowSize->setChecked(GetBoolValue(settingskeys::SaveFormPosition));
    // Without dictionaries the box is shown unchecked and disabled, whatever the stored choice is.
    // btOkClick skips a disabled box, so that choice is not overwritten with "off".
    const bool dictionaries = SpellService::dictionariesInstalled();
    cbSpellCheck->setChecked(dictionaries && SpellService::instance()->isEnabled());
    cbSpellCheck->setEnabled(dictionaries);
    cbSpellCheck->setToolTip(dictionaries ? QString() : SpellService::missingDictionariesHint());

    // The folder the user chose, even when this run writes elsewhere.
    const QString folder = storedStringValue(settingskeys::DefSavePath);
    // With no folder stored the tree starts at the program's own folder; passing the empty string
    // on would select the home folder instead.
    edDefSavePath->setPath(folder.isEmpty() ? programFolder() : folder);

    edLeftMargin->setValue(pagemargins::millimetresOf(GetFloatValue(settingskeys::LeftMargin)));
    edRightMargin->setValue(pagemargins::millimetresOf(GetFloatValue(settingskeys::RightMargin)));
    edTopMargin->setValue(pagemargins::millimetresOf(GetFloatValue(settingskeys::TopMargin)));
    edBottomMargin->setValue(pagemargins::millimetresOf(GetFloatValue(settingskeys::BottomMargin)));
    // A field shows a stored value held within its range and rounded; that
    // value goes back only when the user changes the field.
    m_shownMargins = {edLeftMargin->value(), edRightMargin->value(), edTopMargin->value(),
                      edBottomMargin->value()};
}

bool TfmTavSettings::storeMargins() const
{
    // The order must match m_shownMargins (left, right, top, bottom), since the two are compared
    // by index.
    const std::pair<const char *, const QSpinBox *> fields[] = {{settingskeys::LeftMargin, edLeftMargin},
                                                                {settingskeys::RightMargin, edRightMargin},
                                                                {settingskeys::TopMargin, edTopMargin},
                                                                {settingskeys::BottomMargin, edBottomMargin}};
    bool stored = true;
    for (size_t i = 0; i < std::size(fields); ++i) {
        const auto &[key, field] = fields[i];
        // A field changed and then set back counts as unchanged, so the stored value keeps any
        // fraction of a millimetre the field could not show.
        if (field->value() != m_shownMargins[i])
            stored &= SettingsStore::SetFloatValue(key, pagemargins::storedOf(field->value()));
    }
    return stored;
}

// The folder to store: the one chosen in the tree, created on the user's word
// when it does not exist; after a No the tree's starting folder. Nothing when
// the creation failed (the tree is then reset) or the folder is one the user
// may not write into: the dialog then stays open.
std::optional<QString> TfmTavSettings::chosenFolder()
{
    // This may be a pending path, one the store named but the disk no longer has; the question
    // below is for that case.
    const QString path = edDefSavePath->path();
    if (isFolder(path)) {
        if (cfgvault::folderWritable(QFile::encodeName(path).toStdString()))
            return path;
        // Safety copies and reports would fail there unseen.
        prompts::error(this, savefoldercheck::notWritableText(path) +
                                 QStringLiteral(" Выберите другой каталог."));
        return std::nullopt;
    }
    const auto answer = prompts::question(this, QStringLiteral("Вопрос"),
                                          QStringLiteral("Каталог ") + path +
                                              QStringLiteral(" не существует. Создать?"),
                                          QMessageBox::Yes | QMessageBox::No);
    // An empty path cannot be created, so even a Yes then goes on to the reset below.
    if (answer == QMessageBox::Yes && !path.isEmpty()) {
        if (createFolder(path))
            return path;
        // An empty path selects the home folder, so the tree already shows it when the user comes
        // back from the message.
        edDefSavePath->setPath(QString());
        prompts::error(this,
                       QStringLiteral("Не удалось создать каталог ") + path + QLatin1Char('.'));
        return std::nullopt;
    }
    // After a No the home folder is taken and stored without a further question, not the program
    // folder FormCreate may have started from.
    edDefSavePath->setPath(QString());
    return edDefSavePath->path();
}

bool TfmTavSettings::btOkClick()
{
    // Settled before anything is stored, so that a refused folder leaves all settings untouched.
    const std::optional<QString> folder = chosenFolder();
    if (!folder)
        return false;

    using namespace SettingsStore;
    bool stored = SetBoolValue(settingskeys::SaveRecentFiles, cbRecentFiles->isChecked());
    // The &= does not short-circuit: after one failure the remaining values are still written, and
    // the user gets a single message for all of them.
    stored &= SetBoolValue(settingskeys::SaveFormPosition, cbWindowSize->isChecked());
    // Stored with a trailing slash.
    stored &= SetStringValue(settingskeys::DefSavePath, withSeparator(*folder));
    stored &= storeMargins();
    if (cbSpellCheck->isEnabled())
        stored &= SpellService::instance()->setEnabled(cbSpellCheck->isChecked());
    if (!stored) {
        qWarning("The settings store could not write the settings file");
        prompts::error(this, QStringLiteral("Не удалось сохранить настройки."));
    }
    return stored;
}
