// SPDX-License-Identifier: MIT
#include "Session.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>

#include <mutex>

#include "ErrorInfo.h"
#include "sapsim/SystemIdentity.h"

namespace standin {

namespace {

using nwrfc::RFC_ERROR_INFO;
using nwrfc::RFC_RC;

QSet<const void *> &OpenConnections()
{
    static QSet<const void *> open;
    return open;
}

// Guards OpenConnections() alone, so that RfcCancel never waits for a call.
std::mutex &RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool IsLoopback(const QString &host)
{
    return host.startsWith(QStringLiteral("127.")) || host.compare(u"localhost", Qt::CaseInsensitive) == 0
        || host == u"::1";
}

// The hosts a SAProuter string /H/host/S/port/H/host2/... passes through.
QStringList RouterHosts(const QString &route)
{
    QStringList hosts;
    const QStringList parts = route.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).compare(u"H", Qt::CaseInsensitive) == 0)
            hosts << parts.at(i + 1);
    }
    return hosts;
}

// How a communication failure reads: a block of LOCATION, ERROR and DETAIL lines.
RFC_RC CommunicationFailure(RFC_ERROR_INFO *info, const QString &error, const QString &detail)
{
    return Fail(info, nwrfc::RFC_COMMUNICATION_FAILURE, nwrfc::COMMUNICATION_FAILURE,
        QStringLiteral("RFC_COMMUNICATION_FAILURE"),
        QStringLiteral("LOCATION    CPIC (TCP/IP) on local host\nERROR       %1\nDETAIL      %2")
            .arg(error, detail));
}

RFC_RC NotReached(RFC_ERROR_INFO *info, const QString &host, const QString &number,
    const QString &detail = QStringLiteral("NiPConnect2: connection refused"))
{
    return CommunicationFailure(
        info, QStringLiteral("partner '%1:33%2' not reached").arg(host, number), detail);
}

RFC_RC LogonFailure(RFC_ERROR_INFO *info, const QString &message)
{
    return Fail(
        info, nwrfc::RFC_LOGON_FAILURE, nwrfc::LOGON_FAILURE, QStringLiteral("RFC_LOGON_FAILURE"), message);
}

// kovalin-sapsim's --trace: one line per logon and call, as SOAP-RFC would
// have answered them: a logon as the RFC_PING it is there (401 - when
// refused), a call with 200, or 500 for an exception or a failure.
void Trace(const SimulatedSystem &system, int status, const QString &function)
{
    if (system.config.traceFile.isEmpty())
        return;
    QFile file(system.config.traceFile);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(QStringLiteral("%1 %2\n")
                       .arg(status)
                       .arg(function.isEmpty() ? QStringLiteral("-") : function)
                       .toUtf8());
}

// ISO code or the one-letter key.
QChar Language(const QString &code)
{
    static const QHash<QString, QChar> iso { { QStringLiteral("EN"), u'E' }, { QStringLiteral("DE"), u'D' },
        { QStringLiteral("ZH"), u'1' }, { QStringLiteral("FR"), u'F' }, { QStringLiteral("ES"), u'S' },
        { QStringLiteral("IT"), u'I' }, { QStringLiteral("JA"), u'J' } };
    const QString upper = code.trimmed().toUpper();
    if (upper.size() == 1)
        return upper.at(0);
    return iso.value(upper, u'E');
}

// The message text of an ABAP exception raised with a message, as the
// library writes it; a plain RAISE has only the number.
QString ExceptionMessage(const sapsim::AbapException &exception)
{
    if (exception.messageId.isEmpty())
        return QStringLiteral(" Number:000");
    // The library has no message texts: the variables stand where the text would.
    return QStringLiteral("ID:%1 Type:%2 Number:%3 %4")
        .arg(exception.messageId, exception.messageType, exception.messageNumber,
            exception.variables.join(u' '));
}

void SendValues(FunctionContainer &function, sapsim::ModuleCall &call)
{
    QSet<QString> given;
    const FunctionDesc &desc = function.desc();
    auto &values = function.parameterValues();
    for (std::size_t i = 0; i < desc.parameters.size(); ++i) {
        const sapsim::Parameter &p = *desc.parameters[i];
        const FunctionContainer::Slot &slot = values[i];
        if (p.decl.kind == sapsim::ParamKind::Export || p.decl.kind == sapsim::ParamKind::Exception)
            continue;
        if (slot.table) {
            call.table(p.decl.name) = slot.table->toTableValue();
            call.markSent(p.decl.name);
        } else if (slot.structure) {
            call.setStructure(p.decl.name, sapsim::Record(p.type.structure, slot.row));
        } else if (slot.set) {
            call.setScalar(p.decl.name, slot.scalar);
            given.insert(p.decl.name);
        }
    }
    // Not set: not sent, so the module's default applies. (Whether SAP's
    // library sends an import that was never set is not confirmed.)
    call.applyImportDefaults(given);
}

void ReceiveValues(FunctionContainer &function, const sapsim::ModuleCall &call)
{
    const FunctionDesc &desc = function.desc();
    auto &values = function.parameterValues();
    for (std::size_t i = 0; i < desc.parameters.size(); ++i) {
        const sapsim::Parameter &p = *desc.parameters[i];
        FunctionContainer::Slot &slot = values[i];
        if (p.decl.kind == sapsim::ParamKind::Import || p.decl.kind == sapsim::ParamKind::Exception)
            continue;
        if (slot.table)
            slot.table->takeAnswer(call.table(p.decl.name));
        else if (slot.structure)
            slot.row = call.structure(p.decl.name).values();
        else
            slot.scalar = call.scalar(p.decl.name);
    }
}

// How long --fault stall holds a step: --delay-ms, or 30 s without it.
qint64 StallMs(const SimulatedSystem &system)
{
    return system.config.delayMs > 0 ? system.config.delayMs : 30000;
}

} // namespace

Connection *Open(const Parameters &parameters, RFC_ERROR_INFO *info)
{
    const QString host = parameters.value(QStringLiteral("ASHOST")).trimmed();
    if (host.isEmpty()) {
        InvalidParameter(info, QStringLiteral("Parameter ASHOST, GWHOST, MSHOST or SERVER_PORT is missing."));
        return nullptr;
    }
    // Which of SYSNR, CLIENT and a language SAP's library insists on, and with
    // what text, is not confirmed: here SYSNR and CLIENT are required.
    const QString number = parameters.value(QStringLiteral("SYSNR")).trimmed();
    if (number.isEmpty()) {
        InvalidParameter(info, QStringLiteral("Parameter SYSNR is missing."));
        return nullptr;
    }
    const QString client = parameters.value(QStringLiteral("CLIENT")).trimmed();
    if (client.isEmpty()) {
        InvalidParameter(info, QStringLiteral("Parameter CLIENT is missing."));
        return nullptr;
    }
    // Nothing leaves this machine: every host on the way must be loopback.
    const QString route = parameters.value(QStringLiteral("SAPROUTER")).trimmed();
    for (const QString &hop : RouterHosts(route)) {
        if (!IsLoopback(hop)) {
            NotReached(info, hop, QStringLiteral("99"));
            return nullptr;
        }
    }
    QString problem;
    SimulatedSystem *system = IsLoopback(host) ? SystemFor(host, number, &problem) : nullptr;
    if (!system) {
        NotReached(info, host, number,
            problem.isEmpty() ? QStringLiteral("NiPConnect2: connection refused") : problem);
        return nullptr;
    }
    // A stalled logon: the system takes its time, and no RfcCancel reaches
    // a connection that is not open yet.
    if (system->config.faultOn.isEmpty() && system->config.fault == sapsim::FaultKind::Stall) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < StallMs(*system))
            QThread::msleep(5);
    }
    // An unreachable service switched off every request: the gateway too.
    if (system->config.faultOn.isEmpty() && system->config.fault != sapsim::FaultKind::None
        && system->config.fault != sapsim::FaultKind::Stall) {
        CommunicationFailure(info, QStringLiteral("connection to partner '%1:33%2' broken").arg(host, number),
            QStringLiteral("NiIRead: P=%1; L=%1").arg(host));
        return nullptr;
    }
    if (client != system->config.client) {
        Trace(*system, 401, QString());
        LogonFailure(info, QStringLiteral("Client %1 is not available in this system").arg(client));
        return nullptr;
    }
    // User names do not depend on case, passwords do.
    const QString user = parameters.value(QStringLiteral("USER"));
    if (user.compare(system->config.user, Qt::CaseInsensitive) != 0
        || parameters.value(QStringLiteral("PASSWD")) != system->config.password) {
        Trace(*system, 401, QString());
        LogonFailure(info, QStringLiteral("Name or password is incorrect (repeat logon)"));
        return nullptr;
    }
    Trace(*system, 200, QStringLiteral("RFC_PING"));
    auto *connection = new Connection;
    connection->system = system;
    connection->context.user = system->config.user.toUpper();
    connection->context.client = client;
    connection->context.language = Language(parameters.value(QStringLiteral("LANG")));
    connection->context.deniedTables = system->config.deniedTables;
    {
        std::lock_guard lock(RegistryMutex());
        OpenConnections().insert(connection);
    }
    Ok(info);
    return connection;
}

bool IsOpen(const void *handle)
{
    std::lock_guard lock(RegistryMutex());
    return handle && OpenConnections().contains(handle);
}

bool Cancel(const void *handle)
{
    std::lock_guard lock(RegistryMutex());
    if (!handle || !OpenConnections().contains(handle))
        return false;
    static_cast<Connection *>(const_cast<void *>(handle))->cancelled = true;
    return true;
}

void Close(Connection *connection)
{
    {
        std::lock_guard lock(RegistryMutex());
        OpenConnections().remove(connection);
    }
    delete connection;
}

RFC_RC Interruption(Connection *connection, const QString &function, RFC_ERROR_INFO *info, bool delayed)
{
    SimulatedSystem &system = *connection->system;
    // The system takes its time; a cancel ends the wait. A stall holds only
    // the steps it is switched on for, descriptions included, and then lets them go on.
    const bool stalled = system.config.fault == sapsim::FaultKind::Stall;
    const qint64 wait = stalled ? (system.faulty(function) ? StallMs(system) : 0) : system.config.delayMs;
    QElapsedTimer waited;
    waited.start();
    while ((delayed || stalled) && waited.elapsed() < wait) {
        if (connection->cancelled) {
            Close(connection);
            return Fail(info, nwrfc::RFC_CANCELED, nwrfc::COMMUNICATION_FAILURE,
                QStringLiteral("RFC_CANCELED"), QStringLiteral("Connection was canceled."));
        }
        QThread::msleep(5);
    }
    if (!system.faulty(function) || stalled)
        return Ok(info);
    RFC_RC rc = nwrfc::RFC_OK;
    switch (system.config.fault) {
    case sapsim::FaultKind::Http500:
        // The system took the call and failed in it.
        rc = Fail(info, nwrfc::RFC_ABAP_RUNTIME_FAILURE, nwrfc::ABAP_RUNTIME_FAILURE,
            QStringLiteral("SYSTEM_FAILURE"), QStringLiteral("The server could not process the request"));
        break;
    case sapsim::FaultKind::Malformed:
        rc = Fail(info, nwrfc::RFC_SERIALIZATION_FAILURE, nwrfc::COMMUNICATION_FAILURE,
            QStringLiteral("RFC_SERIALIZATION_FAILURE"),
            QStringLiteral("Invalid data received from partner for function %1").arg(function));
        break;
    default:
        // Dropped, hung up, cut short, switched off: the line is gone.
        rc = CommunicationFailure(info,
            QStringLiteral("connection to partner '%1' broken").arg(sapsim::SystemIdentity::host()),
            QStringLiteral("NiIRead: P=127.0.0.1; L=127.0.0.1"));
        break;
    }
    Close(connection);
    return rc;
}

RFC_RC Invoke(Connection *connection, FunctionContainer &function, RFC_ERROR_INFO *info)
{
    const sapsim::Module &module = *function.desc().module;
    const QString name = module.decl.name;
    SimulatedSystem &system = *connection->system;
    if (const RFC_RC rc = Interruption(connection, name, info); rc != nwrfc::RFC_OK) {
        Trace(system, 500, name);
        return rc;
    }

    sapsim::CallContext context = connection->context;
    context.now = QDateTime::currentDateTime();
    try {
        sapsim::ModuleCall call(module, system.engine->dictionary(), system.engine->database(), context);
        SendValues(function, call);
        module.decl.handler(call);
        ReceiveValues(function, call);
        Trace(system, 200, name);
        return Ok(info);
    } catch (const sapsim::AbapException &exception) {
        Trace(system, 500, name);
        const RFC_RC rc = Fail(info, nwrfc::RFC_ABAP_EXCEPTION, nwrfc::ABAP_APPLICATION_FAILURE,
            exception.name, ExceptionMessage(exception));
        if (!exception.messageId.isEmpty())
            SetAbapMessage(info, exception.messageId, exception.messageType, exception.messageNumber,
                exception.variables);
        else
            SetAbapMessage(info, QString(), QString(), QStringLiteral("000"));
        return rc; // the connection stays
    } catch (const sapsim::AbapMessage &message) {
        Trace(system, 500, name);
        // E and A: the text is key and message; X ends in a short dump.
        const bool dump = message.type == u"X";
        const RFC_RC rc = Fail(info, nwrfc::RFC_ABAP_MESSAGE, nwrfc::ABAP_RUNTIME_FAILURE,
            dump ? QStringLiteral("MESSAGE_TYPE_X") : message.text,
            dump ? QStringLiteral("The current application has triggered a termination with a short dump.")
                 : message.text);
        SetAbapMessage(info, message.id, message.type, message.number, message.variables);
        Close(connection);
        return rc;
    } catch (const sapsim::SystemFailure &failure) {
        Trace(system, 500, name);
        // A short dump, under the name of its runtime error.
        const RFC_RC rc = Fail(info, nwrfc::RFC_ABAP_RUNTIME_FAILURE, nwrfc::ABAP_RUNTIME_FAILURE,
            failure.dump.isEmpty() ? QStringLiteral("SYSTEM_FAILURE") : failure.dump, failure.message);
        Close(connection);
        return rc;
    } catch (const std::exception &error) {
        Trace(system, 500, name);
        const RFC_RC rc = Fail(info, nwrfc::RFC_ABAP_RUNTIME_FAILURE, nwrfc::ABAP_RUNTIME_FAILURE,
            QStringLiteral("SYSTEM_FAILURE"),
            QStringLiteral("Runtime error: %1").arg(QString::fromLocal8Bit(error.what())));
        Close(connection);
        return rc;
    }
}

} // namespace standin
