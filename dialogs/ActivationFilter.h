// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

namespace dialogs {

// Runs a dialog's activation routine each time the user makes the dialog the
// active window: when it is opened (shown, or raised again by its button) and
// when the user comes back to it from another window. The focus coming back
// from one of the program's own modal boxes (a notice or question shown from a
// handler) is not such an activation: re-reading the dialog then would drop
// what the handler has just shown. The filter belongs to the dialog.
class ActivationFilter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivationFilter)

public:
    static void install(QWidget &dialog, std::function<void()> onActivate);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ActivationFilter(QWidget &dialog, std::function<void()> onActivate);
    void focusWindowChanged(QWindow *window);

    QWidget &m_dialog;
    std::function<void()> m_onActivate;
    // The last window other than the dialog that had the focus was a modal box.
    bool m_backFromBox = false;
};

} // namespace dialogs
