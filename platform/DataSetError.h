// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace platform {

// The one error type of the platform stand-ins (datasets, queries). Its text is
// what the standard error box shows.
class DataSetError : public std::runtime_error
{
public:
    // What failed: the statement or data, or the database file itself.
    enum class Cause {
        Statement, // a malformed statement, a refused row, a missing table
        FileLocked, // another program holds the file locked
        FileUnreadable, // the file cannot be opened or is no database
    };

    explicit DataSetError(const QString &text, Cause cause = Cause::Statement)
        : std::runtime_error(text.toStdString())
        , m_cause(cause)
    { }
    QString text() const { return QString::fromStdString(what()); }
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

} // namespace platform
