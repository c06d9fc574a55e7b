#pragma once
// The tests of one folder are one program: each test file registers its
// test class under the file's name (tst_score), and CTest runs the program
// with that name first ("tests_analysis tst_score [QTest's options]"), so
// that each test still runs in a process of its own. One program per folder
// compiles the folder's tests together, parsing Qt's headers once instead
// of once per test.
//
// In a test file, instead of QTEST_MAIN / QTEST_GUILESS_MAIN:
//     JIAMING_TEST_MAIN(TestClass)          the application the program links
//                                           (QApplication with Qt Widgets)
//     JIAMING_TEST_GUILESS_MAIN(TestClass)  QCoreApplication
//     JIAMING_TEST_CUSTOM_MAIN(function)    int function(int argc, char** argv)
#include "testregistry.h"

#include <QTest>

#define JIAMING_TEST_CONCAT2(a, b) a##b
#define JIAMING_TEST_CONCAT(a, b) JIAMING_TEST_CONCAT2(a, b)

#define JIAMING_TEST_CUSTOM_MAIN(function)                                                                  \
    namespace {                                                                                             \
    [[maybe_unused]] const bool JIAMING_TEST_CONCAT(testRegistered, __LINE__) = testmain::add(__FILE__, function); \
    }

#define JIAMING_TEST_WITH_APP(TestObject, ...)                                                              \
    namespace {                                                                                             \
    int JIAMING_TEST_CONCAT(run, TestObject)(int argc, char** argv)                                         \
    {                                                                                                       \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                  \
        __VA_ARGS__                                                                                         \
        TestObject tc;                                                                                      \
        return QTest::qExec(&tc, argc, argv);                                                               \
    }                                                                                                       \
    }                                                                                                       \
    JIAMING_TEST_CUSTOM_MAIN(JIAMING_TEST_CONCAT(run, TestObject))

#define JIAMING_TEST_MAIN(TestObject) JIAMING_TEST_WITH_APP(TestObject, QTEST_MAIN_SETUP())
#define JIAMING_TEST_GUILESS_MAIN(TestObject) JIAMING_TEST_WITH_APP(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
