// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A kovalin-sapsim process on a free loopback port for the lifetime of the
// object. start() waits (bounded) for its "listening on" line.
class SapSimProcess final
{
public:
    SapSimProcess() = default;
    ~SapSimProcess();
    SapSimProcess(const SapSimProcess &) = delete;
    SapSimProcess &operator=(const SapSimProcess &) = delete;

    // Extra command-line options, e.g. {"--delay-ms", "50"}. Defaults: user
    // DEVELOPER, password "Down1oad", client 001.
    bool start(const QStringList &extraArguments = {});
    void stop();

    int port() const { return m_port; }
    QString url() const; // http://127.0.0.1:<port>
    QString endpoint() const; // url() + "/sap/bc/soap/rfc"
    QString standardError() const;

    static QString user() { return QStringLiteral("DEVELOPER"); }
    static QString password() { return QStringLiteral("Down1oad"); }
    static QString client() { return QStringLiteral("001"); }

private:
    QProcess m_process;
    int m_port = 0;
};
