// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {
class AdoQuery;
}

namespace store {

// The members of the workbench window that the rest of the program uses. The
// window implements it; the session holds it (FormMain()).
class Workbench
{
public:
    virtual ~Workbench() = default;
    virtual QString DbConnectionString() const = 0;
    virtual QString CurrentProfile() const = 0;
    virtual platform::AdoQuery &ADOQuery_tmp() = 0;
    // The text of the function-name field Edit_frcname, read and written.
    virtual QString Edit_frcnameText() const = 0;
    virtual void setEdit_frcnameText(const QString &name) = 0;
    virtual void RefreshCaption() = 0;
};

// The program-wide reference: the current session's workbench. Null until the
// workbench registers itself.
Workbench *FormMain();
void SetFormMain(Workbench *workbench);

} // namespace store
