// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "store/Notices.h"

// Installs itself as the notice sink for its lifetime: records every box and
// answers confirmations from a queue (true when the queue is empty), so no
// test ever waits on a modal box.
class ScriptedNotices final
{
public:
    ScriptedNotices();
    ~ScriptedNotices();
    ScriptedNotices(const ScriptedNotices &) = delete;
    ScriptedNotices &operator=(const ScriptedNotices &) = delete;

    QStringList notices; // texts of "提示" boxes, in order
    QStringList questions; // texts of confirmations, in order
    QStringList errors; // texts of standard error boxes, in order
    QList<bool> answers; // next confirmation answers
    std::function<void(const QString &)> onNotice; // runs inside the box, e.g. to observe state

    void clear()
    {
        notices.clear();
        questions.clear();
        errors.clear();
    }

private:
    class Sink;
    std::unique_ptr<store::NoticeSink> m_previous;
};
