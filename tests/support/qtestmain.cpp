#include "modaldriver.h"
#include "prompts.h"
#include "qtestmain.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace testmain {
namespace {

QtMessageHandler theQtTestHandler = nullptr;

bool onMainThread()
{
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// What the headless platform says of itself whenever a window asks for what
// only a window system gives (passing size limits on, raising a window,
// grabbing the keyboard): noise of the test set-up, not of the program.
bool platformNoise(const QString &message)
{
    return message.startsWith(QLatin1String("This plugin does not support "));
}

// Lays a warning before QTest's own handler: a warning the test declared with
// QTest::ignoreMessage is swallowed there first; any other one matches the
// pattern added here and fails the running test function. QTest drops these
// patterns after every test function, so each warning adds its own. A warning
// of another thread is handed to the main thread and met there in the same
// way (QTest's patterns are the main thread's), as soon as it turns to its
// events: a test that waits for a worker's result waits in its event loop.
void failingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && platformNoise(message))
        return;
    if (type == QtWarningMsg && !onMainThread() && QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [message] {
                const QMessageLogContext none;
                failingHandler(QtWarningMsg, none, message);
            },
            Qt::QueuedConnection);
        return;
    }
    if (type == QtWarningMsg)
        QTest::failOnWarning(message.toUtf8().constData());
    theQtTestHandler(type, context, message);
    // Qt 6.4's QTest turns only warnings into failures, and says nothing of
    // whether it swallowed a critical message the test declared: a critical
    // message fails the test whatever was declared (no code of ours sends one).
    if (type == QtCriticalMsg)
        fail(QStringLiteral("Received a critical message: ") + message);
}

// A real message box shown while no ModalDriver acts on the windows (one a
// plug-in's own copy of prompts:: shows, or one made directly) fails the test
// and is closed, so that no test waits for a click that never comes.
class MessageBoxWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !ModalDriver::anyRunning()) {
            if (auto *box = qobject_cast<QMessageBox *>(object)) {
                failUnexpectedBox(box->windowTitle(), box->text());
                QPointer<QMessageBox> closing(box);
                QTimer::singleShot(0, box, [closing] {
                    if (closing)
                        closing->reject();
                });
            }
        }
        return QObject::eventFilter(object, event);
    }
};

void loadFont(const QString &file, const QString &family)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(TARNAVEL_TEST_FONTS "/") + file);
    if (!QFontDatabase::applicationFontFamilies(id).contains(family)) {
        std::fprintf(stderr, "The tests' font %s/%s cannot be loaded\n", TARNAVEL_TEST_FONTS,
                     qPrintable(file));
        std::exit(1);
    }
}

void loadFonts()
{
    loadFont(QStringLiteral("testsans.ttf"), SansFamily);
    loadFont(QStringLiteral("testserif.ttf"), SerifFamily);
    QFont font = QGuiApplication::font();
    font.setFamilies({SansFamily});
    QGuiApplication::setFont(font);
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setFont(font);
    // The families the program names itself are drawn with these too where
    // the machine lacks them, rather than with whatever it substitutes.
    for (const char *family : {"Times New Roman", "Serif"})
        QFont::insertSubstitution(QString::fromLatin1(family), SerifFamily);
    for (const char *family : {"Arial", "Helvetica", "Sans Serif"})
        QFont::insertSubstitution(QString::fromLatin1(family), SansFamily);
}

} // namespace

void prepare()
{
    prompts::setHandler([](const prompts::Message &message) {
        failUnexpectedBox(message.caption, message.text);
        return QMessageBox::Cancel;
    });
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        loadFonts();
    if (QCoreApplication::instance() && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QCoreApplication::instance()->installEventFilter(new MessageBoxWatch(QCoreApplication::instance()));
}

int exec(QObject *test, int argc, char **argv)
{
    QTest::qInit(test, argc, argv);
    theQtTestHandler = qInstallMessageHandler(failingHandler);
    const int result = QTest::qRun();
    qInstallMessageHandler(theQtTestHandler);
    QTest::qCleanup();
    return result;
}

void fail(const QString &what)
{
    QTest::qFail(what.toUtf8().constData(), __FILE__, __LINE__);
}

void failUnexpectedBox(const QString &caption, const QString &text)
{
    fail(QStringLiteral("Unexpected message box \"%1\": %2").arg(caption, text));
}

} // namespace testmain
