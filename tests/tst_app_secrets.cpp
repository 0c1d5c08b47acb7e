// SPDX-License-Identifier: MIT
// Hostile peers on loopback answer the logon with redirections (relative,
// scheme-relative, with user info of their own), refusals and logon pages.
// After each, nothing the workbench showed (boxes, the log pane, the profile
// dialog's connection test), printed (standard output and error) or stored
// (the database file) holds the password, in clear, URL-encoded or as the
// Basic credentials.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <unistd.h>

#include <cstdio>

#include "sap/SapLogon.h"
#include "support/ScriptedServer.h"
#include "support/TestMain.h"
#include "tst_app_workbenchfixture.h"
#include "tst_dialogs_configfixture.h"

namespace {

const QString Password = QStringLiteral("S3cr3t!");

// Every form in which the password could leak.
QList<QByteArray> PasswordForms()
{
    const QByteArray utf8 = Password.toUtf8();
    const QByteArray utf16(
        reinterpret_cast<const char *>(Password.utf16()), Password.size() * qsizetype(sizeof(char16_t)));
    return { utf8, utf16, QUrl::toPercentEncoding(Password), utf8.toBase64(),
        (SapSimProcess::user() + u':' + Password).toUtf8().toBase64() };
}

// The form of the password that text holds, or empty when it holds none.
QByteArray Leaked(const QByteArray &text)
{
    for (const QByteArray &form : PasswordForms()) {
        if (text.contains(form))
            return form;
    }
    return QByteArray();
}

QByteArray Leaked(const QStringList &texts)
{
    const QString joined = texts.join(u'\n');
    const QByteArray utf16(
        reinterpret_cast<const char *>(joined.utf16()), joined.size() * qsizetype(sizeof(char16_t)));
    const QByteArray found = Leaked(joined.toUtf8());
    return found.isEmpty() ? Leaked(utf16) : found;
}

// Standard output and error go to a file while it lives (the test's own
// report among them, so only around an action).
class CapturedOutput final
{
public:
    CapturedOutput()
    {
        m_file.open();
        std::fflush(stdout);
        std::fflush(stderr);
        m_out = dup(STDOUT_FILENO);
        m_err = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CapturedOutput() { restore(); }
    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;

    QByteArray printed()
    {
        restore();
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

private:
    void restore()
    {
        if (m_out < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(m_out, STDOUT_FILENO);
        dup2(m_err, STDERR_FILENO);
        close(m_out);
        close(m_err);
        m_out = m_err = -1;
    }

    QTemporaryFile m_file;
    int m_out = -1;
    int m_err = -1;
};

Reply Head(const QByteArray &statusLine, const QByteArray &headers, const QByteArray &body = QByteArray())
{
    return Reply { { "HTTP/1.1 " + statusLine + "\r\n" + headers
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body } };
}

QByteArray DatabaseBytes(const TestDatabase &db)
{
    QByteArray bytes;
    for (const QString &name : QDir(db.folder()).entryList(QDir::Files)) {
        QFile file(db.folder() + u'/' + name);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(Reply)

class TestAppSecrets final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QStandardPaths::setTestModeEnabled(true);
    }

    void nothingShownHoldsThePassword_data()
    {
        QTest::addColumn<Reply>("reply");
        const QByteArray html = "<html><body>logon</body></html>";
        QTest::newRow("302 to an absolute path") << Head("302 Found", "Location: /sap/public/logon?x=1\r\n");
        QTest::newRow("303 to a relative path") << Head("303 See Other", "Location: logon\r\n");
        QTest::newRow("307 scheme-relative")
            << Head("307 Temporary Redirect", "Location: //127.0.0.1:9/x\r\n");
        QTest::newRow("301 with user info of its own") << Head("301 Moved Permanently",
            "Location: http://" + SapSimProcess::user().toUtf8() + ":" + QUrl::toPercentEncoding(Password)
                + "@127.0.0.1:9/x\r\n");
        QTest::newRow("401 asking for Basic") << Head(
            "401 Unauthorized", "WWW-Authenticate: Basic realm=\"SAP\"\r\nContent-Type: text/html\r\n", html);
        QTest::newRow("200 with a logon page") << Head("200 OK", "Content-Type: text/html\r\n", html);
    }

    void nothingShownHoldsThePassword()
    {
        QFETCH(Reply, reply);
        ScriptedServer server([&](const QByteArray &) -> std::optional<Reply> { return reply; });
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.start());

        {
            // The workbench: a description logs on and fails.
            SimWorkbench bench(url, Password);
            CapturedOutput output;
            bench.describe(QStringLiteral("STFC_CONNECTION"));
            const QByteArray printed = output.printed();
            // The fixed text, and below it the reason, with no password in either.
            QCOMPARE(bench.boxes.notices.size(), 1);
            QVERIFY(bench.boxes.notices.first().startsWith(sap::LogonFailedText() + u'\n'));
            const QStringList shown = bench.boxes.notices + bench.boxes.errors + logMessages(bench.log());
            QVERIFY2(Leaked(shown).isEmpty(), qPrintable(shown.join(u'\n')));
            QVERIFY2(
                Leaked(bench.log().toPlainText().toUtf8()).isEmpty(), qPrintable(bench.log().toPlainText()));
            QVERIFY2(Leaked(printed).isEmpty(), printed.constData());
            QVERIFY(Leaked(DatabaseBytes(bench.db)).isEmpty());
        }
        {
            // The profile dialog's connection test, whose notice says why and which way.
            ConfigFixture f;
            f.addProfile(QStringLiteral("SIM"), Password, true, url);
            f.workbench.setCurrentProfile(QStringLiteral("SIM"));
            QVERIFY(f.activate());
            CapturedOutput output;
            QVERIFY(f.click("Button_test"));
            const QByteArray printed = output.printed();
            QCOMPARE(f.notices.notices.size(), 1);
            QVERIFY(f.notices.notices.first().startsWith(QStringLiteral("sap连接失败.")));
            const QStringList shown = f.notices.notices + f.notices.errors;
            QVERIFY2(Leaked(shown).isEmpty(), qPrintable(shown.join(u'\n')));
            QVERIFY2(Leaked(printed).isEmpty(), printed.constData());
        }
        server.stop();
    }
};

KOVALIN_TEST_MAIN(TestAppSecrets)
#include "tst_app_secrets.moc"
