// SPDX-License-Identifier: MIT
#include "Invocation.h"

#include "HttpSession.h"
#include "sap/SapComponents.h"

namespace sap::soap {

namespace {

bool IsXml(const QByteArray &contentType)
{
    const QByteArray type = contentType.toLower();
    return type.contains("xml");
}

} // namespace

CallOutcome Invoke(HttpSession &session, const FunctionInfo &info, FunctionData &data)
{
    const QByteArray request = BuildRequest(info, data);
    HttpAnswer answer = session.post(request);
    CallOutcome outcome;
    outcome.status = answer.status;
    switch (answer.status) {
    case 200:
        outcome.fault = ParseAnswer(answer.body, info, data);
        outcome.succeeded = !outcome.fault.has_value();
        break;
    case 401:
    case 403:
        // A logon page or a closed service: HTML at best, never read as XML.
        outcome.fault
            = Fault { QStringLiteral("HTTP"), QString::number(answer.status), QString(), QString() };
        break;
    case 500:
        if (IsXml(answer.contentType)) {
            try {
                // A fault leaves the values alone; read it into spare ones all the same.
                FunctionData spare = MakeFunctionData(info);
                outcome.fault = ParseAnswer(answer.body, info, spare);
            } catch (const SapError &) {
                outcome.fault.reset();
            }
        }
        if (!outcome.fault) {
            // A server error without a readable fault: a system failure all the same.
            outcome.fault = Fault { QStringLiteral("HTTP"), QStringLiteral("500"), QString(), QString() };
        }
        break;
    default:
        throw SapError("the SOAP-RFC service answered HTTP " + std::to_string(answer.status));
    }
    return outcome;
}

} // namespace sap::soap
