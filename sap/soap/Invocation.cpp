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

// Reads the answer's body with read while it arrives. An answer that broke
// off is reported as the transport's failure, whatever read made of it; one
// that read gave up on is cut off rather than received to its end.
template <typename Read> void ReadBody(HttpSession &session, Read read)
{
    try {
        read(session.body());
    } catch (...) {
        session.abandon();
        throw;
    }
    session.finish();
}

// The received parameters of a response read into answer go over to data.
void TakeReceived(const FunctionInfo &info, FunctionData &answer, FunctionData &data)
{
    for (qsizetype i = 0; i < info.parameters.size(); ++i) {
        if (info.parameters[i].received())
            data[std::size_t(i)] = std::move(answer[std::size_t(i)]);
    }
}

} // namespace

CallOutcome Invoke(HttpSession &session, const FunctionInfo &info, FunctionData &data)
{
    const QByteArray request = BuildRequest(info, data);
    const HttpAnswer answer = session.post(request);
    CallOutcome outcome;
    outcome.status = answer.status;
    switch (answer.status) {
    case 200: {
        // Into spare values until the whole answer is in: one that breaks off
        // after its envelope changes nothing either.
        FunctionData received = MakeFunctionData(info);
        ReadBody(session, [&](QIODevice &body) { outcome.fault = ParseAnswer(body, info, received); });
        outcome.succeeded = !outcome.fault.has_value();
        if (outcome.succeeded)
            TakeReceived(info, received, data);
        break;
    }
    case 401:
    case 403:
        // A logon page or a closed service: HTML at best, never read as XML.
        session.finish();
        outcome.fault
            = Fault { QStringLiteral("HTTP"), QString::number(answer.status), QString(), QString() };
        break;
    case 500:
        if (IsXml(answer.contentType)) {
            ReadBody(session, [&](QIODevice &body) {
                try {
                    // A fault leaves the values alone; read it into spare ones all the same.
                    FunctionData spare = MakeFunctionData(info);
                    outcome.fault = ParseAnswer(body, info, spare);
                } catch (const SapError &) {
                    outcome.fault.reset();
                }
            });
        } else {
            session.finish();
        }
        if (!outcome.fault) {
            // A server error without a readable fault: a system failure all the same.
            outcome.fault = Fault { QStringLiteral("HTTP"), QStringLiteral("500"), QString(), QString() };
        }
        break;
    default:
        session.finish();
        throw SapError("the SOAP-RFC service answered HTTP " + std::to_string(answer.status));
    }
    return outcome;
}

} // namespace sap::soap
