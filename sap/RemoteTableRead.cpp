// SPDX-License-Identifier: MIT
#include "RemoteTableRead.h"

#include "DictionaryReads.h"
#include "FunctionsScope.h"
#include "SapLogon.h"
#include "store/Workbench.h"

namespace sap {

namespace {

// An OPTIONS row of RFC_READ_TABLE holds at most this many characters.
constexpr qsizetype OptionsRowLength = 72;

// Blank-separated tokens; a quoted literal (its doubled quotes included) is
// one token even when it holds blanks.
QStringList ConditionTokens(const QString &condition)
{
    // Runs of blanks between tokens vanish here, while blanks inside a literal are kept.
    QStringList tokens;
    QString token;
    bool inLiteral = false;
    for (qsizetype i = 0; i < condition.size(); ++i) {
        const QChar c = condition.at(i);
        if (inLiteral) {
            token += c;
            if (c == u'\'') {
                // A doubled quote is taken as a pair and the literal goes on; a single one closes
                // it. In 'O''X' the second and third quotes are such a pair, so the whole text is
                // one token.
                if (i + 1 < condition.size() && condition.at(i + 1) == u'\'')
                    token += condition.at(++i);
                else
                    inLiteral = false;
            }
        } else if (c == u' ') {
            if (!token.isEmpty())
                tokens << std::exchange(token, QString());
        } else {
            token += c;
            inLiteral = c == u'\'';
        }
    }
    // The last token has no blank after it to end it; a literal that was never closed is also
    // delivered here.
    if (!token.isEmpty())
        tokens << token;
    return tokens;
}

QString CurrentProfile()
{
    const auto *workbench = store::FormMain();
    return workbench ? workbench->CurrentProfile() : QString();
}

} // namespace

// Doubles each quote and adds the outer ones: O'X becomes 'O''X'. ConditionTokens relies on this
// doubling to find where a literal ends.
QString QuoteLiteral(const QString &name)
{
    QString doubled = name;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

// Fills rows greedily. A 30-character function name with one kind makes an 81-character
// ParameterCondition: the first row takes 67 characters, up to the second AND, and R3STATE = 'A'
// follows in a row of 14 with its leading blank.
QStringList ConditionRows(const QString &condition)
{
    // A condition that fits is passed on untouched, its blanks included; an empty one gives a
    // single empty row.
    if (condition.size() <= OptionsRowLength)
        return { condition };
    QStringList rows;
    QString row;
    for (const QString &token : ConditionTokens(condition)) {
        if (row.isEmpty()) {
            row = rows.isEmpty() ? token : u' ' + token;
        } else if (row.size() + 1 + token.size() <= OptionsRowLength) {
            row += u' ' + token;
        } else {
            rows << row;
            // A token too long for any row still gets a row of its own; the
            // server then refuses the condition rather than reading a wrong one.
            row = u' ' + token;
        }
    }
    if (!row.isEmpty())
        rows << row;
    return rows;
}

ReadResult RemoteTableRead(const QString &table, const QString &condition, const QStringList &fields,
    const LineSink &eachLine, const ReadReport &report, int rowLimit)
{
    ReadResult result;
    if (!SapLogon(CurrentProfile())) {
        if (report)
            report(result);
        return result;
    }
    FunctionsScope scope;
    try {
        scope.control().setConnection(SapConnection());
        Function &function = scope.control().add(u"RFC_READ_TABLE");
        function.setExport(u"QUERY_TABLE", Value(ToSap(table)));
        if (rowLimit > 0)
            function.setExport(u"ROWCOUNT", Value(rowLimit));

        const QStringList conditionRows = ConditionRows(condition);
        Table &options = function.table(u"OPTIONS");
        for (int row = 1; row <= int(conditionRows.size()); ++row) {
            options.addRow();
            options.setCell(row, 1, Value(ToSap(conditionRows.at(row - 1))));
        }
        Table &fieldTable = function.table(u"FIELDS");
        for (int row = 1; row <= int(fields.size()); ++row) {
            fieldTable.addRow();
            fieldTable.setCell(row, 1, Value(ToSap(fields.at(row - 1))));
        }

        if (!function.call()) {
            result.outcome = ReadOutcome::CallFailed;
        } else {
            Table &data = function.table(u"DATA");
            result.rowCount = data.rowCount();
            result.outcome = ReadOutcome::Read;
            for (int row = 1; row <= result.rowCount; ++row)
                eachLine(FromSap(data.value(row, 1).toText()));
        }
    } catch (...) {
        result.outcome = ReadOutcome::Error;
    }
    if (report)
        report(result);
    return result;
}

QString ReadTableValue(const QString &table, const QString &condition, const QString &field, const Tell &tell)
{
    QString value = NullMarker;
    bool found = false;
    RemoteTableRead(
        table, condition, { field },
        [&](const QString &line) {
            if (!found) {
                value = line;
                found = true;
            }
        },
        [&](const ReadResult &result) {
            switch (result.outcome) {
            case ReadOutcome::LogonFailed:
                value = LogonFailedText();
                break;
            case ReadOutcome::CallFailed:
            case ReadOutcome::Error:
                value = NullMarker;
                tell(CallFailedText());
                break;
            case ReadOutcome::Read:
                if (result.rowCount <= 0)
                    tell(NotFoundText());
                break;
            }
        });
    return value;
}

QString GetFunctionText(const QString &functionName, const Tell &tell)
{
    return ReadTableValue(QStringLiteral("TFTIT"), QStringLiteral("FUNCNAME = ") + QuoteLiteral(functionName),
        QStringLiteral("STEXT"), tell);
}

QString GetFunctionGroup(const QString &functionName, const Tell &tell)
{
    return ReadTableValue(QStringLiteral("V_FDIR"),
        QStringLiteral("FUNCNAME = ") + QuoteLiteral(functionName), QStringLiteral("AREA"), tell);
}

QString GetGroupText(const QString &groupName, const Tell &tell)
{
    return ReadTableValue(QStringLiteral("TLIBT"), QStringLiteral("AREA = ") + QuoteLiteral(groupName),
        QStringLiteral("AREAT"), tell);
}

} // namespace sap
