// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

#include "AnswerParser.h"
#include "Envelope.h"
#include "Metadata.h"

namespace sap::soap {

class HttpSession;

struct CallOutcome
{
    bool succeeded = false;
    long status = 0;
    std::optional<Fault> fault; // what the system said when it refused
};

// One round trip, the answer parsed while it arrives. 200 with the function's
// response: succeeded, data updated. A SOAP fault (ABAP exception, system
// failure), a 500 without one, 401 or 403: not succeeded, data unchanged.
// Throws sap::SapError, data unchanged, when no answer came or it broke off,
// when the answer cannot be read, or for any other status; the texts tell a
// missing or inactive service (404), an HTML page such as a logon form and a
// redirection apart.
CallOutcome Invoke(HttpSession &session, const FunctionInfo &info, FunctionData &data);

// Why a call of function that did not succeed was refused, in one line for
// the log: the HTTP refusal told apart (401 user or password, 403 access
// refused), the ABAP exception, or the system failure's text.
QString RefusalText(const QString &function, const CallOutcome &outcome);

} // namespace sap::soap
