// SPDX-License-Identifier: MIT
// The program's command line: --help, --help-all and --version print and end the program
// without a window (also where no display is), an unknown option is refused.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestMain.h"

class TestAppCommandLine final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed"); // on standard output
        QTest::addColumn<QString>("complained"); // on standard error

        const QString usage = QStringLiteral("Usage: ");
        const QString version = QStringLiteral("Kovalin 2.0\n");
        QTest::newRow("--help") << QStringList { QStringLiteral("--help") } << 0 << usage << QString();
        QTest::newRow("-h") << QStringList { QStringLiteral("-h") } << 0 << usage << QString();
        QTest::newRow("--help-all") << QStringList { QStringLiteral("--help-all") } << 0 << usage
                                    << QString();
        QTest::newRow("--version") << QStringList { QStringLiteral("--version") } << 0 << version
                                   << QString();
        QTest::newRow("-v") << QStringList { QStringLiteral("-v") } << 0 << version << QString();
        // Qt's own single-dash options are not read as letters ("-stylesheet" holds an h).
        QTest::newRow("Qt option, then --version") << QStringList { QStringLiteral("-stylesheet"),
            QStringLiteral("x.qss"), QStringLiteral("--version") }
                                                   << 0 << version << QString();
    }
    void answersWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        QFETCH(QString, complained);

        // A platform that does not exist: making a window would end the program
        // with Qt's complaint instead.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KOVALIN_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == exitCode, qPrintable(err));
        QVERIFY2(out.startsWith(printed), qPrintable(out));
        if (printed == QStringLiteral("Usage: ")) {
            QVERIFY(out.contains(QStringLiteral("--version")));
            QVERIFY(out.contains(QStringLiteral("--help")));
        }
        // Qt's own options, those of a window program, beside the program's.
        QCOMPARE(out.contains(QStringLiteral("-platform")), arguments.contains(QStringLiteral("--help-all")));
        QCOMPARE(err, complained);
    }

    // --help speaks the user's language: the locale's, or the one chosen in
    // the About box and kept in the user's settings. Qt's own lines too.
    void helpSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("chosen"); // ui/language in the user's settings, or none
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("description");
        const QString english = QStringLiteral(
            "A workbench that describes and executes the remote-enabled function modules of an SAP system.");
        const QString chinese = QStringLiteral("描述并执行 SAP 系统的远程函数模块的工作台。");
        QTest::newRow("en_US") << "en_US.UTF-8" << QString() << "Usage: " << english;
        QTest::newRow("zh_CN") << "zh_CN.UTF-8" << QString() << "用法：" << chinese;
        QTest::newRow("en_US, Chinese chosen") << "en_US.UTF-8"
                                               << "zh"
                                               << "用法：" << chinese;
        QTest::newRow("zh_CN, English chosen") << "zh_CN.UTF-8"
                                               << "en"
                                               << "Usage: " << english;
    }
    void helpSpeaksTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, chosen);
        QFETCH(QString, usage);
        QFETCH(QString, description);

        QTemporaryDir config;
        QVERIFY(config.isValid());
        if (!chosen.isEmpty()) {
            QSettings settings(config.filePath(QStringLiteral("Kovalin/Kovalin.conf")), QSettings::IniFormat);
            settings.setValue(QStringLiteral("ui/language"), chosen);
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANG"), locale);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KOVALIN_PROGRAM), { QStringLiteral("--help") });
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(out.startsWith(usage), qPrintable(out));
        QVERIFY2(out.contains(description), qPrintable(out));
    }

    // An option the program does not know ends it with the reason, before a window.
    void unknownOptionIsRefused()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KOVALIN_PROGRAM), { QStringLiteral("--no-such-option") });
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("no-such-option")), qPrintable(err));
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }
};

KOVALIN_TEST_MAIN(TestAppCommandLine, QCoreApplication)
#include "tst_app_commandline.moc"
