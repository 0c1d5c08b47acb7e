// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QLineEdit;

namespace platform {
class AdoQuery;
}

namespace store {

// The members of the workbench window that the rest of the program uses. The
// window implements it; one program-wide reference reaches it.
class Workbench
{
public:
    virtual ~Workbench() = default;
    virtual QString DbConnectionString() const = 0;
    virtual QString CurrentProfile() const = 0;
    virtual platform::AdoQuery &ADOQuery_tmp() = 0;
    virtual QLineEdit &Edit_frcname() = 0;
    virtual void RefreshCaption() = 0;
};

// The program-wide reference. Null until the workbench registers itself.
Workbench *FormMain();
void SetFormMain(Workbench *workbench);

} // namespace store
