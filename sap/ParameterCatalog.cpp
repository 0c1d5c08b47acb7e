// SPDX-License-Identifier: MIT
// The parameter catalog: one workbench row per FUPARAREF line of a kind.
#include "DictionaryReads.h"
#include "RemoteTableRead.h"
#include "SapLogon.h"
#include "platform/ClientDataSet.h"
#include "platform/Gbk.h"
#include "store/WorkbenchRows.h"

namespace sap {

namespace {

// A FUPARAREF line holds PARAMETER (30 characters) and then STRUCTURE.
constexpr qsizetype ParameterWidth = 30;

template <typename AppendLine>
void LoadParams(const QString &condition, const Tell &tell, AppendLine appendLine)
{
    RemoteTableRead(
        QStringLiteral("FUPARAREF"), condition, { QStringLiteral("PARAMETER"), QStringLiteral("STRUCTURE") },
        [&](const QString &line) { appendLine(line.left(ParameterWidth), line.mid(ParameterWidth)); },
        [&](const ReadResult &result) {
            switch (result.outcome) {
            case ReadOutcome::LogonFailed:
                TellLogonFailure(tell);
                break;
            case ReadOutcome::CallFailed:
            case ReadOutcome::Error:
                tell(CallFailedText());
                break;
            case ReadOutcome::Read:
                break;
            }
        });
}

} // namespace

QString ParameterCondition(const QString &functionName, QChar kind)
{
    return QStringLiteral("FUNCNAME = ") + QuoteLiteral(functionName) + QStringLiteral(" AND PARAMTYPE = ")
        + QuoteLiteral(QString(kind)) + QStringLiteral(" AND R3STATE = 'A'");
}

void LoadImportParams(platform::ClientDataSet &dataset, const QString &condition, const Tell &tell)
{
    LoadParams(condition, tell, [&](const QString &name, const QString &type) {
        store::AppendImportRow(dataset, { name, QString(), type });
    });
}

void LoadExportParams(platform::ClientDataSet &dataset, const QString &condition, const Tell &tell)
{
    LoadParams(condition, tell, [&](const QString &name, const QString &type) {
        store::AppendExportRow(dataset, { name, QString(), type });
    });
}

void LoadTableParams(platform::ClientDataSet &dataset, const QString &condition, const Tell &tell)
{
    LoadParams(condition, tell, [&](const QString &name, const QString &type) {
        store::AppendTableParamRow(dataset, { name, type });
    });
}

ParametersRead ReadParameters(const QString &functionName, int limit, QList<DescribedParameter> &parameters,
    const Tell &tell, QStringList *exceptions)
{
    parameters.clear();
    if (exceptions)
        exceptions->clear();
    int lines = 0;
    const ReadResult result = RemoteTableRead(
        QStringLiteral("FUPARAREF"),
        QStringLiteral("FUNCNAME = ") + QuoteLiteral(functionName) + QStringLiteral(" AND R3STATE = 'A'"),
        { QStringLiteral("PARAMETER"), QStringLiteral("PARAMTYPE"), QStringLiteral("STRUCTURE") },
        [&](const QString &line) {
            if (++lines > limit)
                return;
            const QChar kind = line.size() > ParameterWidth ? line.at(ParameterWidth) : QChar();
            if (kind == u'I' || kind == u'E' || kind == u'C' || kind == u'T') {
                parameters.append({ kind, platform::DropTrailingBlanks(line.left(ParameterWidth)),
                    line.mid(ParameterWidth + 1).trimmed() });
            } else if (kind == u'X' && exceptions) {
                *exceptions << line.left(ParameterWidth).trimmed();
            }
        },
        [&](const ReadResult &result) {
            if (result.outcome == ReadOutcome::CallFailed || result.outcome == ReadOutcome::Error)
                tell(CallFailedText());
        },
        limit + 1);
    switch (result.outcome) {
    case ReadOutcome::LogonFailed:
        return ParametersRead::LogonFailed;
    case ReadOutcome::CallFailed:
    case ReadOutcome::Error:
        parameters.clear();
        if (exceptions)
            exceptions->clear();
        return ParametersRead::Failed;
    case ReadOutcome::Read:
        break;
    }
    return lines > limit ? ParametersRead::TooLarge : ParametersRead::Read;
}

} // namespace sap
