// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "TransportInterface.h"

namespace sap {

// QString and the component layer's Text are both UTF-16: each is copied into
// the other as it is, a leading U+FEFF too.
Text ToSap(const QString &text);
QString FromSap(const Text &text);

} // namespace sap
