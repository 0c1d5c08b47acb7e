// SPDX-License-Identifier: MIT
// The failure text of a cancelled call, in the user's language; apart from
// Waiting.cpp, which stays plain C++ for the Windows test program.
#include "Waiting.h"

#include <QCoreApplication>

#include "TextConversion.h"

namespace sap {

Text CancelledText()
{
    return ToSap(QCoreApplication::translate("sap", "已取消"));
}

} // namespace sap
