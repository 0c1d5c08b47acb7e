// SPDX-License-Identifier: MIT
#include "SapSimProcess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

SapSimProcess::~SapSimProcess()
{
    stop();
}

bool SapSimProcess::start(const QStringList &extraArguments)
{
    QStringList arguments { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--user"), user(),
        QStringLiteral("--password"), password(), QStringLiteral("--client"), client() };
    arguments << extraArguments;
    m_process.setProgram(QStringLiteral(KOVALIN_SAPSIM_PROGRAM));
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;

    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray seen;
    QDeadlineTimer deadline(20000);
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

void SapSimProcess::stop()
{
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
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString SapSimProcess::endpoint() const
{
    return url() + QStringLiteral("/sap/bc/soap/rfc");
}

QString SapSimProcess::standardError() const
{
    return QString::fromLocal8Bit(const_cast<QProcess &>(m_process).readAllStandardError());
}
