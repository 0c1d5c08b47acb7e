// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace actions {

// The transport a logon went through, for the log: named under the end of a
// description or an execution whenever it is another than the one named last.
class TransportLog final
{
public:
    // The line naming the transport of the last logon, or empty when the log
    // named it last (or there was no logon yet).
    QString line();

private:
    QString m_named;
};

} // namespace actions
