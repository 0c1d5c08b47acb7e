// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include "store/TableFrame.h"

namespace platform {
class ClientDataSet;
}

namespace store {

// A BAPI's return parameter: named RETURN, or typed with one of the BAPIRET
// structures (BAPIRET1, BAPIRET2, BAPIRETURN, BAPIRETURN1).
bool IsBapiReturn(const QString &parameter, const QString &type);

// The error and abort messages (TYPE "E" or "A") that an execution wrote into
// a return parameter: an export structure (component rows of exps) or a table
// page (rows of its dataset; the page's type is the one in tab). One text per
// message, "<parameter>: <TYPE> <ID> <NUMBER> <CODE> <MESSAGE>" with the empty parts
// left out, in parameter and row order.
QStringList BapiErrorMessages(const platform::ClientDataSet &exp, const platform::ClientDataSet &exps,
    const platform::ClientDataSet &tab, const TableFrameList &frames);

} // namespace store
