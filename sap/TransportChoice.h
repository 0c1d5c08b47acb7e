// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "SapComponents.h"

// Which transport a profile goes through, decided by its application server
// at each logon: an http:// or https:// address -> SOAP-RFC; a host name, an
// IP address or a SAProuter string (/H/...) -> RFC through SAP's NetWeaver RFC
// library when it is there, else SOAP-RFC over HTTPS to that host.
namespace sap {

enum class TransportKind { SoapRfc, NwRfc };

bool IsHttpAddress(const Text &server);
bool IsRouterString(const Text &server);
TransportKind ChooseTransport(const Text &server, bool rfcLibraryLoaded);

// The program's default factory: controls that choose per logon.
std::unique_ptr<ComponentFactory> CreateChoosingFactory();

// One line on the NetWeaver RFC library for the About box and the log: its
// version and file, or why it is not used.
Text RfcLibraryReport();

} // namespace sap
