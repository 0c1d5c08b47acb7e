// SPDX-License-Identifier: MIT
#include "Endpoint.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include "sap/TransportInterface.h"

namespace sap::soap {

namespace {

// Turns what was entered as the server into the URL of the service. The prefix test picks one of
// two branches: a full web address is parsed and checked, while a bare host gets its scheme, port
// and path here. Both meet again where the client is set.
bool IsWebAddress(const QString &server)
{
    return server.startsWith(u"http://", Qt::CaseInsensitive)
        || server.startsWith(u"https://", Qt::CaseInsensitive);
}

} // namespace

QUrl SoapEndpoint(const QString &applicationServer, std::int32_t systemNumber, const QString &client)
{
    const QString server = applicationServer.trimmed();
    QUrl url;
    if (IsWebAddress(server)) {
        url = QUrl(server, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
            throw SapError(
                QCoreApplication::translate("sap", "应用服务器不是有效的 http(s) 地址").toStdString());
        if (url.path().isEmpty() || url.path() == u"/")
            url.setPath(QString::fromUtf16(SoapRfcPath));
        url.setFragment(QString());
    } else {
        if (server.isEmpty())
            throw SapError(QCoreApplication::translate("sap", "没有应用服务器").toStdString());
        if (systemNumber < 0 || systemNumber > 99)
            throw SapError(QCoreApplication::translate("sap", "系统编号不在 00 到 99 之间").toStdString());
        url.setScheme(QStringLiteral("https"));
        // A bare IPv6 address is written in brackets by QUrl itself.
        url.setHost(server, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            throw SapError(QCoreApplication::translate("sap", "应用服务器不是有效的主机名").toStdString());
        url.setPort(44300 + systemNumber);
        url.setPath(QString::fromUtf16(SoapRfcPath));
    }
    const QString clientNumber = client.trimmed();
    if (!clientNumber.isEmpty()) {
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("sap-client"));
        query.addQueryItem(QStringLiteral("sap-client"), clientNumber);
        url.setQuery(query);
    }
    return url;
}

QString WithoutUserInfo(const QByteArray &address)
{
    const QUrl url = QUrl::fromEncoded(address.trimmed(), QUrl::StrictMode);
    // Text that is no address could still hold "user:password@": none of it is shown.
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    return url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded);
}

} // namespace sap::soap
