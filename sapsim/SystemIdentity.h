// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace sapsim {

// Who the simulated system says it is; the values of a public RFC_SYSTEM_INFO
// answer of an ABAP 7.50 developer edition.
struct SystemIdentity
{
    static QString systemId() { return QStringLiteral("NPL"); }
    static QString release() { return QStringLiteral("750"); }
    static QString host() { return QStringLiteral("abap001"); }
};

} // namespace sapsim
