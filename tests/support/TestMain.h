// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QLocale>
#include <QTest>

namespace testsupport {

// What every test program sets up before its test object exists: the C
// locale as the default, so that number and date texts do not depend on the
// machine (a test that wants another locale chooses it itself). Then Qt
// Test's own start, with the application kind given (QApplication unless the
// program names another).
template <typename TestObject, typename Application = QApplication> int RunTestProgram(int argc, char *argv[])
{
    QLocale::setDefault(QLocale::c());
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject tests;
    return QTest::qExec(&tests, argc, argv);
}

} // namespace testsupport

// KOVALIN_TEST_MAIN(TestClass) or KOVALIN_TEST_MAIN(TestClass, QCoreApplication).
#define KOVALIN_TEST_MAIN(...)                                                                               \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return testsupport::RunTestProgram<__VA_ARGS__>(argc, argv);                                         \
    }
