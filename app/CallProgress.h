// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QPointer>

#include <chrono>

#include "sap/Waiting.h"

class QLabel;

namespace app {

// The small modal window of a call that waits: what is called, how long it
// has waited, and Cancel (also Escape and closing the window).
class CallProgressWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CallProgressWindow)

public:
    explicit CallProgressWindow(QWidget *parent);

    // Shows (or updates) the window, with the ordinary pointer over it while
    // the workbench's wait cursor is on; finish() hides it and gives that back.
    void showWaiting(const QString &what, std::chrono::milliseconds elapsed);
    void finish();

Q_SIGNALS:
    // Shown for a call; emitted while the call waits.
    void appeared();
    void cancelRequested();

private:
    QLabel *m_calling;
    QLabel *m_elapsed;
    bool m_pointer = false; // the arrow cursor is pushed
};

// The workbench's sap::Waiter. While a call waits it keeps the windows
// painted and lets input reach the progress window only: clicks, keys and
// closing elsewhere are dropped, and timers and socket notices of other
// objects wait until the call has ended, so no other handler starts in the
// middle of one. After about a second the progress window shows. A Cancel
// holds for the rest of the user action: every further request of it is
// cancelled at once, until input reaches the event loop that ran the action.
class CallProgress final : public QObject, public sap::Waiter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CallProgress)

public:
    // How long a call waits before the progress window shows.
    static constexpr std::chrono::milliseconds ShowAfter { 1000 };

    explicit CallProgress(QWidget *window);
    ~CallProgress() override;

    bool stillWaiting(const sap::Text &what, std::chrono::milliseconds elapsed) override;
    void done() override;

    // The progress window, once made (on the first wait that lasts).
    CallProgressWindow *progressWindow() const { return m_progress; }

Q_SIGNALS:
    // The progress window has been shown for a call that waits.
    void appeared(app::CallProgressWindow *window);

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    bool belongsToProgress(QObject *receiver) const;
    void cancel();

    QPointer<QWidget> m_window;
    QPointer<CallProgressWindow> m_progress;
    bool m_waiting = false;
    bool m_cancelled = false;
    int m_cancelLevel = 0; // event loop level of the cancelled action
};

// Installs a CallProgress over the window for the guard's lifetime.
class CallProgressGuard final
{
public:
    explicit CallProgressGuard(QWidget *window);
    ~CallProgressGuard();
    CallProgressGuard(const CallProgressGuard &) = delete;
    CallProgressGuard &operator=(const CallProgressGuard &) = delete;

private:
    std::unique_ptr<sap::Waiter> m_previous;
};

} // namespace app
