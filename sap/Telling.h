// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

namespace sap {

// How the user is told what a routine of this layer has to say while its
// logon is still open: such a notice is closed before the Functions control
// is released and the connection logged off. The caller chooses how it is
// told (the program: a box); this layer shows nothing itself.
using Tell = std::function<void(const QString &notice)>;

} // namespace sap
