// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <chrono>
#include <memory>

#include "TransportInterface.h"

// Which transport a profile goes through, decided by its application server
// at each logon: an http:// or https:// address -> SOAP-RFC; a host name, an
// IP address or a SAProuter string (/H/...) -> SAP GUI's own controls where
// they are installed (Windows), else RFC through SAP's NetWeaver RFC library
// when it is there, else SOAP-RFC over HTTPS to that host.
namespace sap {

enum class TransportKind { SoapRfc, NwRfc, SapGui };

bool IsHttpAddress(const Text &server);
bool IsRouterString(const Text &server);
TransportKind ChooseTransport(const Text &server, bool rfcLibraryLoaded, bool sapGuiControls = false);

// The program's default factory: controls that choose per logon. sapGui:
// SAP GUI's controls (over COM), where they are installed; a host whose
// controls cannot be made goes the next way, and the logon says why.
std::unique_ptr<ComponentFactory> CreateChoosingFactory(std::unique_ptr<ComponentFactory> sapGui = nullptr);

// What the workbench says when SAP GUI's controls are there for 32-bit
// programs only and this 64-bit program cannot load them.
QString ControlsNeed32BitText();

// One line on SAP GUI's controls for the About box: registered, not found,
// or found but not loadable by this program (which build to take). Empty
// where there are none (off Windows).
QString SapGuiControlsReport();

// One line on the NetWeaver RFC library for the About box and the log: its
// version and file, or why it is not used.
Text RfcLibraryReport();

// At the program's end: waits, at most bound, until no step of SAP's library
// that a Cancel left running is still at work; true when none is (the program
// may then end normally, else it leaves without running its exit code under
// them).
bool AbandonedStepsReturned(std::chrono::milliseconds bound);

} // namespace sap
