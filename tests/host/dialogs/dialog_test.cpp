// The settings dialog, headless, over the real settings store in a settings
// folder of its own for every test. Questions are answered through the
// message-box seam.
#include "prompts.h"
#include "app/savefoldercheck.h"
#include "dialogs/settingsdialog.h"
#include "pagemargins.h"
#include "qtestmain.h"
#include "scopedenv.h"
#include "settingsstore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace SettingsStore;

namespace {

// layoutIsAsDesigned() pairs these by index with its captions, and adds "Caption" and "Unit" to
// each to find the labels beside the field. A change of order here needs the same change there.
const char *const kMarginFields[] = {"edLeftMargin", "edRightMargin", "edTopMargin",
                                     "edBottomMargin"};
// The store's names for the same four margins. The loops that use them give all four one value, so
// no test relies on a key and a field having the same index.
const char *const kMarginKeys[] = {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"};

// Finds the control by its object name at any depth below the widget. A missing one ends the whole
// run through qFatal(), so callers can use the result without a check for null. The type must fit
// as well: a control of another class counts as missing.
template <typename T> T *control(QWidget &dlg, const char *name)
{
    T *w = dlg.findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("The settings dialog has no %s", name);
    return w;
}

// The folder the tree is expected to show when the store names none. It comes without a separator
// at the end, just as the tree's path() does.
QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

// A file that cannot be opened gives the same empty result as an empty one. A test that compares
// before and after should therefore make sure that there was something before.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test starts with an empty home, no settings file and a handler that records every message
// and answers it. What a dialog stored is read through the store's functions or by opening a
// second dialog, since a new dialog loads its values afresh.
class SettingsDialogTest : public QObject
{
    Q_OBJECT

private:
    QString home() const { return m_dir->filePath(QStringLiteral("home")); }
    // The store's file below XDG_CONFIG_HOME. init() does not create it, so its presence tells
    // whether anything was written.
    QString iniPath() const
    {
        return m_dir->filePath(QStringLiteral("config/tarnavel/tarnavel.ini"));
    }
    TFolderTree *tree(QWidget &dlg) { return control<TFolderTree>(dlg, "edDefSavePath"); }
    // What the program's readers get in this run. After savefoldercheck::check() this can differ
    // from the value kept in the file, which storedStringValue() returns.
    QString storedFolder() { return GetStringValue(QStringLiteral("DefSavePath")); }

    // Replaced only by the next init(), when cleanup() has already put the environment back, so
    // the variables do not point into a deleted folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Questions and errors alike, in the order they came.
    QList<prompts::Message> m_asked;
    // The answer to questions that offer Yes. It is read when the question comes, so a test may
    // set it at any time before it presses OK.
    QMessageBox::StandardButton m_answer = QMessageBox::No;
    prompts::Handler m_previousPrompts;
    std::unique_ptr<ScopedEnv> m_config, m_home;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(home()));
        m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")));
        m_home = std::make_unique<ScopedEnv>("HOME", home());
        // Comes after both variables are set, so what the store looks up from here on lies in this
        // test's folder.
        setLibraryName(QStringLiteral("cfgvault"));
        m_asked.clear();
        m_answer = QMessageBox::No;
        m_previousPrompts = prompts::setHandler([this](const prompts::Message &m) {
            m_asked << m;
            // A message without a Yes button is a plain notice, and for that the only fitting
            // answer is Ok.
            return m.buttons.testFlag(QMessageBox::Yes) ? m_answer : QMessageBox::Ok;
        });
    }

    void cleanup()
    {
        // The handler holds this object's address and must not stay installed after the tests.
        prompts::setHandler(m_previousPrompts);
        // One test names another library. cleanup() also runs after a failed check, so the name is
        // put back here and not at the end of that test.
        setLibraryName(QStringLiteral("cfgvault"));
        m_home.reset();
        m_config.reset();
    }

    // Laid out for the fonts at hand: at least the designed width, fixed in
    // size, every control inside its group box's frame, ten folders in view.
    void layoutIsAsDesigned()
    {
        TfmTavSettings dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Настройки"));
        QVERIFY(dlg.width() >= 360);
        // Equal limits are what makes the window fixed: the user cannot drag it larger or smaller.
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        QCOMPARE(dlg.size(), dlg.minimumSize());
        QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                       Qt::WindowContextHelpButtonHint)));

        auto *tabs = control<QTabWidget>(dlg, "pgcSettingsTab");
        QVERIFY(dlg.rect().contains(tabs->geometry()));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Общие"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Поля"));
        QCOMPARE(tabs->widget(0), control<QWidget>(dlg, "tbsCommon"));
        QCOMPARE(tabs->widget(1), control<QWidget>(dlg, "tbsPageRect"));

        auto *settings = control<QGroupBox>(dlg, "gbxSetings");
        QCOMPARE(settings->title(), QStringLiteral("Настройки"));
        QCOMPARE(control<QGroupBox>(dlg, "gbxMargins")->title(), QString());
        auto *folderBox = control<QGroupBox>(dlg, "GroupBox1");
        QCOMPARE(folderBox->title(), QStringLiteral("Каталог по умолчанию:"));

        auto *recent = control<QCheckBox>(dlg, "cbRecentFiles");
        QCOMPARE(recent->text(), QStringLiteral("Запоминать  последние файлы"));
        auto *window = control<QCheckBox>(dlg, "cbWindowSize");
        QCOMPARE(window->text(), QStringLiteral("Запоминать размеры главного окна"));
        auto *spelling = control<QCheckBox>(dlg, "cbSpellCheck");
        QCOMPARE(spelling->text(), QStringLiteral("Проверять орфографию"));
        // Top to bottom, none on the frame or another, each wide enough.
        const QList<QWidget *> column = {recent, window, folderBox, spelling};
        for (int i = 0; i < column.size(); ++i) {
            QWidget *part = column[i];
            // geometry() is given in the parent's coordinates. The comparison with the frame below
            // therefore makes sense only for a direct child of the group box.
            QCOMPARE(part->parentWidget(), settings);
            QVERIFY2(settings->contentsRect().contains(part->geometry()), qPrintable(part->objectName()));
            QVERIFY2(part->width() >= part->sizeHint().width(), qPrintable(part->objectName()));
            QVERIFY2(part->height() >= part->sizeHint().height(), qPrintable(part->objectName()));
            // Strictly less: the last pixel row of one control must lie above the first row of the
            // next.
            if (i > 0)
                QVERIFY2(column[i - 1]->geometry().bottom() < part->geometry().top(),
                         qPrintable(part->objectName()));
        }

        TFolderTree *folders = tree(dlg);
        QCOMPARE(folders->parentWidget(), folderBox);
        QVERIFY(folderBox->contentsRect().contains(folders->geometry()));
        QCOMPARE(folders->indentation(), 19);
        QVERIFY(folders->isHeaderHidden());
        // The folders arrive in the background, and a view without rows has no row height to give,
        // so the measurement below waits for the first one.
        QTRY_VERIFY(folders->model()->rowCount(folders->rootIndex()) > 0);
        const int row = folders->sizeHintForRow(0);
        QVERIFY(row > 0);
        // Rows of 18 px, for example, need a viewport at least 180 px high. The viewport is
        // measured and not the tree, whose frame takes room of its own.
        QVERIFY2(folders->viewport()->height() >= 10 * row,
                 qPrintable(QStringLiteral("%1 px for rows of %2 px").arg(folders->viewport()->height()).arg(row)));

        const char *captions[] = {"Левое:", "Правое:", "Верхнее:", "Нижнее:"};
        for (int i = 0; i < 4; ++i) {
            auto *field = control<QSpinBox>(dlg, kMarginFields[i]);
            QCOMPARE(field->singleStep(), 1); // millimetres
            QCOMPARE(field->minimum(), 0);
            QCOMPARE(field->maximum(), 100);
            QCOMPARE(field->size(), QSize(57, 22));
            // A QByteArray, so that the additions below build names such as "edLeftMarginCaption"
            // and "edLeftMarginUnit".
            const QByteArray name = kMarginFields[i];
            QCOMPARE(control<QLabel>(dlg, name + "Caption")->text(),
                     QString::fromUtf8(captions[i]));
            QCOMPARE(control<QLabel>(dlg, name + "Unit")->text(), QStringLiteral("мм"));
        }

        // OK at the left, Отмена at the right, under the pages.
        auto *ok = control<QPushButton>(dlg, "btOk");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        auto *cancel = control<QPushButton>(dlg, "btCancel");
        QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
        for (QPushButton *button : {ok, cancel}) {
            QVERIFY(button->width() >= 75 && button->height() >= 25);
            QVERIFY(button->geometry().top() > tabs->geometry().bottom());
            QVERIFY(dlg.rect().contains(button->geometry()));
        }
        // The outer edges of the two buttons line up with those of the tabs: left with left here,
        // right with right below.
        QCOMPARE(ok->x(), tabs->x());
        QCOMPARE(cancel->geometry().right(), tabs->geometry().right());
        QCOMPARE(ok->y(), cancel->y());
    }

    // Nothing on the margins page overlaps, whatever the font.
    void marginsPageFitsItsCaptions()
    {
        TfmTavSettings dlg;
        // Chosen before the dialog is shown, because a page that has never been visible need not
        // have its final layout yet.
        dlg.setActivePage(TfmTavSettings::Page::Margins);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *box = control<QGroupBox>(dlg, "gbxMargins");
        // Direct children only. A spin box has an edit field inside it, which would otherwise be
        // counted and reported as overlapping its own parent.
        const QList<QWidget *> parts =
            box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        // Four margins with a caption, a field and a unit each. A control added to the box changes
        // this number.
        QCOMPARE(parts.size(), 12);
        for (QWidget *a : parts) {
            QVERIFY2(box->rect().contains(a->geometry()), qPrintable(a->objectName()));
            if (auto *label = qobject_cast<QLabel *>(a))
                QVERIFY(label->width() >= label->sizeHint().width());
            for (QWidget *b : parts)
                if (a != b)
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + QLatin1Char(' ') + b->objectName()));
        }
    }

    void opensOnTheChosenPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("shown");
        // -1 stands for not calling setActivePage() at all, to test the page a dialog opens on by
        // itself.
        QTest::newRow("by default") << -1 << QStringLiteral("tbsCommon");
        QTest::newRow("Настройки")
            << int(TfmTavSettings::Page::Common) << QStringLiteral("tbsCommon");
        QTest::newRow("Параметры страницы")
            << int(TfmTavSettings::Page::Margins) << QStringLiteral("tbsPageRect");
    }
    void opensOnTheChosenPage()
    {
        QFETCH(int, page);
        QFETCH(QString, shown);
        TfmTavSettings dlg;
        if (page >= 0)
            dlg.setActivePage(TfmTavSettings::Page(page));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(control<QTabWidget>(dlg, "pgcSettingsTab")->currentWidget()->objectName(), shown);
        // The default row expects Common as well, so only the margins page needs telling apart.
        QCOMPARE(dlg.activePage(), page == int(TfmTavSettings::Page::Margins)
                                       ? TfmTavSettings::Page::Margins
                                       : TfmTavSettings::Page::Common);
    }

    // The store exists here but nothing has been written to it, so its built-in values show. With
    // no store at all the margins are 0 instead, as missingStoreShowsNothingAndStoresNothing()
    // checks.
    void newStoreShowsItsInitialValues()
    {
        TfmTavSettings dlg;
        QVERIFY(!control<QCheckBox>(dlg, "cbRecentFiles")->isChecked());
        QVERIFY(!control<QCheckBox>(dlg, "cbWindowSize")->isChecked());
        for (const char *name : kMarginFields)
            QCOMPARE(control<QSpinBox>(dlg, name)->value(), 20); // 2 cm
        QCOMPARE(tree(dlg)->path(), programFolder());
    }

    // The store holds centimetres; the fields show whole millimetres.
    void marginShowsStoredValueInMillimetres_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("2.0") << 2.0 << 20;
        QTest::newRow("1.5") << 1.5 << 15;
        // 2.55 cm are 25.5 mm, and the half goes up to 26. In the next row 2.86 mm become 3.
        QTest::newRow("2.55 rounds") << 2.55 << 26;
        QTest::newRow("0.286 rounds") << 0.286 << 3;
        // -2.5 mm lie below the field's range and are held at its lower end.
        QTest::newRow("negative") << -0.25 << 0;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("10 cm") << 10.0 << 100;
        // Far beyond what an int can hold, so the value has to be limited while it is still a
        // double; converting it first would be undefined.
        QTest::newRow("huge") << 1e300 << 100;
        // Not a number fails every comparison with a limit, so it tests a path of its own. The
        // field is expected to show 0.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void marginShowsStoredValueInMillimetres()
    {
        QFETCH(double, stored);
        QFETCH(int, shown);
        for (const char *key : kMarginKeys)
            QVERIFY(SetFloatValue(QLatin1String(key), stored));
        TfmTavSettings dlg;
        for (const char *name : kMarginFields)
            QCOMPARE(control<QSpinBox>(dlg, name)->value(), shown);
    }

    void marginStoresFieldInCentimetres_data()
    {
        QTest::addColumn<int>("entered");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("kept"); // what the field takes
        QTest::newRow("15") << 15 << 1.5 << 15;
        QTest::newRow("20") << 20 << 2.0 << 20;
        QTest::newRow("25") << 25 << 2.5 << 25;
        QTest::newRow("0") << 0 << 0.0 << 0;
        QTest::newRow("100") << 100 << 10.0 << 100;
        // The spin box itself limits what it is given: 12345 becomes 100, which is stored as 10.0.
        // The next row does the same at the lower end.
        QTest::newRow("beyond 100") << 12345 << 10.0 << 100;
        QTest::newRow("below 0") << -30 << 0.0 << 0;
    }
    void marginStoresFieldInCentimetres()
    {
        QFETCH(int, entered);
        QFETCH(double, stored);
        QFETCH(int, kept);
        {
            TfmTavSettings dlg;
            for (const char *name : kMarginFields)
                control<QSpinBox>(dlg, name)->setValue(entered);
            // Made before the click, since a spy records only what is emitted after it was
            // connected.
            QSignalSpy accepted(&dlg, &QDialog::accepted);
            // click() works on a dialog that was never shown, so the tests that need no focus or
            // geometry skip show().
            control<QPushButton>(dlg, "btOk")->click();
            QCOMPARE(accepted.count(), 1);
        }
        for (const char *key : kMarginKeys)
            QCOMPARE(GetFloatValue(QLatin1String(key)), stored); // exactly, not nearly
        // A new dialog, so the number comes from the store and not from a field still holding what
        // was entered.
        TfmTavSettings again;
        for (const char *name : kMarginFields)
            QCOMPARE(control<QSpinBox>(again, name)->value(), kept);
    }

    void switchesAreStored()
    {
        {
            TfmTavSettings dlg;
            control<QCheckBox>(dlg, "cbRecentFiles")->setChecked(true);
            control<QCheckBox>(dlg, "cbWindowSize")->setChecked(true);
            control<QPushButton>(dlg, "btOk")->click();
        }
        QVERIFY(GetBoolValue(QStringLiteral("SaveRecentFiles")));
        QVERIFY(GetBoolValue(QStringLiteral("SaveFormPosition")));
        {
            // Changes one switch only. The other must keep its stored value when OK writes the
            // settings again.
            TfmTavSettings dlg;
            QVERIFY(control<QCheckBox>(dlg, "cbRecentFiles")->isChecked());
            QVERIFY(control<QCheckBox>(dlg, "cbWindowSize")->isChecked());
            control<QCheckBox>(dlg, "cbWindowSize")->setChecked(false);
            control<QPushButton>(dlg, "btOk")->click();
        }
        QVERIFY(GetBoolValue(QStringLiteral("SaveRecentFiles")));
        QVERIFY(!GetBoolValue(QStringLiteral("SaveFormPosition")));
        // The folder the dialog starts with exists, so OK has nothing to ask.
        QVERIFY(m_asked.isEmpty());
    }

    void chosenFolderIsStoredWithSeparator()
    {
        const QString reports = home() + QStringLiteral("/Отчёты");
        QVERIFY(QDir().mkpath(reports));
        {
            TfmTavSettings dlg;
            tree(dlg)->setPath(reports);
            QCOMPARE(tree(dlg)->path(), reports);
            control<QPushButton>(dlg, "btOk")->click();
        }
        // The tree gives the path without a separator at the end, and the store keeps it with one.
        // The dialog opened below shows that it is taken off again when the value is loaded.
        QCOMPARE(storedFolder(), reports + QLatin1Char('/'));
        QVERIFY(m_asked.isEmpty());
        TfmTavSettings again;
        QCOMPARE(tree(again)->path(), reports);
    }

    // Folders are read in the background; the chosen one stays in view.
    void chosenFolderIsShown()
    {
        // Many folders before the chosen one on every level of its path.
        QString chosen = home();
        // Builds home/zz/zz/zz with folders a00 to a29 beside each zz. They sort before it, so
        // each batch that arrives late pushes the chosen folder further down the view.
        for (int level = 0; level < 3; ++level) {
            for (int i = 0; i < 30; ++i)
                QVERIFY(
                    QDir().mkpath(chosen + QStringLiteral("/a%1").arg(i, 2, 10, QLatin1Char('0'))));
            chosen += QStringLiteral("/zz");
        }
        QVERIFY(QDir().mkpath(chosen));
        QVERIFY(SetStringValue(QStringLiteral("DefSavePath"), chosen + QLatin1Char('/')));

        TfmTavSettings dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        TFolderTree *folders = tree(dlg);
        QCOMPARE(folders->path(), chosen);
        // Walks up from the chosen folder and waits until both zz folders above it are fully read:
        // 30 folders and the next zz make 31 rows. Only then can no late row move the chosen one.
        for (QModelIndex folder = folders->currentIndex().parent();
             folder.isValid() && folder != folders->rootIndex(); folder = folder.parent())
            if (folders->model()->data(folder).toString() == QLatin1String("zz"))
                QTRY_COMPARE(folders->model()->rowCount(folder), 31);
        // Retried, because the view may scroll a little later than the rows arrive.
        QTRY_VERIFY(
            folders->viewport()->rect().contains(folders->visualRect(folders->currentIndex())));
    }

    void missingFolderQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(QMessageBox::Yes);
        QTest::newRow("No") << int(QMessageBox::No);
    }
    void missingFolderQuestion()
    {
        QFETCH(int, answer);
        m_answer = QMessageBox::StandardButton(answer);
        const QString missing = home() + QStringLiteral("/Новая папка");
        TfmTavSettings dlg;
        tree(dlg)->setPath(missing);
        // The tree reports the path it was given although no such folder exists; that is how OK
        // comes to ask about it.
        QCOMPARE(tree(dlg)->path(), missing);
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        control<QPushButton>(dlg, "btOk")->click();

        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked[0].caption, QStringLiteral("Вопрос"));
        QCOMPARE(m_asked[0].text,
                 QStringLiteral("Каталог ") + missing + QStringLiteral(" не существует. Создать?"));
        QCOMPARE(m_asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // The dialog closes with either answer. They differ only in which folder is stored.
        QCOMPARE(accepted.count(), 1);
        if (m_answer == QMessageBox::Yes) {
            QVERIFY(QFileInfo(missing).isDir());
            QCOMPARE(storedFolder(), missing + QLatin1Char('/'));
        } else {
            QVERIFY(!QFileInfo::exists(missing));
            QCOMPARE(storedFolder(), home() + QLatin1Char('/')); // the tree's starting folder
        }
    }

    void failedCreationKeepsTheDialogOpen()
    {
        m_answer = QMessageBox::Yes;
        // Its parent, home/no, is missing too. Creation is expected to fail on that and not to
        // make the parents on the way, while the folder in missingFolderQuestion() has a parent
        // that exists.
        const QString unreachable = home() + QStringLiteral("/no/such");
        const QString before = storedFolder();
        TfmTavSettings dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        tree(dlg)->setPath(unreachable);
        QSignalSpy finished(&dlg, &QDialog::finished);
        // Must stand before the click that causes the warning. The test also fails when the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Cannot create the folder")));
        control<QPushButton>(dlg, "btOk")->click();

        // The question comes first, and after the Yes the error about the failed creation.
        QCOMPARE(m_asked.size(), 2);
        QCOMPARE(m_asked[1].caption, QStringLiteral("Ошибка"));
        QVERIFY(m_asked[1].text.contains(unreachable));
        QCOMPARE(finished.count(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(storedFolder(), before);
        // The tree has let go of the unreachable path and stands on the nearest folder that
        // exists.
        QCOMPARE(tree(dlg)->path(), home());

        // The second OK takes that folder, which exists, so the dialog closes now and the home
        // folder is stored.
        control<QPushButton>(dlg, "btOk")->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(storedFolder(), home() + QLatin1Char('/'));
    }

    void noFolderChosenAsksWithTheEmptyPath()
    {
        m_answer = QMessageBox::Yes;
        TfmTavSettings dlg;
        tree(dlg)->clearSelection();
        QCOMPARE(tree(dlg)->path(), QString());
        control<QPushButton>(dlg, "btOk")->click();
        QCOMPARE(m_asked.size(), 1);
        // The two blanks are those on either side of the path, which is empty here.
        QCOMPARE(m_asked[0].text, QStringLiteral("Каталог  не существует. Создать?"));
        // Even with the answer Yes there is no folder to create from an empty path, so the home
        // folder is stored and no error follows.
        QCOMPARE(storedFolder(), home() + QLatin1Char('/'));
    }

    void vanishedStoredFolderIsOfferedForCreation()
    {
        const QString gone = home() + QStringLiteral("/USB/reports");
        QVERIFY(SetStringValue(QStringLiteral("DefSavePath"), gone + QLatin1Char('/')));
        m_answer = QMessageBox::No;
        {
            TfmTavSettings dlg;
            // The stored path is shown as it is, without its separator, though nothing exists
            // there any more.
            QCOMPARE(tree(dlg)->path(), gone);
            QVERIFY(tree(dlg)->currentIndex().isValid()); // its nearest parent is open
            control<QPushButton>(dlg, "btOk")->click();
        }
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked[0].text.contains(gone));
        // After a No the vanished folder is not stored again; the home folder takes its place.
        QCOMPARE(storedFolder(), home() + QLatin1Char('/'));

        // Picking a folder drops the vanished one.
        QVERIFY(SetStringValue(QStringLiteral("DefSavePath"), gone + QLatin1Char('/')));
        TfmTavSettings dlg;
        TFolderTree *folders = tree(dlg);
        // Choosing the item that is already current is enough. The path then comes from the item
        // and no longer from the stored value.
        folders->setCurrentIndex(folders->currentIndex());
        QCOMPARE(folders->path(), home());
    }

    void cancelStoresNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Отмена") << QStringLiteral("button");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("system menu") << QStringLiteral("close");
    }
    void cancelStoresNothing()
    {
        QFETCH(QString, how);
        // Writes the settings file, so there are bytes to compare. The check that they are not
        // empty keeps a missing file from passing as an unchanged one.
        QVERIFY(SetFloatValue(QStringLiteral("LeftMargin"), 1.55));
        const QByteArray before = fileBytes(iniPath());
        QVERIFY(!before.isEmpty());

        TfmTavSettings dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        control<QCheckBox>(dlg, "cbRecentFiles")->setChecked(true);
        control<QCheckBox>(dlg, "cbWindowSize")->setChecked(true);
        // OK would ask about this folder. That no question comes shows that leaving by any of the
        // three ways skips the checks as well as the storing.
        tree(dlg)->setPath(home() + QStringLiteral("/missing"));
        for (const char *name : kMarginFields)
            control<QSpinBox>(dlg, name)->setValue(999);
        QSignalSpy rejected(&dlg, &QDialog::rejected);
        if (how == QLatin1String("button"))
            control<QPushButton>(dlg, "btCancel")->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(control<QCheckBox>(dlg, "cbRecentFiles"), Qt::Key_Escape);
        else
            dlg.close();

        QCOMPARE(rejected.count(), 1);
        QVERIFY(m_asked.isEmpty());
        // Compares the bytes and not the values, so even a rewrite that changed only the order or
        // the layout of the file would show.
        QCOMPARE(fileBytes(iniPath()), before);
        QVERIFY(!QFileInfo::exists(home() + QStringLiteral("/missing")));
    }

    // A stored margin beyond the field's range (or between its steps) shows
    // held within it; OK writes it back only when the user changed the field.
    void untouchedMarginsStayAsStored()
    {
        // 15.0 cm would be 150 mm and shows as 100, 1.55 cm as 16 and -3.0 cm as 0. Writing the
        // fields back would turn them into 10.0, 1.6 and 0.0.
        QVERIFY(SetFloatValue(QStringLiteral("LeftMargin"), 15.0));
        QVERIFY(SetFloatValue(QStringLiteral("TopMargin"), 1.55));
        QVERIFY(SetFloatValue(QStringLiteral("RightMargin"), 2.0));
        QVERIFY(SetFloatValue(QStringLiteral("BottomMargin"), -3.0));
        TfmTavSettings dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(control<QSpinBox>(dlg, "edLeftMargin")->value(), pagemargins::MaximumMillimetres);
        // The only field the user changes, and so the only margin that may have a new value after
        // OK.
        control<QSpinBox>(dlg, "edRightMargin")->setValue(30);
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        control<QPushButton>(dlg, "btOk")->click();
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(GetFloatValue(QStringLiteral("LeftMargin")), 15.0);
        QCOMPARE(GetFloatValue(QStringLiteral("TopMargin")), 1.55);
        QCOMPARE(GetFloatValue(QStringLiteral("BottomMargin")), -3.0);
        QCOMPARE(GetFloatValue(QStringLiteral("RightMargin")), pagemargins::storedOf(30));
    }

    void enterPressesOk()
    {
        TfmTavSettings dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *recent = control<QCheckBox>(dlg, "cbRecentFiles");
        recent->setChecked(true);
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        // A check box reacts to Space but not to Enter, so the key goes on to the dialog, which
        // presses its default button.
        QTest::keyClick(recent, Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);
        QVERIFY(GetBoolValue(QStringLiteral("SaveRecentFiles")));
    }

    void missingStoreShowsNothingAndStoresNothing()
    {
        // No library has this name, so reading gives false, 0 and an empty text in place of the
        // initial values.
        setLibraryName(QStringLiteral("cfgvault-missing"));
        TfmTavSettings dlg;
        QVERIFY(!control<QCheckBox>(dlg, "cbRecentFiles")->isChecked());
        QVERIFY(!control<QCheckBox>(dlg, "cbWindowSize")->isChecked());
        for (const char *name : kMarginFields)
            QCOMPARE(control<QSpinBox>(dlg, name)->value(), 0);
        QCOMPARE(tree(dlg)->path(), programFolder());
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        control<QPushButton>(dlg, "btOk")->click();
        // With nothing to write to, OK still closes the dialog and reports no failure. This
        // differs from a store that exists but cannot write, which keeps it open.
        QCOMPARE(accepted.count(), 1);
        QVERIFY(!QFileInfo::exists(iniPath()));
    }

    void storeThatCannotWriteKeepsTheDialogOpen()
    {
        QVERIFY(SetIntValue(QStringLiteral("fmWidth"), 1));         // the store exists
        // A folder occupies the name of the file the store writes first, so that file cannot be
        // opened. This also works for a test run as root, whom read-only permissions would not
        // stop.
        QVERIFY(QDir().mkpath(iniPath() + QStringLiteral(".new"))); // but cannot write
        TfmTavSettings dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSignalSpy finished(&dlg, &QDialog::finished);
        QTest::ignoreMessage(QtWarningMsg, "The settings store could not write the settings file");
        control<QPushButton>(dlg, "btOk")->click();
        QCOMPARE(finished.count(), 0);
        // One message only, the error: the folder itself was in order and needed no question.
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(m_asked[0].text, QStringLiteral("Не удалось сохранить настройки."));
    }

    // A stored folder the program cannot write into is told at start-up, in
    // the dialog's words; this run writes into the documents folder, the store
    // keeps the value and the dialog shows it, until another folder is chosen.
    void unusableStoredFolderIsReported_data()
    {
        QTest::addColumn<QString>("stored"); // "~" is the test's home
        QTest::addColumn<QString>("problem");
        // The tables are filled before init() has made the test's folder, so home() cannot be used
        // here. The test puts it in for the "~" itself.
        QTest::newRow("removed") << QStringLiteral("~/USB/reports/")
                                 << QStringLiteral("не существует.");
        // The folder exists, but no files can be created in it, not even by root.
        QTest::newRow("not writable") << QStringLiteral("/proc/1/")
                                      << QStringLiteral("недоступен для записи.");
    }
    void unusableStoredFolderIsReported()
    {
        QFETCH(QString, stored);
        QFETCH(QString, problem);
        stored.replace(QLatin1Char('~'), home());
        QVERIFY(SetStringValue(QStringLiteral("DefSavePath"), stored));
        // Read after the folder was stored, so that any difference found later comes from the
        // check or the dialog.
        const QByteArray before = fileBytes(iniPath());
        const QString documents = home() + QStringLiteral("/Documents/");

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Каталог по умолчанию")));
        // Returns the text it has shown, or an empty string when there was nothing to report.
        const QString told = savefoldercheck::check(nullptr);
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked[0].text, told);
        QCOMPARE(m_asked[0].caption, QStringLiteral("Настройки"));
        QCOMPARE(m_asked[0].icon, QMessageBox::Warning);
        QVERIFY2(told.startsWith(QStringLiteral("Каталог по умолчанию ") + stored + QLatin1Char(' ') +
                                 problem),
                 qPrintable(told));
        QVERIFY(told.contains(documents));
        QVERIFY(told.contains(QStringLiteral("\"Настройки\"")));
        // The fresh home has no such folder, so the check itself must have created it.
        QVERIFY(QFileInfo(documents).isDir());

        QCOMPARE(storedFolder(), documents); // what this run's readers get
        // The replacement is for this run only: neither the stored value nor the file has changed,
        // so a folder that comes back later is used again.
        QCOMPARE(storedStringValue(QStringLiteral("DefSavePath")), stored);
        QCOMPARE(fileBytes(iniPath()), before);
        {
            TfmTavSettings dlg;
            // The dialog shows the stored folder and not the replacement. cleanPath() takes off
            // the separator at the end, which path() does not have.
            QCOMPARE(tree(dlg)->path(), QDir::cleanPath(stored));
        }

        const QString reports = home() + QStringLiteral("/reports");
        QVERIFY(QDir().mkpath(reports));
        TfmTavSettings dlg;
        tree(dlg)->setPath(reports);
        control<QPushButton>(dlg, "btOk")->click();
        QCOMPARE(storedFolder(), reports + QLatin1Char('/'));
        // The newly chosen folder ends the replacement, and a further check finds nothing to say.
        // The count of messages therefore stays at one.
        QCOMPARE(savefoldercheck::check(nullptr), QString());
        QCOMPARE(m_asked.size(), 1);
    }

    void usableStoredFolderIsNotReported_data()
    {
        QTest::addColumn<QString>("stored"); // "~" is the test's home
        QTest::newRow("home") << QStringLiteral("~/");
        // An empty value names no folder, so there is nothing that could be missing or closed to
        // writing.
        QTest::newRow("empty") << QString();
    }
    void usableStoredFolderIsNotReported()
    {
        QFETCH(QString, stored);
        stored.replace(QLatin1Char('~'), home());
        QVERIFY(SetStringValue(QStringLiteral("DefSavePath"), stored));
        QCOMPARE(savefoldercheck::check(nullptr), QString());
        QVERIFY(m_asked.isEmpty());
        // Without a problem the check leaves the value alone and does not put the documents folder
        // in its place.
        QCOMPARE(storedFolder(), stored);
    }

    // The dialog takes no folder the program could not write into.
    void unwritableFolderKeepsTheDialogOpen()
    {
        const QString before = storedFolder();
        TfmTavSettings dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        tree(dlg)->setPath(QStringLiteral("/proc/1"));
        QSignalSpy finished(&dlg, &QDialog::finished);
        control<QPushButton>(dlg, "btOk")->click();
        QCOMPARE(finished.count(), 0);
        // The folder exists, so there is no question about creating it; the one message is the
        // refusal.
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked[0].text,
                 QStringLiteral("Каталог /proc/1 недоступен для записи. Выберите другой каталог."));
        QCOMPARE(storedFolder(), before);
    }
};

TARNAVEL_TEST_MAIN(SettingsDialogTest)
#include "dialog_test.moc"
