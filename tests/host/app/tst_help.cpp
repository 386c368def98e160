// F1 opens the user's guide at the section of the window it was pressed in:
// the main window, a document, a modal dialog, the word plug-in's dialog, a
// window that names no section. The desktop is the dialogs seam; what it is
// handed is the small page in the runtime folder that leads on to the guide's
// section.
#include "app/helpguide.h"
#include "dialogs/desktoplaunch.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "libload.h"
#include "scopedenv.h"
#include "qtestmain.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "modaldriver.h"

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum class Where
{
    MainWindow,
    Document,
    SettingsDialog, // modal, over the main window
    WordDialog,     // the word plug-in's modal dialog
    NoSection,      // a top-level window that names no section
    BadSection,     // a window whose section is no heading id
    InnerSection,   // a widget naming its own section inside a window with another
};

} // namespace

Q_DECLARE_METATYPE(Where)

class HelpTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    std::unique_ptr<ScopedEnv> m_runtimeEnv;
    QList<QUrl> m_opened;
    bool m_viewer = true;
    std::unique_ptr<DialogHandlers> m_handlers;

    // Presses F1 in a modal window, where its focus is, then closes it.
    static void pressF1AndClose(QWidget *modal)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == modal ? focus : modal, Qt::Key_F1);
        modal->close();
    }

    // Runs the word plug-in's item on the word ДОМ of a new document.
    static bool runWordPlugIn(TfmTavMain &main)
    {
        QAction *item = nullptr;
        for (QAction *a : main.CalculatingMenu()->actions())
            if (a->text() == QStringLiteral("Фоносемантика слова"))
                item = a;
        if (!item)
            return false;
        TfmTavEditor *document = main.FileNew();
        document->Editor()->setPlainText(QStringLiteral("дом"));
        document->Editor()->selectAll();
        if (!QTest::qWaitFor([item] { return item->isEnabled(); }))
            return false;
        item->trigger();
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        m_runtimeEnv = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", m_runtime.path());
        m_handlers = std::make_unique<DialogHandlers>(dialogs::Handlers{{}, {}, {}, [this](const QUrl &url) {
            m_opened << url;
            return m_viewer;
        }});
        new THelpKey(this);
    }

    void cleanupTestCase()
    {
        m_handlers.reset();
        m_runtimeEnv.reset();
    }

    void init()
    {
        m_opened.clear();
        m_viewer = true;
    }

    void f1OpensTheWindowsSection_data()
    {
        QTest::addColumn<Where>("where");
        QTest::addColumn<QString>("section");
        QTest::newRow("main window") << Where::MainWindow << "main-window";
        QTest::newRow("document") << Where::Document << "documents";
        QTest::newRow("settings dialog (modal)") << Where::SettingsDialog << "settings";
        QTest::newRow("word plug-in's dialog") << Where::WordDialog << "word-dialog";
        QTest::newRow("window without a section") << Where::NoSection << "main-window";
        QTest::newRow("section that is no heading id") << Where::BadSection << "main-window";
        QTest::newRow("nearest section wins") << Where::InnerSection << "scales";
    }
    void f1OpensTheWindowsSection()
    {
        QFETCH(Where, where);
        QFETCH(QString, section);
        MessageRecorder messages;
        NoStore noStore;
        TfmTavMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        QWidget other;
        QLineEdit *field = nullptr;
        ModalDriver modals;
        switch (where) {
        case Where::MainWindow:
            QTest::keyClick(&main, Qt::Key_F1);
            break;
        case Where::Document: {
            TfmTavEditor *document = main.FileNew();
            document->Editor()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), document->Editor());
            QTest::keyClick(document->Editor(), Qt::Key_F1);
            break;
        }
        case Where::SettingsDialog:
            modals.expect(QStringLiteral("fmTavSettings"), pressF1AndClose);
            main.findChild<QAction *>(QStringLiteral("MainSettingsItem"))->trigger();
            break;
        case Where::WordDialog:
            modals.expect(QStringLiteral("fmGetWord"), pressF1AndClose);
            QVERIFY2(runWordPlugIn(main), "the word plug-in is offered and enabled");
            break;
        case Where::NoSection:
        case Where::BadSection:
        case Where::InnerSection:
            if (where == Where::BadSection)
                other.setProperty(helpguide::SectionProperty, QStringLiteral("../../etc/passwd\"<"));
            if (where == Where::InnerSection) {
                other.setProperty(helpguide::SectionProperty, QStringLiteral("word-report"));
                auto *box = new QWidget(&other);
                box->setProperty(helpguide::SectionProperty, QStringLiteral("scales"));
                field = new QLineEdit(box);
            } else {
                field = new QLineEdit(&other);
            }
            other.show();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            field->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), field);
            QTest::keyClick(field, Qt::Key_F1);
            break;
        }

        QTRY_COMPARE(m_opened.size(), 1);
        QVERIFY(messages.messages.isEmpty());
        QVERIFY(modals.finished());
        QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(", ")));
        // Handed over: the page in the runtime folder that leads to the section.
        const QString lead = m_opened[0].toLocalFile();
        QCOMPARE(lead, m_runtime.filePath(QStringLiteral("tarnavel/help/") + section + ".html"));
        const QUrl target = helpguide::pageUrl(section);
        QCOMPARE(target.fragment(), section);
        QCOMPARE(target.toLocalFile(),
                 QString::fromStdString(libload::programFolder()) + QStringLiteral("phonostat.html"));
        const QByteArray page = fileBytes(lead);
        QVERIFY2(page.contains("<meta http-equiv=\"refresh\" content=\"0; url=" + target.toEncoded() + "\">"),
                 page.constData());
        QVERIFY(page.contains("<a href=\"" + target.toEncoded() + "\">"));
    }

    // The Help command looks up the section as F1 does, from the focus.
    void helpCommandUsesTheFocusedWindowsSection()
    {
        NoStore noStore;
        TfmTavMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        TfmTavEditor *document = main.FileNew();
        document->Editor()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), document->Editor());
        main.findChild<QAction *>(QStringLiteral("HelpItem"))->trigger();
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened[0].toLocalFile().endsWith(QStringLiteral("/documents.html")));
    }

    // Nothing that can show HTML: the user is told which file to open, over
    // the window F1 was pressed in.
    void withoutAViewerTheGuidesPathIsShown()
    {
        m_viewer = false;
        MessageRecorder messages;
        QWidget window;
        window.setProperty(helpguide::SectionProperty, QStringLiteral("settings"));
        auto *field = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be opened")));
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].parent, &window);
        QVERIFY2(messages.messages[0].text.contains(helpguide::pagePath()),
                 qPrintable(messages.messages[0].text));
    }

    // The desktop's own opener, with no program for HTML (xdg-open without a
    // browser ends with status 3 or 4 after a moment): the user is told which
    // file to open, once the opener has answered. An opener that showed the
    // page says nothing.
    void openerWithoutABrowserIsTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("no program for HTML") << 4;
        QTest::newRow("the page shown") << 0;
    }
    void openerWithoutABrowserIsTold()
    {
        QFETCH(int, status);
        QTemporaryDir bin;
        const QString opened = bin.filePath(QStringLiteral("opened"));
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                         .arg(opened)
                         .arg(status)
                         .toUtf8());
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ScopedEnv path("PATH", bin.path() + QStringLiteral(":") + qEnvironmentVariable("PATH"));
        DialogHandlers desktop(dialogs::Handlers{}); // the real desktop, not the test's
        MessageRecorder messages;
        QWidget window;
        window.show();
        if (status != 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be opened")));
        QVERIFY(helpguide::open(&window, QStringLiteral("settings")));
        auto *launch = qApp->findChild<TDesktopLaunch *>();
        QVERIFY(launch);
        QSignalSpy finished(launch, &TDesktopLaunch::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished[0][0].toBool(), status == 0);
        QVERIFY(fileBytes(opened).endsWith("/settings.html"));
        QCOMPARE(messages.messages.size(), status == 0 ? 0 : 1);
        if (status != 0) {
            QCOMPARE(messages.messages[0].parent, &window);
            QVERIFY(messages.messages[0].text.contains(helpguide::pagePath()));
        }
    }

    // A link in the place of the help pages' folder is not written through:
    // the page goes elsewhere, and the link's target stays as it was.
    void leadPageNeverGoesThroughALink()
    {
        QTemporaryDir target;
        const QString folder = m_runtime.filePath(QStringLiteral("tarnavel/help"));
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(target.path(), folder));
        const auto unlink = qScopeGuard([&folder] { QFile::remove(folder); });
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^No folder for the help pages")));
        const QString lead = helpguide::launchUrl(QStringLiteral("documents")).toLocalFile();
        QVERIFY2(!lead.startsWith(m_runtime.path()), qPrintable(lead));
        QVERIFY(QFileInfo(lead).isFile());
        QVERIFY(QDir(target.path()).isEmpty());
    }
};

TARNAVEL_TEST_MAIN(HelpTest)
#include "tst_help.moc"
