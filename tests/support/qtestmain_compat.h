// Forced first into a test source that still says QTEST_MAIN or
// QTEST_GUILESS_MAIN (cmake/TarnavelTargets.cmake does it): Qt's macros become
// the suite's, so that such a test fails on a Qt warning or an unexpected
// message box and draws with the tests' font like every other one. New tests
// write TARNAVEL_TEST_MAIN themselves.
#pragma once

#include "qtestmain.h"

#undef QTEST_MAIN
#define QTEST_MAIN(TestObject) TARNAVEL_TEST_MAIN(TestObject)
#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestObject) TARNAVEL_TEST_GUILESS_MAIN(TestObject)
