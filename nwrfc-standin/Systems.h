// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

#include "Handles.h"
#include "sapsim/Engine.h"
#include "sapsim/Server.h"

// The simulated systems behind the stand-in library, one per loopback
// address and system number. A test (or the demo) offers system NN on host
// 127.0.0.<n> by setting the environment variable KOVALIN_STANDIN_<n>_<NN> to
// kovalin-sapsim's options for it (user, password, client, data file, delay
// and fault switches; "" for the defaults). localhost and ::1 are 127.0.0.1.
// Every other host is "not reached": nothing leaves the machine.
namespace standin {

struct SimulatedSystem
{
    int host = 0; // the last part of 127.0.0.<n>
    QString number; // two digits
    QString options; // as the environment gave them
    sapsim::ServerConfig config;
    std::unique_ptr<sapsim::Engine> engine;

    // The repository: function and type descriptions, looked up in the
    // dictionary on first use and kept (and so kept stale, as SAP's library
    // keeps them) until removed. Removed ones stay allocated, so a handle the
    // client still holds never dangles.
    QHash<QString, FunctionDesc *> functions;
    QHash<QString, TypeDesc *> types;
    std::vector<std::unique_ptr<FunctionDesc>> functionStore;
    std::vector<std::unique_ptr<TypeDesc>> typeStore;

    // Whether the fault switches apply to a call of this function.
    bool faulty(const QString &function) const;
};

// The system at this host and number as the environment defines it now;
// nullptr with *problem for one nobody offers or options that do not parse.
SimulatedSystem *SystemFor(const QString &host, const QString &number, QString *problem);

// The system's description of a module; nullptr when it has none.
const FunctionDesc *DescribeFunction(SimulatedSystem &system, const QString &name);
const TypeDesc *DescribeType(SimulatedSystem &system, const sapsim::Structure &structure);
// True for descriptions this library handed out (they are never freed).
bool IsFunctionDesc(const void *handle);
bool IsTypeDesc(const void *handle);
// Drops a cached description from every system of this system ID.
bool RemoveFunction(const QString &systemId, const QString &name);

} // namespace standin
