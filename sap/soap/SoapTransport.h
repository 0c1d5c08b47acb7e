// SPDX-License-Identifier: MIT
#pragma once

// The SOAP-RFC transport behind the component layer: SAP's /sap/bc/soap/rfc
// service over HTTP(S), one blocking libcurl handle per connection.

#include <chrono>
#include <cstdint>
#include <memory>

#include "sap/SapComponents.h"

namespace sap::soap {

// The factory of the SOAP-RFC controls.
std::unique_ptr<ComponentFactory> CreateSoapFactory();

// Number of HTTP requests sent since the program started, whatever their outcome.
std::uint64_t RequestCount();

struct Timeouts
{
    std::chrono::milliseconds connect { 10000 }; // establishing TCP and TLS
    std::chrono::milliseconds total { 120000 }; // one whole request and its answer
};
// Apply to every request from now on. Returns the previous values.
Timeouts SetTimeouts(Timeouts timeouts);
Timeouts CurrentTimeouts();

// Forgets every cached function interface and structure definition.
void ForgetMetadata();

} // namespace sap::soap
