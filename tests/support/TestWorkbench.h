// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "platform/AdoQuery.h"
#include "store/Workbench.h"

class QLineEdit;

// A stand-in for the workbench window: registers itself as the program-wide
// workbench for its lifetime (restoring the previous one after), with a
// settable connection string and current profile, its own ADOQuery_tmp, an
// Edit_frcname made on first use (needs a QApplication), and RefreshCaption
// counted.
class TestWorkbench final : public store::Workbench
{
public:
    explicit TestWorkbench(const QString &connectionString = QString());
    ~TestWorkbench() override;
    TestWorkbench(const TestWorkbench &) = delete;
    TestWorkbench &operator=(const TestWorkbench &) = delete;

    void setDbConnectionString(const QString &connectionString) { m_connectionString = connectionString; }
    void setCurrentProfile(const QString &profile) { m_currentProfile = profile; }

    QString DbConnectionString() const override { return m_connectionString; }
    QString CurrentProfile() const override { return m_currentProfile; }
    platform::AdoQuery &ADOQuery_tmp() override { return m_query; }
    QString Edit_frcnameText() const override;
    void setEdit_frcnameText(const QString &name) override;
    void RefreshCaption() override;

    QLineEdit &Edit_frcname();

    int refreshCaptionCalls = 0;
    std::function<void()> onRefreshCaption; // runs inside RefreshCaption

private:
    QString m_connectionString;
    QString m_currentProfile;
    platform::AdoQuery m_query;
    std::unique_ptr<QLineEdit> m_edit;
    store::Workbench *m_previous = nullptr;
};
