// SPDX-License-Identifier: MIT
#include "SapSimProfile.h"

#include "TestDatabase.h"
#include "store/PasswordProtection.h"

// Converts the password to its stored form before the insert, and hands on addProfile's result,
// including -1.
int AddSapSimProfile(TestDatabase &db, const QString &depict, const QString &server, const QString &password,
    const QString &systemNumber, const QString &client)
{
    return db.addProfile(
        depict, server, systemNumber, client, SapSimProcess::user(), store::ProtectPassword(password), true);
}
