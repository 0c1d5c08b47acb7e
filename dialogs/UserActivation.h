// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace dialogs {

// Tells a dialog's activations by the user (coming back from another window)
// apart from the focus returning after one of the program's own modal boxes:
// a notice or question shown from a handler gives the dialog the focus back
// when it closes, often while that handler is still running, and re-reading
// the dialog then would drop what the user typed.
class UserActivation final
{
public:
    // Sees every event of the dialog; true for an activation by the user.
    bool isUserActivation(const QEvent *event, const QWidget *dialog)
    {
        const QWidget *modal = QApplication::activeModalWidget();
        const bool boxOpen = modal && modal != dialog;
        if (event->type() == QEvent::WindowDeactivate) {
            m_leftForBox = boxOpen;
            return false;
        }
        if (event->type() != QEvent::WindowActivate || boxOpen)
            return false;
        return !std::exchange(m_leftForBox, false);
    }

private:
    bool m_leftForBox = false;
};

} // namespace dialogs
