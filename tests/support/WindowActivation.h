// SPDX-License-Identifier: MIT
#pragma once

#include <QTest>
#include <QWidget>

// Shows a window and makes it the active one, which runs a dialog's activation
// handler; false when the window system did not get there.
[[nodiscard]] inline bool ActivateWindow(QWidget &window)
{
    if (!window.isVisible()) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
    }
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Leaves the window for another one of the program and comes back to it.
[[nodiscard]] inline bool ReactivateWindow(QWidget &window, QWidget &other)
{
    other.show();
    other.activateWindow();
    return QTest::qWaitForWindowActive(&other) && ActivateWindow(window);
}
