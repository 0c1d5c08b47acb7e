// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// How the tests reach the simulated system: SOAP-RFC to a kovalin-sapsim
// process, or RFC through the stand-in NetWeaver RFC library. The SAP-layer
// and end-to-end tests run once per transport: CTest runs them a second time
// with KOVALIN_TEST_TRANSPORT=rfc.
enum class TestTransport { Soap, Rfc };
TestTransport TransportUnderTest();

// A simulated system for the lifetime of the object. Over SOAP-RFC, a
// kovalin-sapsim process on a free loopback port; start() waits (bounded) for
// its "listening on" line. Over RFC, a system of the stand-in library at an
// address of its own in 127.0.0.0/8 (system number 00), with the same options;
// the workbench is pointed at the stand-in library (KOVALIN_NWRFC).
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
    // The profile's application server: http://127.0.0.1:<port>, or the
    // stand-in system's address 127.0.0.<n>.
    QString url() const;
    QString endpoint() const; // url() + "/sap/bc/soap/rfc"
    QString standardError() const;

    static QString user() { return QStringLiteral("DEVELOPER"); }
    static QString password() { return QStringLiteral("Down1oad"); }
    static QString client() { return QStringLiteral("001"); }

private:
    bool startStandin(const QStringList &arguments);

    QProcess m_process;
    int m_port = 0;
    QByteArray m_standinVariable; // set while a stand-in system is offered
    int m_standinHost = 0;
};
