// SPDX-License-Identifier: MIT
#pragma once

// One fixed conversation with an SAP system through the component layer,
// written down as text, so that two transports can be held to the same
// result: a refused and a good logon, the dictionary reads that describe
// STFC_STRUCTURE, STFC_STRUCTURE executed with the widest value of every
// component type, STFC_CONNECTION with Chinese text, and a call that fails.
// Plain C++ on the object model, so it builds wherever a transport does.

#include <string>

#include "sap/TransportInterface.h"

namespace transport_scenario {

struct Logon
{
    sap::Text system;
    sap::Text client;
    sap::Text applicationServer;
    std::int32_t systemNumber = 0;
    sap::Text user;
    sap::Text password;
};

// The transcript, UTF-8, one line per observation; what depends on the
// clock (dates and times the system fills in) is masked.
std::string Run(sap::ComponentFactory &factory, const Logon &logon);

// The function that failed last in Run(), for the transports that name
// the ABAP exception: its lastFailure() after the call.
std::string LastFailureOfFailingCall(sap::ComponentFactory &factory, const Logon &logon);

} // namespace transport_scenario
