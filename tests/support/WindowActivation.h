// SPDX-License-Identifier: MIT
#pragma once

#include <QTabWidget>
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

// Makes the window active, brings forward every page the widget sits on (a
// page's parent is its tab widget's stack) and gives the widget the keyboard
// focus, as a click would; false when it did not get it.
[[nodiscard]] inline bool FocusOnItsPages(QWidget &window, QWidget &widget)
{
    if (!ActivateWindow(window))
        return false;
    for (QWidget *w = &widget; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
            if (tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
    }
    widget.setFocus(Qt::MouseFocusReason);
    return QTest::qWaitFor([&] { return widget.hasFocus(); });
}
