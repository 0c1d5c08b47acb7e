// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QPixmap>

namespace widgets {

// The database-wait cursor: an hourglass marked "SQL", hot spot in its middle.
// Needs a QGuiApplication; made once, on first use.
const QCursor &crSQLWait();

// The picture of crSQLWait (32 x 32, transparent around the glass).
QPixmap SqlWaitPicture();

// Shows crSQLWait as the application's override cursor while it lives and
// restores the previous cursor when it goes, also when an exception leaves
// the scope. Nested guards stack.
class WaitCursor final
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_shown = false;
};

} // namespace widgets
