// SPDX-License-Identifier: MIT
#include "LandscapeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

namespace store {

namespace {

struct Service
{
    QString name;
    QString systemId;
    QString server;
    QString routerId;
    QString client;
    QString messageServerId;
};

// What one file says, before services meet the routers and message servers of every file.
struct LandscapeParts
{
    QString error; // empty: read
    bool sawLandscape = false;
    QList<Service> services;
    QHash<QString, QString> routers; // uuid -> router string
    QHash<QString, QString> messageServers; // uuid -> host[:port]
    QStringList includes; // the url of each <Include>
};

QString Attribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

LandscapeParts ParseLandscape(QIODevice &device)
{
    LandscapeParts parts;
    QXmlStreamReader xml(&device);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD) {
            xml.raiseError(QStringLiteral("document type declarations are not accepted"));
            break;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"Landscape") {
            parts.sawLandscape = true;
        } else if (name == u"Service") {
            if (attributes.value(QLatin1String("type")).compare(u"SAPGUI", Qt::CaseInsensitive) == 0)
                parts.services.append({ Attribute(attributes, "name"), Attribute(attributes, "systemid"),
                    Attribute(attributes, "server"), Attribute(attributes, "routerid"),
                    Attribute(attributes, "client"), Attribute(attributes, "msid") });
        } else if (name == u"Router") {
            parts.routers.insert(Attribute(attributes, "uuid"), Attribute(attributes, "router"));
        } else if (name == u"Messageserver") {
            const QString host = Attribute(attributes, "host").trimmed();
            const QString port = Attribute(attributes, "port").trimmed();
            parts.messageServers.insert(
                Attribute(attributes, "uuid"), port.isEmpty() ? host : host + u':' + port);
        } else if (name == u"Include") {
            parts.includes.append(Attribute(attributes, "url"));
        }
    }
    if (xml.hasError())
        parts.error = xml.errorString();
    else if (!parts.sawLandscape)
        parts.error = QStringLiteral("no Landscape element");
    return parts;
}

LandscapeParts ParseLandscapeFile(const QString &path)
{
    QFile file(path);
    LandscapeParts parts;
    if (!file.open(QIODevice::ReadOnly))
        parts.error = file.errorString();
    else if (file.size() > landscape::FileLimit)
        parts.error = QStringLiteral("larger than %1 bytes").arg(landscape::FileLimit);
    else
        parts = ParseLandscape(file);
    return parts;
}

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

bool Fits(const ProfileProposal &p)
{
    return p.description.size() <= landscape::DescriptionLimit && p.system.size() <= landscape::SystemLimit
        && p.server.size() <= landscape::ServerLimit && p.client.size() <= landscape::ClientLimit;
}

bool Fits(const LoadBalancedService &s)
{
    return s.description.size() <= landscape::DescriptionLimit && s.system.size() <= landscape::SystemLimit
        && s.messageServer.size() <= landscape::ServerLimit && s.group.size() <= landscape::DescriptionLimit;
}

// The first file that defines an id wins.
void AddNew(QHash<QString, QString> &into, const QHash<QString, QString> &from)
{
    for (auto entry = from.cbegin(); entry != from.cend(); ++entry)
        if (!into.contains(entry.key()))
            into.insert(entry.key(), entry.value());
}

// What every file read defines, for the services of all of them.
struct Definitions
{
    QHash<QString, QString> routers;
    QHash<QString, QString> messageServers;

    void add(const LandscapeParts &parts)
    {
        AddNew(routers, parts.routers);
        AddNew(messageServers, parts.messageServers);
    }
};

// A load-balanced service (one with a message server id) as the user is told of it.
LoadBalancedService LoadBalanced(const Service &service, const Definitions &definitions)
{
    const QString server = definitions.messageServers.value(service.messageServerId);
    return { service.name.trimmed(), service.systemId.trimmed(),
        server.isEmpty() ? QString()
                         : BehindRouter(definitions.routers.value(service.routerId).trimmed(), server),
        service.server.trimmed() };
}

// The services of every file read, each with the router (and message server)
// of whichever file defines it.
void Propose(LandscapeRead &result, const QList<Service> &services, const Definitions &definitions)
{
    static const QRegularExpression hostAndPort(QStringLiteral("^\\s*(.+):32([0-9]{2})\\s*$"));
    for (const Service &service : services) {
        const QRegularExpressionMatch m = hostAndPort.match(service.server);
        if (service.name.trimmed().isEmpty()) {
            ++result.skipped;
            continue;
        }
        if (!m.hasMatch()) {
            const LoadBalancedService balanced = LoadBalanced(service, definitions);
            if (service.messageServerId.isEmpty())
                ++result.skipped;
            else if (Fits(balanced))
                result.loadBalanced.append(balanced);
            else
                ++result.refused;
            continue;
        }
        const ProfileProposal proposal { service.name.trimmed(), service.systemId.trimmed(),
            BehindRouter(definitions.routers.value(service.routerId).trimmed(), m.captured(1).trimmed()),
            m.captured(2), service.client.trimmed() };
        if (Fits(proposal))
            result.proposals.append(proposal);
        else
            ++result.refused;
    }
}

// Where an <Include>'s url leads from the including file; empty for none
// this machine can read (another scheme than file:).
QString IncludedPath(const QString &url, const QString &includingFile)
{
    const QDir folder = QFileInfo(includingFile).absoluteDir();
    const QUrl parsed(url.trimmed());
    QString path;
    // A drive letter ("C:/…") is no scheme.
    if (parsed.isLocalFile())
        path = parsed.toLocalFile();
    else if (parsed.scheme().size() <= 1)
        path = QDir::fromNativeSeparators(url.trimmed());
    else
        return {};
    // A Windows path read elsewhere ("/C:/Users/…") is taken by its name beside the including file.
    if (path.startsWith(u'/') && path.size() > 2 && path.at(2) == u':')
        path.remove(0, 1);
    const QString resolved = QDir::isAbsolutePath(path) ? path : folder.filePath(path);
    if (QFileInfo(resolved).isFile())
        return resolved;
    const QString beside = folder.filePath(QFileInfo(path).fileName());
    return QFileInfo(beside).isFile() ? beside : QString();
}

} // namespace

LandscapeRead ReadLandscape(QIODevice &device)
{
    LandscapeRead result;
    const LandscapeParts parts = ParseLandscape(device);
    if (!parts.error.isEmpty()) {
        result.error = parts.error;
        return result;
    }
    Definitions definitions;
    definitions.add(parts);
    Propose(result, parts.services, definitions);
    result.ok = true;
    return result;
}

LandscapeRead ReadLandscapeFile(const QString &path)
{
    LandscapeRead result;
    LandscapeParts first = ParseLandscapeFile(path);
    if (!first.error.isEmpty()) {
        result.error = first.error;
        return result;
    }
    // Breadth first, each file once; a missing or unreadable include is noted,
    // as SAP Logon goes on without it.
    QList<Service> services = first.services;
    Definitions definitions;
    definitions.add(first);
    QList<QPair<QString, QStringList>> pending { { path, first.includes } };
    QSet<QString> read { QFileInfo(path).canonicalFilePath() };
    while (!pending.isEmpty()) {
        const auto [including, urls] = pending.takeFirst();
        for (const QString &url : urls) {
            const QString included = IncludedPath(url, including);
            const QString canonical = QFileInfo(included).canonicalFilePath();
            if (!included.isEmpty() && read.contains(canonical))
                continue;
            if (included.isEmpty() || read.size() >= landscape::IncludeLimit) {
                result.unreadIncludes.append(url);
                continue;
            }
            read.insert(canonical);
            const LandscapeParts parts = ParseLandscapeFile(included);
            if (!parts.error.isEmpty()) {
                result.unreadIncludes.append(url);
                continue;
            }
            services += parts.services;
            definitions.add(parts);
            pending.append({ included, parts.includes });
        }
    }
    Propose(result, services, definitions);
    result.ok = true;
    return result;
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

QString LandscapePickerFolder()
{
    const QString standard = DefaultLandscapePath();
    if (!standard.isEmpty() && QFileInfo(standard).absoluteDir().exists())
        return QFileInfo(standard).absolutePath();
    return QDir::homePath();
}

} // namespace store
