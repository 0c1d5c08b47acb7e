// SPDX-License-Identifier: MIT
#include "Profiles.h"

#include <QVariantList>

#include <algorithm>

#include "LocalDatabase.h"

namespace store {
namespace {

// The statements below spell this mark out as 'X', so a change has to be made in all of them.
const QString DefaultMark = QStringLiteral("X");

const QString SelectDefault = QStringLiteral("SELECT [depict],[id],[ip] from sapconfig where decheck = 'X'");
const QString SelectProfile
    = QStringLiteral("select [SYSTEM],[IP],[NO],[CLIENT],[USERNAME],[PASSWD],[depict],[decheck],[id] "
                     "from sapconfig where [depict] = ?");
const QString SelectProfileById
    = QStringLiteral("select [SYSTEM],[IP],[NO],[CLIENT],[USERNAME],[PASSWD],[depict],[decheck],[id] "
                     "from sapconfig where [id] = ?");
const QString ListProfiles = QStringLiteral("SELECT  [depict] from sapconfig  ");
const QString ListProfileEntries
    = QStringLiteral("SELECT [id],[depict],[decheck] from sapconfig order by [id]");
const QString ClearDefaultMark = QStringLiteral("update sapconfig set decheck = '' where decheck = 'X' ");
const QString InsertProfile = QStringLiteral(
    "insert into sapconfig ([SYSTEM],[IP],[NO],[CLIENT],[USERNAME],[PASSWD],[depict],[decheck]) "
    "values (?,?,?,?,?,?,?,?)");
const QString UpdateProfile = QStringLiteral(
    "update sapconfig set [SYSTEM] = ?,[IP] = ?,[NO] = ?,[CLIENT] = ?,[USERNAME] = ?,[PASSWD] = ?,"
    "[depict] = ?,[decheck] = ? where [id] = ?");
const QString RemoveProfile = QStringLiteral("delete from sapconfig where [id] = ?");

// The insert (id 0) or update of one profile, with its values.
QPair<QString, QVariantList> WriteStatement(const SapProfile &profile)
{
    const bool adding = profile.id == 0;
    // The order must match the placeholders of both statements, since parameters are bound by
    // position.
    QVariantList values { profile.system, profile.server, profile.systemNumber, profile.client, profile.user,
        profile.password, profile.description, profile.isDefault ? DefaultMark : QString() };
    if (!adding)
        values << profile.id;
    return { adding ? InsertProfile : UpdateProfile, values };
}

} // namespace

std::optional<SapProfile> ReadDefaultProfile(platform::AdoQuery &query)
{
    const QStringList row = QueryFirstRow(query, SelectDefault);
    // Also the case when no connection string is set, as QueryFirstRow then returns an empty list.
    if (row.isEmpty())
        return std::nullopt;
    // Fields not selected stay empty while the id is real, so passing this profile to WriteProfile
    // would blank the row's other columns.
    SapProfile profile;
    profile.description = row.value(0);
    profile.id = row.value(1).toInt();
    profile.server = row.value(2);
    profile.isDefault = true;
    return profile;
}

namespace {

std::optional<SapProfile> ProfileFromRow(const QStringList &row)
{
    if (row.size() < 9)
        return std::nullopt;
    return SapProfile { row.at(0), row.at(1), row.at(2), row.at(3), row.at(4), row.at(5), row.at(6),
        row.at(7) == DefaultMark, row.at(8).toInt() };
}

} // namespace

std::optional<SapProfile> ReadProfile(platform::AdoQuery &query, const QString &description)
{
    return ProfileFromRow(QueryFirstRow(query, SelectProfile, { description }));
}

std::optional<SapProfile> ReadProfileById(platform::AdoQuery &query, int id)
{
    return ProfileFromRow(QueryFirstRow(query, SelectProfileById, { id }));
}

QList<ProfileEntry> ProfileEntries(platform::AdoQuery &query)
{
    QList<ProfileEntry> entries;
    for (const QStringList &row : QueryRows(query, ListProfileEntries))
        entries.append({ row.value(0).toInt(), row.value(1), row.value(2) == DefaultMark });
    return entries;
}

QStringList ProfileDescriptions(platform::AdoQuery &query)
{
    return QueryColumn(query, QStringLiteral("depict"), ListProfiles);
}

bool WriteProfile(platform::AdoQuery &query, const SapProfile &profile, QString *lockedBy)
{
    if (profile.isDefault)
        return WriteProfiles(query, { profile }, lockedBy);
    const auto [statement, values] = WriteStatement(profile);
    return ExecSql(query, statement, values, lockedBy);
}

bool WriteProfiles(platform::AdoQuery &query, const QList<SapProfile> &profiles, QString *lockedBy)
{
    QList<QPair<QString, QVariantList>> statements;
    // The old mark goes only together with the new rows.
    if (std::any_of(profiles.begin(), profiles.end(), [](const SapProfile &p) { return p.isDefault; }))
        statements.append({ ClearDefaultMark, {} });
    for (const SapProfile &profile : profiles)
        statements.append(WriteStatement(profile));
    return ExecSqlAll(query, statements, lockedBy);
}

bool DeleteProfile(platform::AdoQuery &query, int id)
{
    return ExecSql(query, RemoveProfile, { id });
}

} // namespace store
