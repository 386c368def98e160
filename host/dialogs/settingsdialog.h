// The settings dialog "Настройки": the remembering switches and the default
// folder on the page "Общие", the page margins on the page "Поля". Reads the
// store when created, writes it on OK, writes nothing on Cancel.
#pragma once

#include <QDialog>
#include <QTreeView>

#include <array>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QFileSystemModel;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTabWidget;

// The folder tree (designed as a shell folder tree): every folder of the file
// system below "/", the root itself hidden, with the platform's folder icons
// and no automatic refresh.
class TFolderTree : public QTreeView
{
    Q_OBJECT

public:
    explicit TFolderTree(QWidget *parent = nullptr);

    // The chosen folder, without a trailing '/' ("/" stays "/"); the empty
    // path when no folder is chosen.
    QString path() const;

    // Selects and shows the folder. The empty path selects the tree's starting
    // folder, the user's home. A path that names no folder cannot be shown:
    // the tree then opens its nearest existing parent, selects nothing and
    // keeps the path as the chosen one until the user picks a folder.
    void setPath(const QString &path);

    // The height that shows `rows` folders without scrolling.
    int heightForRows(int rows) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void keepChosenInView();

    QFileSystemModel *m_model;
    QString m_pending;    // a chosen path the tree cannot show
    bool m_follow = true; // keep the chosen folder in view while folders load
};

class TfmTavSettings : public QDialog
{
    Q_OBJECT

public:
    enum class Page
    {
        Common,
        Margins
    };

    explicit TfmTavSettings(QWidget *parent = nullptr);

    static constexpr int DesignedWidth = 360;
    static constexpr int FolderRows = 10; // folders the tree shows at least

    // The page shown first; the caller sets it after creation, before exec().
    void setActivePage(Page page);
    Page activePage() const;

private:
    void createCommonPage();
    void createMarginsPage();
    // Writes the margins whose fields the user changed; false when the store
    // refused one.
    bool storeMargins() const;
    QSpinBox *addMarginField(class QGridLayout *grid, int row, int column, const QString &caption,
                             const char *name);
    QHBoxLayout *createButtons();

    void FormCreate();
    bool btOkClick();
    std::optional<QString> chosenFolder();

    QTabWidget *pgcSettingsTab;
    QWidget *tbsCommon;
    QWidget *tbsPageRect;
    QGroupBox *gbxSetings;
    QCheckBox *cbRecentFiles;
    QCheckBox *cbWindowSize;
    QGroupBox *GroupBox1;
    TFolderTree *edDefSavePath;
    QCheckBox *cbSpellCheck;
    QGroupBox *gbxMargins;
    QSpinBox *edLeftMargin;
    QSpinBox *edRightMargin;
    QSpinBox *edTopMargin;
    QSpinBox *edBottomMargin;
    std::array<int, 4> m_shownMargins{}; // left, right, top, bottom as the dialog opened
    QPushButton *btOk;
    QPushButton *btCancel;
};
