// SPDX-License-Identifier: MIT
// Certificates: a logon over HTTPS to a loopback peer whose certificate a test
// authority signed, trusted only through the company bundle ca.pem in the
// user's configuration folder, in addition to the system's; verification of
// the authority and of the host name stays on whatever the bundle holds.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include "sap/TransportInterface.h"
#include "sap/soap/Authorities.h"
#include "sap/soap/SoapTransport.h"
#include "support/TestMain.h"

namespace {

const QByteArray Ping = "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
                        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                        "<rfc:RFC_PING.Response xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\">"
                        "</rfc:RFC_PING.Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";

// Runs openssl with the arguments in dir; its output on failure.
QString OpenSsl(const QString &dir, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QStringLiteral("openssl %1: %2").arg(arguments.join(u' '), process.readAllStandardError());
    return QString();
}

class Listener final : public QTcpServer
{
public:
    std::atomic<qintptr> pending { -1 };

protected:
    void incomingConnection(qintptr descriptor) override { pending = descriptor; }
};

// An HTTPS peer on loopback answering every request with RFC_PING's response,
// from a thread of its own (the transport blocks the test's thread).
class TlsPeer final : public QThread
{
public:
    TlsPeer(const QString &certificate, const QString &key)
    {
        QFile cert(certificate);
        QFile pem(key);
        if (cert.open(QIODevice::ReadOnly) && pem.open(QIODevice::ReadOnly)) {
            m_certificate = QSslCertificate(&cert, QSsl::Pem);
            m_key = QSslKey(&pem, QSsl::Ec, QSsl::Pem);
        }
    }
    ~TlsPeer() override
    {
        m_stop = true;
        wait();
    }
    quint16 start()
    {
        QThread::start();
        m_ready.acquire();
        return m_port;
    }

protected:
    void run() override
    {
        Listener listener;
        if (listener.listen(QHostAddress::LocalHost, 0))
            m_port = listener.serverPort();
        m_ready.release();
        while (!m_stop) {
            if (!listener.waitForNewConnection(50) || listener.pending < 0)
                continue;
            QSslSocket socket;
            socket.setSocketDescriptor(listener.pending.exchange(-1));
            socket.setLocalCertificate(m_certificate);
            socket.setPrivateKey(m_key);
            socket.startServerEncryption();
            if (!socket.waitForEncrypted(10000))
                continue; // the client refused the certificate
            answer(socket);
        }
    }

private:
    void answer(QSslSocket &socket)
    {
        QByteArray request;
        while (!m_stop && socket.state() == QAbstractSocket::ConnectedState) {
            // What came with the handshake may be waiting already.
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(50))
                continue;
            request += socket.readAll();
            const qsizetype head = request.indexOf("\r\n\r\n");
            if (head < 0)
                continue;
            const QByteArray lower = request.left(head).toLower();
            const qsizetype at = lower.indexOf("content-length:");
            const qsizetype length
                = at < 0 ? 0 : lower.mid(at + 15, lower.indexOf('\n', at) - at - 15).trimmed().toLongLong();
            if (request.size() < head + 4 + length)
                continue;
            request.remove(0, head + 4 + length);
            socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
                + QByteArray::number(Ping.size()) + "\r\n\r\n" + Ping);
            socket.waitForBytesWritten(10000);
        }
    }

    QSslCertificate m_certificate;
    QSslKey m_key;
    QSemaphore m_ready;
    std::atomic<bool> m_stop { false };
    quint16 m_port = 0;
};

} // namespace

class TestSoapTls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup() { QFile::remove(sap::soap::CompanyAuthoritiesPath()); }

    void companyBundle_data();
    void companyBundle();
    void bundleFollowsTheSystems();

private:
    QString makeAuthority(const QString &name);
    QString makeServer(const QString &name, const QString &authority, const QString &subjectAltName);
    QString path(const QString &file) const { return m_dir.filePath(file); }

    QTemporaryDir m_dir;
};

QString TestSoapTls::makeAuthority(const QString &name)
{
    return OpenSsl(m_dir.path(),
        { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
            name + ".key", "-out", name + ".pem", "-days", "2", "-subj", "/CN=" + name, "-addext",
            "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign" });
}

QString TestSoapTls::makeServer(const QString &name, const QString &authority, const QString &subjectAltName)
{
    QFile extensions(path(name + ".ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(extensions.fileName());
    extensions.write("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName="
        + subjectAltName.toLatin1() + "\n");
    extensions.close();
    const QString request = OpenSsl(m_dir.path(),
        { "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
            name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name });
    if (!request.isEmpty())
        return request;
    return OpenSsl(m_dir.path(),
        { "x509", "-req", "-in", name + ".csr", "-CA", authority + ".pem", "-CAkey", authority + ".key",
            "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext" });
}

void TestSoapTls::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    if (!QSslSocket::supportsSsl())
        QSKIP("Qt has no TLS backend here for the loopback peer");
    for (const QString &error :
        { makeAuthority(QStringLiteral("company")), makeAuthority(QStringLiteral("other")),
            makeServer(QStringLiteral("server"), QStringLiteral("company"), QStringLiteral("IP:127.0.0.1")),
            makeServer(
                QStringLiteral("misnamed"), QStringLiteral("company"), QStringLiteral("DNS:sap.example")) })
        QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(QDir().mkpath(QFileInfo(sap::soap::CompanyAuthoritiesPath()).path()));
}

void TestSoapTls::companyBundle_data()
{
    QTest::addColumn<QString>("server"); // its certificate and key
    QTest::addColumn<QStringList>("bundle"); // ca.pem: these files one after another; none: no ca.pem
    QTest::addColumn<bool>("trusted");

    QTest::newRow("no company bundle") << "server" << QStringList {} << false;
    QTest::newRow("the company's authority") << "server" << QStringList { "company.pem" } << true;
    QTest::newRow("another authority only") << "server" << QStringList { "other.pem" } << false;
    QTest::newRow("several authorities") << "server" << QStringList { "other.pem", "company.pem" } << true;
    QTest::newRow("the host name is not the certificate's")
        << "misnamed" << QStringList { "company.pem" } << false;
    QTest::newRow("a bundle without certificates") << "server" << QStringList { "company.key" } << false;
}

void TestSoapTls::companyBundle()
{
    QFETCH(QString, server);
    QFETCH(QStringList, bundle);
    QFETCH(bool, trusted);
    if (!bundle.isEmpty()) {
        QFile ca(sap::soap::CompanyAuthoritiesPath());
        QVERIFY(ca.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &file : bundle) {
            QFile part(path(file));
            QVERIFY(part.open(QIODevice::ReadOnly));
            ca.write(part.readAll());
        }
    }
    TlsPeer peer(path(server + ".pem"), path(server + ".key"));
    const quint16 port = peer.start();

    auto control = sap::soap::CreateSoapFactory()->createLogonControl();
    auto connection = control->newConnection();
    connection->setClient(u"001");
    connection->setApplicationServer(QStringLiteral("https://127.0.0.1:%1").arg(port).toStdU16String());
    // A user per row, so that no row finds the kept connection of another.
    connection->setUser(QString::fromLatin1(QTest::currentDataTag()).toStdU16String());
    connection->setPassword(u"secret");
    const bool loggedOn = connection->logon(0, true);
    const QString why = QString::fromStdU16String(connection->lastFailure());
    QVERIFY2(loggedOn == trusted, qPrintable(why));
    if (!trusted) {
        QVERIFY2(why.contains(u"certificate"), qPrintable(why));
        QVERIFY2(why.contains(sap::soap::CompanyAuthoritiesPath()), qPrintable(why));
    }
    if (loggedOn)
        connection->logoff();
}

void TestSoapTls::bundleFollowsTheSystems()
{
    QFile system(path("system.pem"));
    QVERIFY(system.open(QIODevice::WriteOnly));
    QFile other(path("other.pem"));
    QVERIFY(other.open(QIODevice::ReadOnly));
    const QByteArray systems = other.readAll();
    system.write(systems.trimmed()); // no line end at its end
    system.close();
    QFile company(path("company.pem"));
    QVERIFY(company.open(QIODevice::ReadOnly));
    const QByteArray companys = company.readAll();

    // In addition to the system's: both, the system's first.
    QCOMPARE(sap::soap::TrustedAuthorities(path("system.pem"), path("company.pem")),
        systems.trimmed() + '\n' + companys);
    // Nothing to add: the system's alone, as libcurl has them anyway.
    QVERIFY(sap::soap::TrustedAuthorities(path("system.pem"), path("company.key")).isEmpty());
    QVERIFY(sap::soap::TrustedAuthorities(path("system.pem"), path("missing.pem")).isEmpty());
    // A system without a bundle of its own still gets the company's.
    QCOMPARE(sap::soap::TrustedAuthorities(QString(), path("company.pem")), companys);
}

KOVALIN_TEST_MAIN(TestSoapTls, QCoreApplication)
#include "tst_sap_soap_tls.moc"
