// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

// What every test program sets up before its test object exists: the C
// locale as the default, so that number and date texts do not depend on the
// machine (a test that wants another locale chooses it itself), and a home
// folder of its own, so that what the program remembers per user (settings,
// the per-user database, the password key, also under Qt's test mode) starts
// empty and stays apart from every other program run at the same time
// (KOVALIN_TEST_HOME names one that outlives the run, for a check in steps). Then
// Qt Test's own start, with the application kind given (QApplication unless
// the program names another).
template <typename TestObject, typename Application = QApplication> int RunTestProgram(int argc, char *argv[])
{
    QLocale::setDefault(QLocale::c());
    const QTemporaryDir temporaryHome;
    const QDir home(qEnvironmentVariable("KOVALIN_TEST_HOME", temporaryHome.path()));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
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
