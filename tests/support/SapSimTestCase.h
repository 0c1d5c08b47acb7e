// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

#include "support/SapSimProcess.h"

// The base of a test object whose tests share one simulated system: Qt's
// test mode on (the program's own folders are temporary ones) and the system
// started, with the options given, before the first test; stopped after the
// last. A failed start fails the program with the simulator's own words.
class SapSimTestCase : public QObject
{
    Q_OBJECT

public:
    explicit SapSimTestCase(const QStringList &simulatorArguments = {});

protected:
    std::optional<SapSimProcess> m_sim;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

private:
    QStringList m_simulatorArguments;
};
