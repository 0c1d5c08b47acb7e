// SPDX-License-Identifier: MIT
#include "TestWorkbench.h"

#include <QLineEdit>

// Instances nest like a stack: each remembers the workbench registered before it and puts that one
// back when destroyed, so they must go in reverse order of creation.
TestWorkbench::TestWorkbench(const QString &connectionString)
    : m_connectionString(connectionString)
    , m_previous(store::FormMain())
{
    m_query.setObjectName(QStringLiteral("ADOQuery_tmp"));
    store::SetFormMain(this);
}

TestWorkbench::~TestWorkbench()
{
    store::SetFormMain(m_previous);
}

QLineEdit &TestWorkbench::Edit_frcname()
{
    if (!m_edit) {
        m_edit = std::make_unique<QLineEdit>();
        m_edit->setObjectName(QStringLiteral("Edit_frcname"));
    }
    return *m_edit;
}

QString TestWorkbench::Edit_frcnameText() const
{
    return m_edit ? m_edit->text() : QString();
}

void TestWorkbench::setEdit_frcnameText(const QString &name)
{
    Edit_frcname().setText(name);
}

void TestWorkbench::RefreshCaption()
{
    // Counted first, so the hook sees this call included.
    ++refreshCaptionCalls;
    if (onRefreshCaption)
        onRefreshCaption();
}
