// SPDX-License-Identifier: MIT
// The kovalin-sapsim program: its "listening on" line, options, exit codes and
// a clean end on SIGTERM and SIGINT.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

#include "support/RawExchange.h"
#include "support/SapSimProcess.h"
#include "support/TestMain.h"

// Starts the simulator as a real child process and judges it from outside, by its HTTP answers,
// its output and its exit code. The first test goes through SapSimProcess and sends a hand-written
// SOAP request. The option and signal tests drive QProcess themselves, with rows from their data
// functions. Each run starts its own process, so the tests share no state and can run in any
// order.
class TestSapsimProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programListensAndStops();
    void programOptions_data();
    void programOptions();
    void programSignals_data();
    void programSignals();
};

void TestSapsimProgram::programListensAndStops()
{
    SapSimProcess process;
    QVERIFY(process.start());
    QVERIFY(process.port() > 0);
    const QByteArray body = QByteArrayLiteral(
        "<soap-env:Envelope xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap-env:Body>"
        "<rfc:RFC_SYSTEM_INFO xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\"/></soap-env:Body>"
        "</soap-env:Envelope>");
    const QByteArray credentials
        = (SapSimProcess::user() + u':' + SapSimProcess::password()).toUtf8().toBase64();
    // Content-Length is taken from the body's byte count, so the body can be edited without
    // touching the header.
    const QByteArray request = "POST /sap/bc/soap/rfc?sap-client=" + SapSimProcess::client().toLatin1()
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " + credentials
        + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    const QByteArray answer = RawExchange(quint16(process.port()), request);
    QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.left(200).constData());
    // The status line alone does not show that the function ran, so a value from the reply body is
    // checked too.
    QVERIFY(answer.contains("<RFCSYSID>NPL</RFCSYSID>"));

    process.stop();
    // The request that was just answered must now get nothing, which shows that the port is no
    // longer served.
    QVERIFY(RawExchange(quint16(process.port()), request).isEmpty());
}

void TestSapsimProgram::programOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Parts are separated by a bar, and every part must appear somewhere in the output.
    QTest::addColumn<QString>("output");

    QTest::newRow("help") << QStringList { "--help" } << 0
                          << "DEVELOPER|Down1oad|001|--fault-on|--deny-table|--style|--no-security-sessions";
    QTest::newRow("unknown option") << QStringList { "--nonsense" } << 2 << "nonsense";
    QTest::newRow("bad fault") << QStringList { "--fault", "explode" } << 2 << "explode";
    QTest::newRow("bad style") << QStringList { "--style", "modern" } << 2 << "modern";
    // 70000 lies above 65535, the highest TCP port.
    QTest::newRow("bad port") << QStringList { "--port", "70000" } << 2 << "--port";
    QTest::newRow("bad client") << QStringList { "--client", "1" } << 2 << "--client";
    // The options themselves are well formed here, so the unreadable file gives exit code 1, not
    // the 2 of the usage errors.
    QTest::newRow("missing data file")
        << QStringList { "--port", "0", "--data", "/nonexistent/rows.json" } << 1 << "rows.json";
}

void TestSapsimProgram::programOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QProcess process;
    process.start(QStringLiteral(KOVALIN_SAPSIM_PROGRAM), arguments);
    // Each row must make the program end by itself; one that accepted the option and went on
    // serving would time out here.
    QVERIFY(process.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // Both streams are joined, so the rows do not fix which one carries a message.
    const QString text = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    for (const QString &part : output.split(u'|'))
        QVERIFY2(text.contains(part), qPrintable(text));
}

void TestSapsimProgram::programSignals_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSapsimProgram::programSignals()
{
    QFETCH(int, signal);
    QProcess process;
    process.start(QStringLiteral(KOVALIN_SAPSIM_PROGRAM),
        { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--password"),
            QStringLiteral("s3cret") });
    QVERIFY(process.waitForStarted(10000));
    QByteArray out;
    // Reading empties the process buffer, and the line may come in pieces, so each poll appends to
    // what is already there.
    QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput(), out.contains('\n')), 20000);
    // The leading anchor makes anything printed before this line a failure.
    static const QRegularExpression line(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)\\n$"));
    const auto match = line.match(QString::fromLatin1(out));
    QVERIFY2(match.hasMatch(), out.constData());
    // Port 0 was asked for, so the line must name the port really bound.
    QVERIFY(match.captured(1).toInt() > 0);

    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(10000));
    // QProcess reports death by an unhandled signal as a crash, so a normal exit shows that the
    // program handled it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // The text read while waiting is gone from the process buffer, so it is put back in front of
    // the remainder.
    const QByteArray rest = out + process.readAllStandardOutput() + process.readAllStandardError();
    QVERIFY(!rest.contains("s3cret")); // the password never reaches the output
}

KOVALIN_TEST_MAIN(TestSapsimProgram, QCoreApplication)
#include "tst_sapsim_program.moc"
