// SPDX-License-Identifier: MIT
#include "SapSimProcess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

// Provides a simulated system over one of two transports: KOVALIN_TEST_TRANSPORT set to exactly
// "rfc" selects RFC, and another value or none selects SOAP. For SOAP, start() launches a child
// process and learns its port from its output. For RFC it launches nothing and publishes the
// options in environment variables instead. A nonzero m_standinHost marks the RFC case for url()
// and standardError(), so the address is known only after start().
TestTransport TransportUnderTest()
{
    return qEnvironmentVariable("KOVALIN_TEST_TRANSPORT") == u"rfc" ? TestTransport::Rfc
                                                                    : TestTransport::Soap;
}

SapSimProcess::~SapSimProcess()
{
    stop();
}

bool SapSimProcess::start(const QStringList &extraArguments)
{
    QStringList arguments { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--user"), user(),
        QStringLiteral("--password"), password(), QStringLiteral("--client"), client() };
    arguments << extraArguments;
    // Drops the first two entries, so "--port" and its value must stay at the head of the list.
    if (TransportUnderTest() == TestTransport::Rfc)
        return startStandin(arguments.mid(2)); // no port
    m_process.setProgram(QStringLiteral(KOVALIN_SAPSIM_PROGRAM));
    m_process.setArguments(arguments);
    // Keeps error output out of the readAll() below, so that standardError() can still return it.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;

    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray seen;
    QDeadlineTimer deadline(20000);
    // Ends early when the process exits, so a failed launch does not use up the 20 seconds.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (m_process.canReadLine()
            || m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            seen += m_process.readAll();
            const auto match = listening.match(QString::fromUtf8(seen));
            if (match.hasMatch()) {
                m_port = match.captured(1).toInt();
                return true;
            }
        }
    }
    return false;
}

// The stand-in offers system NN on host 127.0.0.<n> while the environment
// holds KOVALIN_STANDIN_<n>_<NN> with kovalin-sapsim's options for it.
bool SapSimProcess::startStandin(const QStringList &arguments)
{
    static int nextHost = 2;
    m_standinHost = nextHost++;
    m_port = 3300; // the gateway of system 00
    QStringList quoted;
    // Each argument is wrapped in quotes and a quote inside it is tripled, so a"b becomes "a"""b",
    // the form QProcess::splitCommand undoes.
    for (const QString &argument : arguments)
        quoted << u'"' + QString(argument).replace(u'"', QStringLiteral("\"\"\"")) + u'"';
    m_standinVariable = "KOVALIN_STANDIN_" + QByteArray::number(m_standinHost) + "_00";
    qputenv("KOVALIN_NWRFC", KOVALIN_NWRFC_STANDIN);
    qputenv(m_standinVariable.constData(), quoted.join(u' ').toUtf8());
    return true;
}

void SapSimProcess::stop()
{
    // Withdraws the system but keeps m_standinHost, so url() still gives its address afterwards.
    if (!m_standinVariable.isEmpty()) {
        qunsetenv(m_standinVariable.constData());
        m_standinVariable.clear();
    }
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString SapSimProcess::url() const
{
    if (m_standinHost > 0)
        return QStringLiteral("127.0.0.%1").arg(m_standinHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString SapSimProcess::endpoint() const
{
    return url() + QStringLiteral("/sap/bc/soap/rfc");
}

QString SapSimProcess::standardError() const
{
    if (m_standinHost > 0)
        return QString(); // no process: the stand-in reads its options at logon
    // Reading drains the buffer, hence the cast: a second call returns only what arrived since the
    // first.
    return QString::fromLocal8Bit(const_cast<QProcess &>(m_process).readAllStandardError());
}
