// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestWorkbench.h"
#include "support/WindowActivation.h"

// One of the workbench's dialogs on a private database copy: a stand-in
// workbench over the copy, scripted boxes, and another window of the program
// to leave the dialog for. The dialog is made last, when the workbench's
// function name field holds functionName (left untouched when null), and goes
// first.
template <typename Dialog> class DialogFixture
{
public:
    explicit DialogFixture(const QString &functionName = QString())
        : workbench(db.connectionString())
    {
        if (!functionName.isNull())
            workbench.Edit_frcname().setText(functionName);
        other.resize(200, 100);
        form = std::make_unique<Dialog>();
    }
    ~DialogFixture() { form.reset(); }
    DialogFixture(const DialogFixture &) = delete;
    DialogFixture &operator=(const DialogFixture &) = delete;

    [[nodiscard]] bool activate() { return ActivateWindow(*form); }
    [[nodiscard]] bool reactivate() { return ReactivateWindow(*form, other); }

    TestDatabase db;
    TestWorkbench workbench;
    ScriptedNotices notices;
    QWidget other;
    std::unique_ptr<Dialog> form;
};
