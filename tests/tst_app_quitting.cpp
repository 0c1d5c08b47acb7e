// SPDX-License-Identifier: MIT
// Quitting the workbench while a step of SAP's library, abandoned by a
// Cancel that the library could not pass on (no RfcCancel), still runs on
// its thread: the program ends, without a crash, after a bounded wait, with
// what the user had written. The workbench runs in a child process (this
// program again), which quits as the program does.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

#include "app/Program.h"
#include "sap/nwrfc/NwRfcLibrary.h"
#include "sap/nwrfc/NwRfcStep.h"
#include "store/UserSettings.h"
#include "support/TestMain.h"
#include "tst_app_progressuser.h"
#include "tst_app_workbenchfixture.h"

namespace {

const char ChildOption[] = "--quitting-child";

// The child: describes and executes STFC_CONNECTION, whose call the stand-in
// system holds for stallMs, cancels it, closes the window and ends as the
// program's main does. Prints "abandoned N" once the call is left, and
// "returned N" when the end hands control back (N steps still running).
int runChild(int argc, char *argv[], const QByteArray &stallMs)
{
    int code = 0;
    {
        QApplication application(argc, argv);
        SapSimProcess system;
        if (!system.start({ QStringLiteral("--fault"), QStringLiteral("stall"), QStringLiteral("--delay-ms"),
                QString::fromLatin1(stallMs), QStringLiteral("--fault-on"),
                QStringLiteral("STFC_CONNECTION") }))
            return 2;
        qputenv("KOVALIN_NWRFC", KOVALIN_NWRFC_NOCANCEL);
        sap::nwrfc::ForgetLoaded();
        auto bench = std::make_unique<SimWorkbench>(system.url());
        bench->window->show();
        bench->describe(QStringLiteral("STFC_CONNECTION"));
        {
            const UserAtProgress user;
            bench->press("ButtonCALL");
        }
        std::printf("abandoned %d\n", sap::nwrfc::StepsStillRunning());
        std::fflush(stdout);
        bench->window->close();
        bench.reset();
    }
    code = app::EndProgram(code);
    std::printf("returned %d\n", sap::nwrfc::StepsStillRunning());
    return code;
}

} // namespace

class TestAppQuitting final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quitsWhileAStepRuns_data()
    {
        QTest::addColumn<QByteArray>("stallMs");
        QTest::addColumn<bool>("waitedFor"); // the step came back within the wait
        // Back well within the program's wait: it is waited for, then all ends as usual.
        QTest::newRow("the step comes back in time")
            << QByteArray::number(qint64(app::QuitGrace.count()) / 2) << true;
        // Ten minutes: the program does not wait for it.
        QTest::newRow("the step hangs") << QByteArray("600000") << false;
    }
    void quitsWhileAStepRuns()
    {
        QFETCH(QByteArray, stallMs);
        QFETCH(bool, waitedFor);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KOVALIN_TEST_HOME"), home.path());
        environment.insert(QStringLiteral("KOVALIN_TEST_TRANSPORT"), QStringLiteral("rfc"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
            { QLatin1String(ChildOption), QString::fromLatin1(stallMs) });
        // Far less than the hanging step's ten minutes.
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromLatin1(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(err));
        QVERIFY2(child.exitCode() == 0, qPrintable(out + err));
        // The program's static objects were not destroyed under the running
        // step (the library's lock it holds, here the stand-in's).
        QVERIFY2(!err.contains(QStringLiteral("destroying locked mutex")), qPrintable(err));
        QVERIFY2(out.startsWith(QStringLiteral("abandoned 1\n")), qPrintable(out));
        QCOMPARE(out.contains(QStringLiteral("returned 0\n")), waitedFor);
        // Nothing lost: the window closed as usual and was remembered.
        const QSettings settings(
            home.filePath(QStringLiteral(".config/Kovalin/Kovalin.conf")), QSettings::IniFormat);
        QVERIFY(!settings.value(store::settings::WindowGeometry).toByteArray().isEmpty());
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], ChildOption) == 0) {
        // The home the parent gave, as every test program's is set.
        const QDir home(qEnvironmentVariable("KOVALIN_TEST_HOME"));
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
        QLocale::setDefault(QLocale::c());
        const QByteArray stallMs(argv[2]);
        int childArgc = 1;
        return runChild(childArgc, argv, stallMs);
    }
    return testsupport::RunTestProgram<TestAppQuitting>(argc, argv);
}
#include "tst_app_quitting.moc"
