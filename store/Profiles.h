// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class AdoQuery;
}

// The SAP connection profiles in the table sapconfig: the one home of its
// statements and column order.
namespace store {

// One row of sapconfig.
struct SapProfile
{
    QString system; // [SYSTEM]
    QString server; // [IP], the application server
    QString systemNumber; // [NO]
    QString client; // [CLIENT]
    QString user; // [USERNAME]
    QString password; // [PASSWD], protected as stored (ProtectPassword)
    QString description; // [depict], what the user picks a profile by
    bool isDefault = false; // [decheck] = 'X'
    int id = 0; // [id]; 0 for a profile not written yet

    bool operator==(const SapProfile &) const = default;
};

// The default profile (description, id and server only), for the caption;
// nullopt when no profile is the default. Errors reach the caller.
std::optional<SapProfile> ReadDefaultProfile(platform::AdoQuery &query);

// The profile with this description; nullopt when there is none. Errors
// reach the caller.
std::optional<SapProfile> ReadProfile(platform::AdoQuery &query, const QString &description);

// The profile in the row with this id; nullopt when there is none. Errors
// reach the caller.
std::optional<SapProfile> ReadProfileById(platform::AdoQuery &query, int id);

// The descriptions of all profiles, in the table's order. Errors reach the caller.
QStringList ProfileDescriptions(platform::AdoQuery &query);

// What the profile list shows of one row: the row it stands for, so that
// equal descriptions (left by older versions) are still told apart.
struct ProfileEntry
{
    int id = 0;
    QString description;
    bool isDefault = false;
};

// Every profile's entry, in the table's order. Errors reach the caller.
QList<ProfileEntry> ProfileEntries(platform::AdoQuery &query);

// Inserts the profile (id 0) or changes the row with its id. A default
// profile takes the mark from the previous one in the same transaction, so a
// failed write keeps the previous default. False when the database refused.
// lockedBy as for ExecSql.
bool WriteProfile(platform::AdoQuery &query, const SapProfile &profile, QString *lockedBy = nullptr);

// Writes several profiles as WriteProfile does, all in one transaction: all
// are written or none.
bool WriteProfiles(platform::AdoQuery &query, const QList<SapProfile> &profiles, QString *lockedBy = nullptr);

// Deletes the profile in the row with this id, and no other; false when the
// database refused.
bool DeleteProfile(platform::AdoQuery &query, int id);

} // namespace store
