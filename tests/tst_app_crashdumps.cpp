// SPDX-License-Identifier: MIT
// The program leaves no image of its memory behind when it crashes: core
// files are off for it from the start (where the password of a logon would
// otherwise be found), and a crash writes none.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

#include "support/TestMain.h"

namespace {

// The soft and hard core file limits of a running process, as /proc shows them.
QByteArray CoreLimits(qint64 pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray &line : limits.readAll().split('\n')) {
        if (line.startsWith("Max core file size"))
            return line.mid(26).simplified();
    }
    return QByteArray();
}

} // namespace

class TestAppCrashDumps final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aCrashWritesNoCoreFile()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        // Started with core files allowed as far as this process may allow them.
        rlimit limit {};
        getrlimit(RLIMIT_CORE, &limit);
        if (limit.rlim_max == 0)
            QSKIP("core files are off for this user altogether");
        program.setChildProcessModifier([] {
            rlimit allowed {};
            getrlimit(RLIMIT_CORE, &allowed);
            allowed.rlim_cur = allowed.rlim_max;
            setrlimit(RLIMIT_CORE, &allowed);
        });
        program.start(QStringLiteral(KOVALIN_PROGRAM), {});
        QVERIFY(program.waitForStarted(10000));
        // Set as the program starts, whatever the limit it was given.
        QTRY_COMPARE_WITH_TIMEOUT(CoreLimits(program.processId()), QByteArray("0 0 bytes"), 20000);

        // SIGABRT, as a failed assertion ends a program: it writes a core where
        // one is allowed, and AddressSanitizer leaves it to the kernel (it
        // catches SIGSEGV itself and exits normally).
        ::kill(pid_t(program.processId()), SIGABRT);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(home.path()).entryList({ QStringLiteral("core*") }, QDir::Files), QStringList());
    }
};

KOVALIN_TEST_MAIN(TestAppCrashDumps, QCoreApplication)
#include "tst_app_crashdumps.moc"
