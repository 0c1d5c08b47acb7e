// SPDX-License-Identifier: MIT
// A user in front of the workbench's progress window, for the window's tests.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/CallProgress.h"

// A user in front of the progress window: once it appears, looks at it every
// 50 ms (a timer the window owns, so that it runs while the call waits) and
// presses Cancel when ready() says so.
class UserAtProgress final
{
public:
    std::function<void(app::CallProgressWindow &)> meanwhile; // runs at every look
    std::function<bool(app::CallProgressWindow &)> ready = [](app::CallProgressWindow &) { return true; };
    QElapsedTimer sinceStart;
    qint64 appearedAfter = -1;
    QElapsedTimer sinceCancel;
    QString calling;
    QString elapsedText;

    UserAtProgress()
    {
        auto *progress = dynamic_cast<app::CallProgress *>(sap::CurrentWaiter());
        if (!progress)
            return;
        QObject::connect(
            progress, &app::CallProgress::appeared, progress, [this](app::CallProgressWindow *window) {
                appearedAfter = sinceStart.elapsed();
                auto *timer = new QTimer(window);
                QObject::connect(timer, &QTimer::timeout, timer, [this, window, timer] {
                    calling = window->findChild<QLabel *>(QStringLiteral("Label_calling"))->text();
                    elapsedText = window->findChild<QLabel *>(QStringLiteral("Label_elapsed"))->text();
                    if (meanwhile)
                        meanwhile(*window);
                    if (!ready(*window))
                        return;
                    timer->stop();
                    timer->deleteLater();
                    sinceCancel.start();
                    QTest::mouseClick(
                        window->findChild<QPushButton *>(QStringLiteral("Button_cancel")), Qt::LeftButton);
                });
                timer->start(50);
            });
        sinceStart.start();
    }
};
