// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>

namespace platform {

// The database-wait cursor: an hourglass marked "SQL".
const QCursor &crSQLWait();

// Shows crSQLWait while it lives; restores the default cursor in every case.
class WaitCursor final
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace platform
