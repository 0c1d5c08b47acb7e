// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

#include "Telling.h"
#include "TextConversion.h"
#include "TransportInterface.h"
#include "platform/Outcome.h"

// Logon and logoff of the one current SAP logon.
namespace sap {

// The logon state, kept in the current session: the control of the current
// logon and its connection.
std::unique_ptr<LogonControl> &SapLogonControl();
std::shared_ptr<Connection> &SapConnection();

// A failed logon's outcome says why (for the log and the connection test's
// notice: no such profile, a system number that is no number, the
// connection's own reason, the T001 read's failure). It never holds the
// password.

// Logs on with the stored profile whose description equals the given one.
// A profile that cannot be read because the database file itself failed
// (store::DatabaseUnreadable) is no failed logon: that error passes to the
// handler, whose error box tells the user about the file, once per action.
platform::Outcome<> SapLogon(const QString &description);
platform::Outcome<> SapLogonWith(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const QString &password);
// True when the values log on and a read of T001 through RFC_READ_TABLE succeeds.
platform::Outcome<> SapTestConnection(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const QString &password);
void SapLogoff();
// The transport, address and library the current (or last) logon went
// through, as the connection names it; empty before the first logon.
QString LastTransport();
// Introduces the transport where the log and the connection test name it.
inline QString TransportLabel()
{
    return QCoreApplication::translate("sap", "传输: ");
}

// One user action (a description, an execution, the expansion of structures):
// its remote operations share one logon, made by the first of them and ended
// when the action ends, and after a logon that failed no further one is tried
// within the action, so that a wrong password costs one rejected logon per
// action. Inside an action SapLogon answers from that one logon and SapLogoff
// leaves it open. The connection test (SapTestConnection) is no such action.
class UserAction final
{
public:
    // tellError: how the action tells, when it happens, an error that stops
    // its logon before it is tried (a stored password that cannot be read);
    // the program gives its standard error box. An action inside another
    // tells through the outer one's.
    explicit UserAction(Tell tellError = {});
    ~UserAction();
    UserAction(const UserAction &) = delete;
    UserAction &operator=(const UserAction &) = delete;

    // True once a logon of this action has failed.
    static bool logonFailed();
};

// The fixed notices of the dictionary reads and the invocation, in the
// language the user reads.
inline QString LogonFailedText()
{
    return QCoreApplication::translate("sap", "SAP系统登录失败,请检查网络连接是否正确.");
}
inline QString CallFailedText()
{
    return QCoreApplication::translate("sap", "接口调用失败.");
}
inline QString NotFoundText()
{
    return QCoreApplication::translate("sap", "接口不存在.");
}
// Why a logon with the default profile failed when there is none.
inline QString NoDefaultProfileText()
{
    return QCoreApplication::translate("sap", "未选择默认连接");
}
// The notice of a failed logon: the fixed text, and below it why the last
// logon (of the action in progress) failed, as the connection test says it.
// Empty when the action has told that failure as an error (a password that
// cannot be read); the reason alone when no logon could be tried (no
// database file, or such an error outside an action that tells errors).
QString LogonFailedNotice();
// Tells LogonFailedNotice() unless it is empty.
void TellLogonFailure(const Tell &tell);

} // namespace sap
