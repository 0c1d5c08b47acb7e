// SPDX-License-Identifier: MIT
#include "Metadata.h"

namespace sap::soap {

// Translates names to their XML spelling and finds the position of a field or parameter by name.
// The two index() methods fill empty wire names and rebuild the hashes, so they must run again
// once fields or parameters change. The lookups then give a position, or -1 when nothing matches.
QString WireName(const QString &name)
{
    QString wire = name;
    wire.replace(u'/', QStringLiteral("_-"));
    return wire;
}

void StructureInfo::index()
{
    byWireName.clear();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].wireName.isEmpty())
            fields[i].wireName = WireName(fields[i].name);
        byWireName.insert(fields[i].wireName, i);
    }
}

int StructureInfo::column(QStringView wireName, int expected) const
{
    // Fields nearly always come in line order: try the next one before hashing.
    if (expected >= 0 && expected < fields.size() && fields[expected].wireName == wireName)
        return expected;
    // The hint costs nothing when wrong: with field 2 left out of a line, expected is 2 but the
    // element is field 3, and the hash finds 3.
    return byWireName.value(wireName.toString(), -1);
}

void FunctionInfo::index()
{
    if (wireName.isEmpty())
        wireName = WireName(name);
    m_byName.clear();
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].wireName.isEmpty())
            parameters[i].wireName = WireName(parameters[i].name);
        m_byName.insert(parameters[i].name, i);
    }
}

int FunctionInfo::find(const QString &name) const
{
    const int exact = m_byName.value(name, -1);
    if (exact >= 0)
        return exact;
    // The controls looked names up without regard to case.
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int FunctionInfo::findWire(QStringView wireName) const
{
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].wireName == wireName)
            return i;
    }
    // An exact match anywhere in the list wins over an earlier one that differs only in case.
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].wireName.compare(wireName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace sap::soap
