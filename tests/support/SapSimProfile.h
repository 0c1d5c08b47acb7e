// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "support/SapSimProcess.h"

class TestDatabase;

// Adds a default profile that logs on to a kovalin-sapsim at server (its URL)
// as the simulator's user, with the password protected as the workbench
// stores it. Returns the row's id.
int AddSapSimProfile(TestDatabase &db, const QString &depict, const QString &server,
    const QString &password = SapSimProcess::password(), const QString &systemNumber = QStringLiteral("00"),
    const QString &client = SapSimProcess::client());
