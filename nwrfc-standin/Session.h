// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <atomic>

#include "Systems.h"

// Connections to the simulated systems: the logon, and the invocation of a
// function module through the simulator's engine.
namespace standin {

struct Connection
{
    SimulatedSystem *system = nullptr;
    sapsim::CallContext context;
    std::atomic<bool> cancelled { false }; // set by RfcCancel from another thread
};

// Connection parameters by upper-case name (the library takes names in any case).
using Parameters = QHash<QString, QString>;

// Checks host, system number, client, user and password like a gateway and
// the system behind it. nullptr with *info filled when the logon fails.
Connection *Open(const Parameters &parameters, nwrfc::RFC_ERROR_INFO *info);
bool IsOpen(const void *handle);
// RfcCancel, from any thread and without the library's lock: the call
// running on the connection ends with RFC_CANCELED. False for no open connection.
bool Cancel(const void *handle);
// Ends the connection; the handle is invalid from now on.
void Close(Connection *connection);

// A failure of the network or the gateway on the way to the system, as the
// fault switches ask for it: the connection is closed. RFC_OK when there is
// none for this function.
// --delay-ms holds calls only (delayed), not descriptions. --fault stall holds
// the steps it is switched on for (descriptions too) for --delay-ms, 30 s
// without it, and then lets them go on.
nwrfc::RFC_RC Interruption(
    Connection *connection, const QString &function, nwrfc::RFC_ERROR_INFO *info, bool delayed = true);

// Runs the module with the function's values. Exports, changing parameters
// and every table come back into the function. ABAP exceptions keep the
// connection; runtime failures and messages close it.
nwrfc::RFC_RC Invoke(Connection *connection, FunctionContainer &function, nwrfc::RFC_ERROR_INFO *info);

} // namespace standin
