// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The stand-in NetWeaver RFC library's own share of an execution of
// Z_KOV_BIG_TABLE: a bare caller of its C functions (logon, the call, every
// cell of the rows read into one buffer, nothing kept) against the system it
// offers on host, without the workbench around it. Milliseconds; -1 when a
// step failed.
double StandinAlone(const QString &host, int rows);
