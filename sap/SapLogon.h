// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

#include "SapComponents.h"

// Logon and logoff of the one current SAP logon.
namespace sap {

// The logon state: the control of the current logon and its connection.
extern std::unique_ptr<LogonControl> SapLogonControl;
extern std::shared_ptr<Connection> SapConnection;

// failure, when given, receives why the routine reported false (for the log
// and the connection test's notice: no such profile, a system number that is
// no number, the connection's own reason, the T001 read's failure); it is
// left empty on success. It never holds the password.

// Logs on with the stored profile whose description equals the given one.
bool SapLogon(const QString &description, QString *failure = nullptr);
bool SapLogonWith(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const QString &password, QString *failure = nullptr);
// True when the values log on and a read of T001 through RFC_READ_TABLE succeeds.
bool SapTestConnection(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const QString &password, QString *failure = nullptr);
void SapLogoff();

inline const QString LogonFailedText = QStringLiteral("SAP系统登录失败,请检查网络连接是否正确.");
inline const QString CallFailedText = QStringLiteral("接口调用失败.");
inline const QString NotFoundText = QStringLiteral("接口不存在.");

Text ToSap(const QString &text);
QString FromSap(const Text &text);

} // namespace sap
