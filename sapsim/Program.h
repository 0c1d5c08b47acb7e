// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "sapsim/Server.h"

namespace sapsim {

struct ProgramOptions
{
    quint16 port = 0;
    ServerConfig server;
};

// Parses the command line (arguments()[0] is the program). nullopt with the
// message for the user, or with *exitNow set when --help/--version was shown.
std::optional<ProgramOptions> parseOptions(const QStringList &arguments, QString *message, bool *exitNow);

// The kovalin-sapsim program: listens, prints "listening on http://127.0.0.1:<port>"
// and serves until SIGTERM or SIGINT.
int runProgram(int argc, char **argv);

} // namespace sapsim
