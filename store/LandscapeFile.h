// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

class QIODevice;

// SAP Logon's landscape file (SAPUILandscape.xml), read as SAP Logon reads
// it: the files it includes (<Include url="…"/>, such as the global
// SAPUILandscapeGlobal.xml) are read too, and a service's SAProuter may be
// defined in any of them, as may the message server of a load-balanced one.
// Each SAPGUI service with an application server becomes a proposal for a
// connection profile.
namespace store {

struct ProfileProposal
{
    QString description; // the service's name
    QString system; // its system id
    QString server; // the host, behind the SAProuter string when the service uses one
    QString systemNumber; // NN of the port 32NN
    QString client; // when the service names one
    bool operator==(const ProfileProposal &other) const = default;
};

// A load-balanced service: SAP Logon reaches it through its system's message
// server and a logon group, which a profile (one application server and its
// instance number) cannot hold. It is not proposed; the user is told what it
// uses, to make its profile with an application server of that group.
struct LoadBalancedService
{
    QString description; // the service's name
    QString system; // its system id
    QString messageServer; // host[:port], behind the SAProuter string; empty: no file read defines it
    QString group; // the logon group
    bool operator==(const LoadBalancedService &other) const = default;
};

// What a proposal may hold, in characters, and what a landscape file may
// weigh: longer texts are no landscape's, and are refused rather than cut.
namespace landscape {
inline constexpr int DescriptionLimit = 256;
inline constexpr int SystemLimit = 8;
inline constexpr int ServerLimit = 1024; // a SAProuter string and the host
inline constexpr int ClientLimit = 3;
inline constexpr qint64 FileLimit = qint64 { 16 } * 1024 * 1024; // bytes, each file
inline constexpr int IncludeLimit = 16; // files read for one import, the first one too
} // namespace landscape

struct LandscapeRead
{
    bool ok = false; // false: the file is no well-formed landscape (error says why)
    QString error;
    QList<ProfileProposal> proposals; // in file order, the included files' after
    QList<LoadBalancedService> loadBalanced; // in file order, the included files' after
    int skipped = 0; // SAPGUI services with neither an application server nor a message server
    int refused = 0; // services with a text longer than its field holds
    QStringList unreadIncludes; // included files that could not be found or read
};

// Reads one file's contents with an XML parser, without following includes; a
// document type declaration (and with it every entity of its own) is refused,
// as no landscape file has one.
LandscapeRead ReadLandscape(QIODevice &device);
// Reads the file and the files it includes: a file: URL or a path, relative
// ones from the including file's folder; one that is not where it says (a
// Windows path read elsewhere) is looked for by its name beside the including
// file. Each file is read once.
LandscapeRead ReadLandscapeFile(const QString &path);

// Where SAP Logon keeps the file on Windows (%APPDATA%\SAP\Common); empty
// elsewhere.
QString DefaultLandscapePath();
// Where the file picker starts: SAP Logon's folder on Windows, the home folder elsewhere.
QString LandscapePickerFolder();

} // namespace store
