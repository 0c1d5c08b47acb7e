// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

class QIODevice;

// SAP Logon's landscape file (SAPUILandscape.xml): each SAPGUI service with an
// application server becomes a proposal for a connection profile.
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

struct LandscapeRead
{
    bool ok = false; // false: the file is no well-formed landscape (error says why)
    QString error;
    QList<ProfileProposal> proposals; // in file order
    int skipped = 0; // SAPGUI services without an application server (load balancing)
};

// Reads with an XML parser; a document type declaration (and with it every
// entity of its own) is refused, as no landscape file has one.
LandscapeRead ReadLandscape(QIODevice &device);
LandscapeRead ReadLandscapeFile(const QString &path);

// Where SAP Logon keeps the file on Windows (%APPDATA%\SAP\Common); empty
// elsewhere.
QString DefaultLandscapePath();

} // namespace store
