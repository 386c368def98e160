// The main function of every Qt Test program of the suite, in place of
// QTEST_MAIN and QTEST_GUILESS_MAIN:
//
//     TARNAVEL_TEST_MAIN(MainWindowTest)          // with QApplication
//     TARNAVEL_TEST_GUILESS_MAIN(JournalTest)     // with QCoreApplication
//
// Beyond what Qt's macros do, a test run so
// - fails the test function during which a Qt warning arrives, unless the
//   test declared it with QTest::ignoreMessage first (a critical message
//   fails it in any case);
// - fails the test function during which a message box comes up that no test
//   answers (one the program asks through prompts:: while no MessageRecorder
//   is installed, or a real QMessageBox while no ModalDriver runs), naming
//   the box's text, and answers it with Cancel so that nothing waits;
// - draws every widget with the font shipped with the tests ("Tarnavel Test
//   Sans", support/fonts/), whatever fonts the machine has, and has "Tarnavel
//   Test Serif" at hand: a test that needs an installed face names these.
#pragma once

#include <QtTest/qtest.h>

namespace testmain {

// Before the test object is made: the font and the message-box guards.
void prepare();
// QTest::qExec with warnings turned into failures.
int exec(QObject *test, int argc, char **argv);

// Fails the running test function with `what` (for the suite's own guards).
void fail(const QString &what);
// Fails it for a message box nobody expected, naming the box's caption and text.
void failUnexpectedBox(const QString &caption, const QString &text);

// The families of the tests' own fonts.
inline const QString SansFamily = QStringLiteral("Tarnavel Test Sans");
inline const QString SerifFamily = QStringLiteral("Tarnavel Test Serif");

} // namespace testmain

#define TARNAVEL_QTEST_MAIN_WRAPPER(TestObject, ...)                                             \
    int main(int argc, char *argv[])                                                           \
    {                                                                                          \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                     \
        __VA_ARGS__                                                                            \
        testmain::prepare();                                                                   \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return testmain::exec(&tc, argc, argv);                                                \
    }

#define TARNAVEL_TEST_MAIN(TestObject) TARNAVEL_QTEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define TARNAVEL_TEST_GUILESS_MAIN(TestObject)                                                 \
    TARNAVEL_QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
