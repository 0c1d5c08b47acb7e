// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "store/Notices.h"

// The program's real message boxes, answered as a user answers them: a box is
// answered only once it is the active window and the keyboard focus is inside
// it, by clicking one of its buttons; the focus then goes back to the window
// the box stood over, as on a desktop. For its lifetime every notice, question
// and error box of the program is a real modal QMessageBox.
class ModalBoxes final : public QObject
{
public:
    struct Box
    {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString ownerName; // object name of the window the box stood over
    };

    ModalBoxes();
    ~ModalBoxes() override;
    ModalBoxes(const ModalBoxes &) = delete;
    ModalBoxes &operator=(const ModalBoxes &) = delete;

    QList<Box> boxes; // every box answered, in order
    // Answers for the next boxes; with none left a box gets its OK, Yes or only button.
    QList<QMessageBox::StandardButton> answers;
    // Runs while the box is up and active, before it is answered.
    std::function<void(QMessageBox &)> onBox;
    // False: after a box no window has the focus until the test gives it to one.
    bool focusBackToOwner = true;

    QStringList texts() const;
    // True when no box is open or waiting for its answer.
    bool idle() const;

private:
    void look();

    QTimer m_timer;
    std::unique_ptr<store::NoticeSink> m_previous;
};
