// SPDX-License-Identifier: MIT
#include "ModalBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "dialogs/MessageBoxes.h"

ModalBoxes::ModalBoxes()
    // The program's own boxes.
    : m_previous(store::SetNoticeSink(std::make_unique<dialogs::MessageBoxes>()))
{
    // Looking is cheap; the boxes run their own event loops, in which this
    // timer keeps firing.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
    m_timer.start();
}

ModalBoxes::~ModalBoxes()
{
    store::SetNoticeSink(std::move(m_previous));
}

QStringList ModalBoxes::texts() const
{
    QStringList result;
    for (const Box &box : boxes)
        result << box.text;
    return result;
}

bool ModalBoxes::idle() const
{
    return !qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

void ModalBoxes::look()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || QApplication::activeWindow() != box || !box->isActiveWindow())
        return;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || (focus != box && !box->isAncestorOf(focus)))
        return;

    Box seen;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    if (const QWidget *owner = box->parentWidget())
        seen.ownerName = owner->window()->objectName();
    boxes << seen;
    if (onBox)
        onBox(*box);

    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    if (!answers.isEmpty())
        answer = answers.takeFirst();
    else if (seen.buttons.testFlag(QMessageBox::Ok))
        answer = QMessageBox::Ok;
    else if (seen.buttons.testFlag(QMessageBox::Yes))
        answer = QMessageBox::Yes;
    QAbstractButton *button = answer != QMessageBox::NoButton ? box->button(answer) : nullptr;
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (!button)
        qFatal("A box without the button to answer it: %s", qUtf8Printable(seen.text));
    QPointer<QWidget> owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    // A window manager gives the focus back to the window the box stood over
    // once the box is gone, often while the handler that showed it still
    // runs; the offscreen platform gives it to no window, so do it here.
    if (focusBackToOwner && owner && owner->isVisible() && !owner->isActiveWindow())
        QApplication::setActiveWindow(owner);
}
