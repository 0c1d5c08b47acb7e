// SPDX-License-Identifier: MIT
#include "Favourites.h"

#include <QVariantList>

#include "LocalDatabase.h"

namespace store {

namespace {

// The first row of the name other than id; 0 when there is none.
int FirstOtherRow(platform::AdoQuery &query, int id, const QString &name)
{
    return QueryFirstRow(query,
        QStringLiteral("SELECT MIN([ID]) FROM FUNCLIST WHERE [FUNCNAME] = ? AND [ID] <> ?"), { name, id })
        .value(0)
        .toInt();
}

bool HasTestData(platform::AdoQuery &query, int id)
{
    return QueryFirstRow(query, QStringLiteral("SELECT COUNT(*) FROM imptable WHERE [ID] = ?"), { id })
               .value(0)
               .toInt()
        > 0;
}

} // namespace

bool DeletingTakesTestData(platform::AdoQuery &query, int id, const QString &name)
{
    return FirstOtherRow(query, id, name) == 0 && HasTestData(query, id);
}

bool DeleteFavourite(platform::AdoQuery &query, int id, const QString &name)
{
    int heir = 0;
    try {
        heir = FirstOtherRow(query, id, name);
    } catch (const std::exception &) {
        return false;
    }
    QList<QPair<QString, QVariantList>> statements;
    // The data lies under the first row of the name; a later row has none.
    if (heir != 0 && heir > id)
        statements.append({ QStringLiteral("UPDATE imptable SET [ID] = ? WHERE [ID] = ?"), { heir, id } });
    else
        statements.append({ QStringLiteral("DELETE FROM imptable WHERE [ID] = ?"), { id } });
    statements.append({ QStringLiteral("DELETE FROM FUNCLIST WHERE [ID] = ?"), { id } });
    return ExecSqlAll(query, statements);
}

bool MendOrphanedTestData(platform::AdoQuery &query)
{
    QList<QPair<QString, QVariantList>> statements;
    try {
        const QList<QStringList> orphans = QueryRows(query,
            QStringLiteral(
                "SELECT DISTINCT [ID] FROM imptable WHERE [ID] NOT IN (SELECT [ID] FROM FUNCLIST)"));
        for (const QStringList &orphan : orphans) {
            const int id = orphan.value(0).toInt();
            // First rows of the names that came after it and have no data.
            const QList<QStringList> heirs = QueryRows(query,
                QStringLiteral("SELECT MIN([ID]) AS first FROM FUNCLIST GROUP BY [FUNCNAME] "
                               "HAVING MIN([ID]) > ? AND MIN([ID]) NOT IN (SELECT [ID] FROM imptable)"),
                { id });
            if (heirs.size() == 1)
                statements.append({ QStringLiteral("UPDATE imptable SET [ID] = ? WHERE [ID] = ?"),
                    { heirs.first().value(0), id } });
        }
    } catch (const std::exception &) {
        return false;
    }
    return statements.isEmpty() || ExecSqlAll(query, statements);
}

} // namespace store
