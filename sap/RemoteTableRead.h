// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The remote table read that every dictionary reader performs: a logon under
// the workbench's default profile, RFC_READ_TABLE on a new Functions control,
// the DATA lines handed over one by one, then release and logoff.
namespace sap {

enum class ReadOutcome {
    LogonFailed, // no read took place
    CallFailed, // the call reported failure; no line was read
    Read, // the call succeeded; rowCount lines were handed over
    Error, // an error was raised once the Functions control existed
};

struct ReadResult
{
    ReadOutcome outcome = ReadOutcome::LogonFailed;
    int rowCount = 0;
};

using LineSink = std::function<void(const QString &line)>;
// Runs while the Functions control still exists and the logon is still open,
// so that a notice is closed before release and logoff.
using ReadReport = std::function<void(const ReadResult &result)>;

// OPTIONS rows for a condition: one row when it fits into 72 characters,
// otherwise split between tokens (never inside a quoted literal), every row
// after the first beginning with the blank that separated the tokens.
QStringList ConditionRows(const QString &condition);

// An error while the Functions control is being created is not caught; it
// reaches the caller. Every later error, one raised by eachLine included,
// becomes ReadOutcome::Error. A rowLimit above 0 goes to ROWCOUNT: the server
// sends at most that many rows.
ReadResult RemoteTableRead(const QString &table, const QString &condition, const QStringList &fields,
    const LineSink &eachLine, const ReadReport &report = {}, int rowLimit = 0);

} // namespace sap
