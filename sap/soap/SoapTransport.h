// SPDX-License-Identifier: MIT
#pragma once

// The SOAP-RFC transport behind the component layer: SAP's /sap/bc/soap/rfc
// service over HTTP(S), one blocking libcurl handle per connection.

#include <chrono>
#include <cstdint>
#include <memory>

#include "sap/TransportInterface.h"

namespace sap::soap {

// The factory of the SOAP-RFC controls.
std::unique_ptr<ComponentFactory> CreateSoapFactory();

// Number of HTTP requests sent since the program started, whatever their outcome.
std::uint64_t RequestCount();

// The whole exchange is not bounded: a call may run on the system for as
// long as it needs, and cutting it here would not stop it there.
struct Timeouts
{
    std::chrono::milliseconds connect { 10000 }; // establishing TCP and TLS
    // No byte sent or received for this long ends the exchange (whole
    // seconds, at least one). The system writes nothing before the function
    // has ended; ten minutes outlast the processing time-out SAP's ICM is
    // usually given.
    std::chrono::seconds silence { 600 };
};
// Apply to every request of the current session from now on (a fresh session
// starts with the defaults). Returns the previous values.
Timeouts SetTimeouts(Timeouts timeouts);
Timeouts CurrentTimeouts();

// Forgets every cached function interface and structure definition.
void ForgetMetadata();

} // namespace sap::soap
