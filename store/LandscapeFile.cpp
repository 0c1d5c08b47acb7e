// SPDX-License-Identifier: MIT
#include "LandscapeFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace store {

namespace {

// Turns a landscape document into proposals for connection profiles, in two steps. ReadLandscape
// first collects the SAPGUI services and the routers in one pass, then resolves each service
// against the routers; this way a router may stand behind the service that refers to it. These raw
// attribute values are trimmed and taken apart only in the second step. Failures are returned in
// LandscapeRead and not thrown.
struct Service
{
    QString name;
    QString systemId;
    QString server;
    QString routerId;
    QString client;
};

// "/H/router/S/3299" and "/H/router/S/3299/H/" both lead to "/H/<host>".
QString BehindRouter(const QString &router, const QString &host)
{
    // Also the case for a router id that is not in the file: the lookup gives an empty text, and
    // the host is used directly.
    if (router.isEmpty())
        return host;
    if (router.endsWith(QStringLiteral("/H/")))
        return router + host;
    return router + QStringLiteral("/H/") + host;
}

} // namespace

LandscapeRead ReadLandscape(QIODevice &device)
{
    LandscapeRead result;
    QXmlStreamReader xml(&device);
    QList<Service> services;
    QHash<QString, QString> routers;
    bool sawLandscape = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD) {
            // Raising the error ourselves sends the refusal down the same path as malformed XML,
            // with this text as the reason.
            xml.raiseError(QStringLiteral("document type declarations are not accepted"));
            break;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"Landscape") {
            sawLandscape = true;
        } else if (name == u"Service") {
            // Services of another type, or without one, are left out silently and do not count as
            // skipped.
            if (attributes.value(QLatin1String("type")).compare(u"SAPGUI", Qt::CaseInsensitive) != 0)
                continue;
            services.append({ attributes.value(QLatin1String("name")).toString(),
                attributes.value(QLatin1String("systemid")).toString(),
                attributes.value(QLatin1String("server")).toString(),
                attributes.value(QLatin1String("routerid")).toString(),
                attributes.value(QLatin1String("client")).toString() });
        } else if (name == u"Router") {
            routers.insert(attributes.value(QLatin1String("uuid")).toString(),
                attributes.value(QLatin1String("router")).toString());
        }
    }
    // An error anywhere discards the services read up to there, so a damaged file gives no partial
    // list.
    if (xml.hasError()) {
        result.error = xml.errorString();
        return result;
    }
    if (!sawLandscape) {
        result.error = QStringLiteral("no Landscape element");
        return result;
    }
    // Accepts ports 3200 to 3299 only and captures the last two digits: "apphost:3207" gives the
    // host "apphost" and the number "07", kept as text for its leading zero.
    static const QRegularExpression hostAndPort(QStringLiteral("^\\s*(.+):32([0-9]{2})\\s*$"));
    for (const Service &service : std::as_const(services)) {
        const QRegularExpressionMatch m = hostAndPort.match(service.server);
        // A service without a name is counted as skipped too, even if its server is usable.
        if (!m.hasMatch() || service.name.trimmed().isEmpty()) {
            ++result.skipped;
            continue;
        }
        // With the router "/H/gate" and the server "apphost:3207", the proposal's server is
        // "/H/gate/H/apphost".
        result.proposals.append({ service.name.trimmed(), service.systemId.trimmed(),
            BehindRouter(routers.value(service.routerId).trimmed(), m.captured(1).trimmed()), m.captured(2),
            service.client.trimmed() });
    }
    // Set even when there is no proposal at all: a landscape without usable services is still a
    // readable one.
    result.ok = true;
    return result;
}

LandscapeRead ReadLandscapeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LandscapeRead result;
        result.error = file.errorString();
        return result;
    }
    return ReadLandscape(file);
}

QString DefaultLandscapePath()
{
#ifdef Q_OS_WIN
    // The path is only put together; whether the file exists shows when it is opened. Without
    // APPDATA the result is empty.
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return QDir(appData).filePath(QStringLiteral("SAP/Common/SAPUILandscape.xml"));
#endif
    return {};
}

} // namespace store
