// SPDX-License-Identifier: MIT
#include "sapsim/SecuritySessions.h"

#include <QList>
#include <QRandomGenerator>

#include "sapsim/SystemIdentity.h"

namespace sapsim {

// Lets a cookie stand in for a logon by mapping random tokens to users. open stores the user under
// client, colon and token, and resume rebuilds that key from the Cookie header, so a token issued
// for one client finds nothing under another.
QByteArray SecuritySessions::cookieName(const QString &client)
{
    return "SAP_SESSIONID_" + SystemIdentity::systemId().toLatin1() + '_' + client.toLatin1();
}

std::optional<QString> SecuritySessions::resume(const QByteArray &cookieHeader, const QString &client) const
{
    const QByteArray name = cookieName(client);
    for (const QByteArray &pair : cookieHeader.split(';')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0 || pair.left(equals).trimmed() != name)
            continue;
        const auto found = m_users.constFind(client.toLatin1() + ':' + pair.mid(equals + 1).trimmed());
        // An unknown token does not end the search: a later pair of the same name may still match.
        if (found != m_users.constEnd())
            return *found;
    }
    return std::nullopt;
}

QList<QByteArray> SecuritySessions::open(const QString &user, const QString &client)
{
    QByteArray token(24, '\0');
    QRandomGenerator::system()->generate(token.begin(), token.end());
    // 24 bytes become 32 characters, none of them the semicolon at which resume splits.
    const QByteArray value = token.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    m_users.insert(client.toLatin1() + ':' + value, user);
    return { cookieName(client) + '=' + value + "; path=/; HttpOnly",
        "sap-usercontext=sap-client=" + client.toLatin1() + "; path=/" };
}

} // namespace sapsim
