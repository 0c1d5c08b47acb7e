// SPDX-License-Identifier: MIT
#include "SapLogon.h"

#include <QCoreApplication>
#include <QVariantList>

#include <optional>

#include "FunctionsScope.h"
#include "Secrets.h"
#include "SessionState.h"
#include "store/LocalDatabase.h"
#include "store/PasswordProtection.h"
#include "store/Profiles.h"
#include "store/Workbench.h"

namespace sap {

std::unique_ptr<LogonControl> &SapLogonControl()
{
    return State().logonControl;
}

std::shared_ptr<Connection> &SapConnection()
{
    return State().connection;
}

namespace {

ActionLogon &Action()
{
    return State().action;
}

// Decimal text (an optional sign, then ASCII digits only) as a 32-bit integer.
std::optional<std::int32_t> SystemNumber(const QString &text)
{
    // Accepts "00" as 0 and "+7" as 7; an empty text or a lone sign gives no number.
    const qsizetype start = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.size() == start)
        return std::nullopt;
    // Checked by hand because toInt alone would also accept blanks around the digits.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    // Digits alone do not guarantee a fit: 3000000000 passes the loop but overflows here.
    if (!ok)
        return std::nullopt;
    return std::int32_t(number);
}

// Steps 1 and 2 of every logon: a new control and its connection take the
// place of the previous ones.
void NewLogonState()
{
    SapLogonControl() = Transport().createLogonControl();
    SapConnection() = SapLogonControl()->newConnection();
}

// The text of the error being handled, for the log and the notices.
QString ErrorText()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QCoreApplication::translate("sap", "未知错误");
    }
}

platform::Outcome<> LogonWithValues(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const Secret &password)
{
    const auto number = SystemNumber(systemNumber);
    if (!number)
        return platform::Failure {
            QCoreApplication::translate("sap", "系统编号 \"%1\" 不是十进制数").arg(systemNumber)
        };
    SapConnection()->setSystem(ToSap(system));
    SapConnection()->setClient(ToSap(client));
    SapConnection()->setApplicationServer(ToSap(server));
    SapConnection()->setSystemNumber(*number);
    SapConnection()->setUser(ToSap(user));
    SapConnection()->setPassword(password.text());
    SapLogonControl()->setEnabled(false);
    if (SapConnection()->logon(0, true))
        return {};
    return platform::Failure { FromSap(SapConnection()->lastFailure()) };
}

platform::Outcome<> LogonWithProfile(const QString &description)
{
    try {
        NewLogonState();
        Action().telling = ActionLogon::Telling::AsLogon;
        auto *workbench = store::FormMain();
        if (workbench && workbench->DbConnectionString().isEmpty()) {
            // Start-up has said that the file is missing: no logon was tried.
            Action().telling = ActionLogon::Telling::OwnWords;
            return platform::Failure { QCoreApplication::translate("sap", "配置文件不存在.") };
        }
        if (!workbench)
            return platform::Failure { QCoreApplication::translate("sap", "没有可读取配置的工作台") };
        const auto profile = store::ReadProfile(workbench->ADOQuery_tmp(), description);
        if (!profile) {
            return platform::Failure { description.isEmpty()
                    ? NoDefaultProfileText()
                    : QCoreApplication::translate("sap", "没有连接参数 \"%1\"").arg(description) };
        }
        const Secret password(store::UnprotectPassword(profile->password));
        return LogonWithValues(profile->system, profile->client, profile->server, profile->systemNumber,
            profile->user, password);
    } catch (const store::DatabaseUnreadable &) {
        // The file failed, not SAP: the handler's error box says so.
        throw;
    } catch (const store::UnreadablePassword &unreadable) {
        // No logon is tried: a password that cannot be read would only
        // count as a failed logon against the user. The action tells it at
        // once, as an error; without one the failure says it in its own words.
        const QString why = QString::fromUtf8(unreadable.what());
        if (Action().depth > 0 && Action().tellError) {
            Action().tellError(why);
            Action().telling = ActionLogon::Telling::AlreadyTold;
        } else {
            Action().telling = ActionLogon::Telling::OwnWords;
        }
        return platform::Failure { why };
    } catch (...) {
        return platform::Failure { ErrorText() };
    }
}

} // namespace

platform::Outcome<> SapLogon(const QString &description)
{
    if (Action().depth > 0 && Action().state != ActionLogon::State::None) {
        if (Action().state == ActionLogon::State::LoggedOn)
            return {};
        return platform::Failure { Action().failure };
    }
    std::optional<platform::Outcome<>> loggedOn;
    try {
        loggedOn = LogonWithProfile(description);
    } catch (const store::DatabaseUnreadable &error) {
        // No second read of the file within the action.
        if (Action().depth > 0) {
            Action().state = ActionLogon::State::Failed;
            Action().failure = error.text();
        }
        throw;
    }
    Action().lastFailure = loggedOn->failure();
    if (Action().depth > 0) {
        Action().state = loggedOn->ok() ? ActionLogon::State::LoggedOn : ActionLogon::State::Failed;
        Action().failure = loggedOn->failure();
    }
    return *loggedOn;
}

platform::Outcome<> SapLogonWith(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const QString &password)
{
    try {
        NewLogonState();
        return LogonWithValues(system, client, server, systemNumber, user, Secret(password));
    } catch (...) {
        return platform::Failure { ErrorText() };
    }
}

platform::Outcome<> SapTestConnection(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const QString &password)
{
    if (auto logon = SapLogonWith(system, client, server, systemNumber, user, password); !logon)
        return logon;
    try {
        FunctionsScope scope;
        try {
            scope.control().setConnection(SapConnection());
            Function &function = scope.control().add(u"RFC_READ_TABLE");
            function.setExport(u"QUERY_TABLE", Value(u"T001"));
            if (function.call())
                return {};
            const QString why = FromSap(function.lastFailure());
            return platform::Failure { why.isEmpty()
                    ? QCoreApplication::translate("sap", "读取 T001 失败")
                    : QCoreApplication::translate("sap", "读取 T001 失败: %1").arg(why) };
        } catch (...) {
            return platform::Failure { ErrorText() };
        }
    } catch (...) {
        // The control could not be created: nothing to release, but this
        // logon is still ours to end.
        const QString why = ErrorText();
        SapLogoff();
        return platform::Failure { why };
    }
}

void SapLogoff()
{
    if (Action().depth > 0 && Action().state == ActionLogon::State::LoggedOn)
        return; // the action's logon ends with the action
    try {
        if (SapConnection())
            SapConnection()->logoff();
    } catch (...) {
        // A failed logoff leaves nothing to undo; the control goes regardless.
    }
    SapLogonControl().reset();
}

UserAction::UserAction(Tell tellError)
{
    if (Action().depth++ == 0)
        Action().tellError = std::move(tellError);
}

UserAction::~UserAction()
{
    if (--Action().depth > 0)
        return;
    Action().tellError = nullptr;
    const bool loggedOn = Action().state == ActionLogon::State::LoggedOn;
    Action().state = ActionLogon::State::None;
    Action().failure.clear();
    if (loggedOn)
        SapLogoff();
}

bool UserAction::logonFailed()
{
    return Action().depth > 0 && Action().state == ActionLogon::State::Failed;
}

QString LogonFailedNotice()
{
    const QString &why
        = Action().depth > 0 && !Action().failure.isEmpty() ? Action().failure : Action().lastFailure;
    switch (Action().telling) {
    case ActionLogon::Telling::OwnWords:
        return why;
    case ActionLogon::Telling::AlreadyTold:
        return QString();
    case ActionLogon::Telling::AsLogon:
        break;
    }
    return why.isEmpty() ? LogonFailedText() : LogonFailedText() + u'\n' + why;
}

void TellLogonFailure(const Tell &tell)
{
    if (const QString notice = LogonFailedNotice(); !notice.isEmpty())
        tell(notice);
}

QString LastTransport()
{
    return SapConnection() ? FromSap(SapConnection()->transport()) : QString();
}

} // namespace sap
