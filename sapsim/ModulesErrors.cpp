// SPDX-License-Identifier: MIT
// RFC_RAISE_ERROR: the errors SAP's connector tests ask a system for, with
// the keys, texts and message fields those tests meet.
#include "sapsim/Modules.h"

#include "sapsim/ModuleCall.h"

namespace sapsim::modules {

namespace {

const QString FunctionNotSupported = QStringLiteral("Function not supported");

[[noreturn]] void dump(const char *name, const char *text)
{
    throw SystemFailure { QString::fromLatin1(text), QString::fromLatin1(name) };
}

} // namespace

void rfcRaiseError(ModuleCall &call)
{
    const QString method = call.scalar(u"METHOD").trimmed();
    QString type = call.scalar(u"MESSAGETYPE").trimmed().toUpper();
    if (type.isEmpty())
        type = QStringLiteral("E");
    if (method.isEmpty() || method == u"0")
        throw AbapMessage { type, QStringLiteral("SR"), QStringLiteral("006"), FunctionNotSupported, {} };
    if (method == u"1") // MESSAGE ... RAISING
        throw AbapException { QStringLiteral("RAISE_EXCEPTION"), QStringLiteral("SR"), QStringLiteral("006"),
            FunctionNotSupported, type, { QStringLiteral("STRING") } };
    if (method == u"2")
        call.raise(QStringLiteral("RAISE_EXCEPTION")); // a plain RAISE
    if (method == u"3")
        dump("COMPUTE_INT_ZERODIVIDE", "Division by 0 (type I)");
    if (method == u"36") // the dump caught and sent on as a message
        throw AbapMessage { QStringLiteral("E"), QString(), QString(),
            QStringLiteral("Division by 0 (type I)"), {} };
    if (method == u"51")
        dump("BLOCKED_COMMIT", "A database commit was blocked by the application.");
}

} // namespace sapsim::modules
