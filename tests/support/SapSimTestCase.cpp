// SPDX-License-Identifier: MIT
#include "SapSimTestCase.h"

#include <QStandardPaths>
#include <QTest>

SapSimTestCase::SapSimTestCase(const QStringList &simulatorArguments)
    : m_simulatorArguments(simulatorArguments)
{ }

void SapSimTestCase::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_sim.emplace();
    QVERIFY2(m_sim->start(m_simulatorArguments), qPrintable(m_sim->standardError()));
}

void SapSimTestCase::cleanupTestCase()
{
    m_sim.reset();
}
