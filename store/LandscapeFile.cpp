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
};

// What one file says, before services meet the routers of every file.
struct LandscapeParts
{
    QString error; // empty: read
    bool sawLandscape = false;
    QList<Service> services;
    QHash<QString, QString> routers; // uuid -> router string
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
                    Attribute(attributes, "client") });
        } else if (name == u"Router") {
            parts.routers.insert(Attribute(attributes, "uuid"), Attribute(attributes, "router"));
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

// The services of every file read, each with the router of whichever file defines it.
void Propose(LandscapeRead &result, const QList<Service> &services, const QHash<QString, QString> &routers)
{
    static const QRegularExpression hostAndPort(QStringLiteral("^\\s*(.+):32([0-9]{2})\\s*$"));
    for (const Service &service : services) {
        const QRegularExpressionMatch m = hostAndPort.match(service.server);
        if (!m.hasMatch() || service.name.trimmed().isEmpty()) {
            ++result.skipped;
            continue;
        }
        const ProfileProposal proposal { service.name.trimmed(), service.systemId.trimmed(),
            BehindRouter(routers.value(service.routerId).trimmed(), m.captured(1).trimmed()), m.captured(2),
            service.client.trimmed() };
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
    Propose(result, parts.services, parts.routers);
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
    QHash<QString, QString> routers = first.routers;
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
            for (auto router = parts.routers.cbegin(); router != parts.routers.cend(); ++router)
                if (!routers.contains(router.key()))
                    routers.insert(router.key(), router.value());
            pending.append({ included, parts.includes });
        }
    }
    Propose(result, services, routers);
    result.ok = true;
    return result;
}

QString DefaultLandscapePath()
{
#ifdef Q_OS_WIN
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
