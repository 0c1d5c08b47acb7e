// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "DictionaryCatalog.h"
#include "DictionaryReads.h"
#include "TransportInterface.h"

namespace sap {

// The interface of the function as its description read it, so that the
// first call after the description need not read the interface again.
// Nothing where a part of it is not known for certain from the dictionary
// (an unknown or generic type, a deep structure, a table of a type without
// fields): the transport then reads the interface itself, as for any call.
std::optional<DescribedInterface> InterfaceFromDescription(const QString &functionName,
    const QList<DescribedParameter> &parameters, const QStringList &exceptions,
    const DictionaryCatalog &catalog);

// Tells the transport of the current logon that the function was described
// again: it forgets the interface it knew and keeps the described one, if any.
void RememberDescription(const QString &functionName, const std::optional<DescribedInterface> &described);

} // namespace sap
