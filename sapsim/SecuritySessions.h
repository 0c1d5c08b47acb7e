// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace sapsim {

// The security sessions of the simulated system: a request that logs on with
// Basic authentication opens one and gets its cookie
// SAP_SESSIONID_<SID>_<client> (with sap-usercontext); a later request that
// brings the cookie back is let in as that session's user without being
// asked for a password again. Sessions live as long as the server.
class SecuritySessions
{
public:
    // The user of the session whose cookie the Cookie header carries for this client.
    std::optional<QString> resume(const QByteArray &cookieHeader, const QString &client) const;
    // Opens a session for user in client; the Set-Cookie values to send with the answer.
    QList<QByteArray> open(const QString &user, const QString &client);
    qsizetype size() const { return m_users.size(); }

    static QByteArray cookieName(const QString &client);

private:
    QHash<QByteArray, QString> m_users; // cookie value -> user, per client in the name
};

} // namespace sapsim
