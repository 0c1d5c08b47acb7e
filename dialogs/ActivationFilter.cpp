// SPDX-License-Identifier: MIT
#include "ActivationFilter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace dialogs {

ActivationFilter::ActivationFilter(QWidget &dialog, std::function<void()> onActivate)
    : QObject(&dialog)
    , m_dialog(dialog)
    , m_onActivate(std::move(onActivate))
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ActivationFilter::focusWindowChanged);
}

void ActivationFilter::install(QWidget &dialog, std::function<void()> onActivate)
{
    dialog.installEventFilter(new ActivationFilter(dialog, std::move(onActivate)));
}

void ActivationFilter::focusWindowChanged(QWindow *window)
{
    // Popups and tool tips come and go without the dialog losing its place.
    if (!window || window == m_dialog.windowHandle() || (window->flags() & Qt::WindowType_Mask) == Qt::Popup
        || (window->flags() & Qt::WindowType_Mask) == Qt::ToolTip)
        return;
    m_backFromBox = window->modality() != Qt::NonModal;
}

bool ActivationFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_dialog)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Opened again: whatever box closed before, this is the user's doing.
        m_backFromBox = false;
        break;
    case QEvent::WindowActivate:
        if (!m_backFromBox)
            m_onActivate();
        m_backFromBox = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace dialogs
