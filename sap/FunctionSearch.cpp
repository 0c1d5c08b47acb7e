// SPDX-License-Identifier: MIT
#include "FunctionSearch.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include "DictionaryReads.h"
#include "RemoteTableRead.h"
#include "SapLogon.h"

namespace sap {

namespace {

// TFDIR-FUNCNAME and TFTIT-STEXT are delivered in slots of these widths.
constexpr int NameWidth = 30;
// Names per TFTIT read: each adds one comparison to the condition.
constexpr int NamesPerTextRead = 40;

bool Report(const ReadResult &result, const Tell &tell)
{
    switch (result.outcome) {
    case ReadOutcome::LogonFailed:
        TellLogonFailure(tell);
        return false;
    case ReadOutcome::CallFailed:
    case ReadOutcome::Error:
        tell(CallFailedText());
        return false;
    case ReadOutcome::Read:
        return true;
    }
    return false;
}

} // namespace

bool IsSearchPattern(const QString &name)
{
    return name.contains(u'*');
}

// Trimming and upper-casing come first, so " rfc_read* " becomes "RFC_READ%".
QString LikePattern(const QString &pattern)
{
    QString like = pattern.trimmed().toUpper();
    like.replace(u'*', u'%');
    return like;
}

// The text between the stars is escaped and joined with ".*": "Z*_GET" becomes "Z.*_GET".
// Anchoring makes the whole name fit, so a pattern without a star matches just that name, in
// either case.
bool MatchesPattern(const QString &name, const QString &pattern)
{
    QStringList parts;
    for (const QString &part : pattern.trimmed().split(u'*'))
        parts << QRegularExpression::escape(part);
    const QRegularExpression re(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

FunctionSearchResult SearchFunctions(const QString &pattern, const Tell &tell, int limit)
{
    FunctionSearchResult result;
    // The directory read and every text read share one logon.
    UserAction action;
    QStringList names;
    // One row more than listed tells that there are more.
    const ReadResult directory = RemoteTableRead(
        QStringLiteral("TFDIR"),
        QStringLiteral("FUNCNAME LIKE ") + QuoteLiteral(LikePattern(pattern))
            + QStringLiteral(" AND FMODE = 'R'"),
        { QStringLiteral("FUNCNAME") },
        [&](const QString &line) {
            const QString name = line.left(NameWidth).trimmed();
            if (MatchesPattern(name, pattern))
                names << name;
        },
        {}, limit + 1);
    if (!Report(directory, tell))
        return result;
    std::sort(names.begin(), names.end());
    result.truncated = directory.rowCount > limit;
    if (names.size() > limit)
        names.resize(limit);

    QHash<QString, QString> texts;
    for (qsizetype from = 0; from < names.size(); from += NamesPerTextRead) {
        QStringList comparisons;
        for (const QString &name : names.mid(from, NamesPerTextRead))
            comparisons << QStringLiteral("FUNCNAME = ") + QuoteLiteral(name);
        const ReadResult read = RemoteTableRead(QStringLiteral("TFTIT"),
            QStringLiteral("SPRAS = SY-LANGU AND ( ") + comparisons.join(QStringLiteral(" OR "))
                + QStringLiteral(" )"),
            { QStringLiteral("FUNCNAME"), QStringLiteral("STEXT") }, [&](const QString &line) {
                texts.insert(line.left(NameWidth).trimmed(), line.mid(NameWidth).trimmed());
            });
        if (!Report(read, tell))
            return result;
    }
    for (const QString &name : std::as_const(names))
        result.matches.append({ name, texts.value(name) });
    result.ok = true;
    return result;
}

} // namespace sap
