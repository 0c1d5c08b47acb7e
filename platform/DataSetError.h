// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

#include <QString>

namespace platform {

// The one error type of the platform stand-ins (datasets, queries). Its text is
// what the standard error box shows.
class DataSetError : public std::runtime_error
{
public:
    explicit DataSetError(const QString &text)
        : std::runtime_error(text.toStdString())
    { }
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace platform
