// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Writing the request that sends a table of `rows` rows of 10 CHAR 10 fields
// back (Z_KOV_BIG_TABLE's ET_ROWS, as a second execution sends it): the
// envelope writer of the transport against a plain C writer of the same XML
// from the same cells (memcpy into one buffer, escaping byte by byte).
struct RequestWriting
{
    double envelopeMs = 0; // median
    double plainMs = 0; // median
    qsizetype envelopeBytes = 0;
    qsizetype plainBytes = 0;
};

RequestWriting measureRequestWriting(int rows, int runs);
