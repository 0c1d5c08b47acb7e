// SPDX-License-Identifier: MIT
#include "CallProgress.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace app {

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// What would start a handler of some other object.
bool StartsHandler(QEvent::Type type)
{
    return IsInput(type) || type == QEvent::Timer || type == QEvent::SockAct;
}

} // namespace

CallProgressWindow::CallProgressWindow(QWidget *parent)
    : QDialog(parent)
    , m_calling(new QLabel(this))
    , m_elapsed(new QLabel(this))
{
    setObjectName(QStringLiteral("CallProgress"));
    setWindowTitle(QStringLiteral("SAP"));
    setWindowModality(Qt::ApplicationModal);
    m_calling->setObjectName(QStringLiteral("Label_calling"));
    m_elapsed->setObjectName(QStringLiteral("Label_elapsed"));
    auto *cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("Button_cancel"));
    cancel->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calling);
    layout->addWidget(m_elapsed);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(cancel, &QPushButton::clicked, this, &CallProgressWindow::cancelRequested);
    // Escape and closing the window cancel as well.
    connect(this, &QDialog::rejected, this, &CallProgressWindow::cancelRequested);
}

void CallProgressWindow::showWaiting(const QString &what, std::chrono::milliseconds elapsed)
{
    m_calling->setText(tr("正在调用 %1").arg(what));
    m_elapsed->setText(tr("已等待 %1 秒").arg(elapsed.count() / 1000));
    if (!m_pointer) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_pointer = true;
    }
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
        Q_EMIT appeared();
    }
}

void CallProgressWindow::finish()
{
    hide();
    if (m_pointer) {
        QGuiApplication::restoreOverrideCursor();
        m_pointer = false;
    }
}

CallProgress::CallProgress(QWidget *window)
    : m_window(window)
{
    qApp->installEventFilter(this);
}

CallProgress::~CallProgress()
{
    delete m_progress;
}

bool CallProgress::stillWaiting(const sap::Text &what, std::chrono::milliseconds elapsed)
{
    if (m_cancelled)
        return false;
    m_waiting = true;
    if (elapsed >= ShowAfter && m_window) {
        if (!m_progress) {
            m_progress = new CallProgressWindow(m_window);
            connect(m_progress, &CallProgressWindow::cancelRequested, this, &CallProgress::cancel);
            connect(m_progress, &CallProgressWindow::appeared, this, [this] { Q_EMIT appeared(m_progress); });
        }
        m_progress->showWaiting(QString::fromStdU16String(what), elapsed);
    }
    // Paints the windows and lets the progress window take its input; the
    // filter keeps everything else away.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !m_cancelled;
}

void CallProgress::done()
{
    m_waiting = false;
    if (m_progress)
        m_progress->finish();
}

void CallProgress::cancel()
{
    if (!m_waiting || m_cancelled)
        return;
    m_cancelled = true;
    m_cancelLevel = QThread::currentThread()->loopLevel();
}

bool CallProgress::belongsToProgress(QObject *receiver) const
{
    if (!m_progress || !m_progress->isVisible())
        return false;
    if (receiver->isWindowType())
        return receiver == m_progress->windowHandle();
    // The window, its widgets and whatever else it owns (a timer, say).
    for (QObject *object = receiver; object; object = object->parent()) {
        if (object == m_progress)
            return true;
    }
    return false;
}

bool CallProgress::eventFilter(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!m_waiting) {
        // The action that was cancelled has ended once input reaches the
        // loop that ran it (a notice box of the action runs a loop of its own).
        if (m_cancelled && IsInput(type) && QThread::currentThread()->loopLevel() <= m_cancelLevel)
            m_cancelled = false;
        return false;
    }
    if (!StartsHandler(type) || belongsToProgress(receiver))
        return false;
    // A window's own timers only bring its paint requests on.
    if (type == QEvent::Timer && receiver->isWindowType())
        return false;
    // A window asked to close stays open (an eaten close event would count as accepted).
    if (type == QEvent::Close)
        event->ignore();
    return true; // input dropped; timers and socket notices come again later
}

CallProgressGuard::CallProgressGuard(QWidget *window)
    : m_previous(sap::SetWaiter(std::make_unique<CallProgress>(window)))
{ }

CallProgressGuard::~CallProgressGuard()
{
    sap::SetWaiter(std::move(m_previous));
}

} // namespace app
