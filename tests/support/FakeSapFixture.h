// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "sap/SapLogon.h"
#include "support/FakeTransport.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestWorkbench.h"

// What the tests of the SAP routines over scripted components share: a
// private database copy, a stand-in workbench over it (which a test may take
// away) whose current profile is the given one, the fake components and
// scripted boxes. The logon state that the routines leave behind is cleared
// before the fakes go. Header only: for tests that link the sap library.
class FakeSapFixture final
{
public:
    explicit FakeSapFixture(const QString &profile)
        : m_profile(profile)
    {
        workbench.emplace(db.connectionString());
        workbench->setCurrentProfile(profile);
    }
    ~FakeSapFixture()
    {
        sap::SapLogonControl().reset();
        sap::SapConnection().reset();
    }
    FakeSapFixture(const FakeSapFixture &) = delete;
    FakeSapFixture &operator=(const FakeSapFixture &) = delete;

    // The current profile as the default one, at a server the fakes stand for,
    // its password stored in clear.
    void addDefaultProfile()
    {
        db.addProfile(m_profile, QStringLiteral("sap.example.test"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("DEVELOPER"), QStringLiteral("pw"), true);
    }

    // The operations after the last logon; none without one.
    QStringList afterLastLogon()
    {
        const QStringList &calls = fake.script().calls;
        const qsizetype logon = calls.lastIndexOf(QStringLiteral("logon(0,true)"));
        return logon < 0 ? QStringList() : calls.mid(logon + 1);
    }

    TestDatabase db;
    std::optional<TestWorkbench> workbench;
    FakeTransport fake;
    ScriptedNotices notices;

private:
    QString m_profile;
};
