// SPDX-License-Identifier: MIT
// The field catalog: the components of a dictionary structure from DD03L.
#include <algorithm>

#include "DictionaryReads.h"
#include "RemoteTableRead.h"
#include "platform/ClientDataSet.h"
#include "platform/Gbk.h"
#include "store/WorkbenchRows.h"

namespace sap {

namespace {

// Line layout: POSITION (4), then INTLEN (6) when asked for, then FIELDNAME.
constexpr qsizetype PositionWidth = 4;
constexpr qsizetype IntLenWidth = 6;

QString ComponentCondition(const QString &structure)
{
    return QStringLiteral("TABNAME = ") + QuoteLiteral(structure)
        + QStringLiteral(" AND COMPTYPE <> 'S' AND AS4LOCAL = 'A'");
}

// The structure's lines in position order (every line starts with the
// zero-padded position), or nothing when the read failed or found no row.
QStringList SortedComponentLines(const QString &structure, const QStringList &fields)
{
    QStringList lines;
    const ReadResult result = RemoteTableRead(QStringLiteral("DD03L"), ComponentCondition(structure), fields,
        [&](const QString &line) { lines << line; });
    if (result.outcome != ReadOutcome::Read)
        return {};
    std::stable_sort(lines.begin(), lines.end(),
        [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return lines;
}

template <typename AppendComponent>
bool LoadStructure(const QString &structure, AppendComponent appendComponent)
{
    try {
        const QStringList lines
            = SortedComponentLines(structure, { QStringLiteral("POSITION"), QStringLiteral("FIELDNAME") });
        for (const QString &line : lines)
            appendComponent(line.mid(PositionWidth));
        return !lines.isEmpty();
    } catch (...) {
        return false;
    }
}

} // namespace

bool LoadImportStructure(platform::ClientDataSet &dataset, const QString &structure, const QString &parameter)
{
    return LoadStructure(structure, [&](const QString &component) {
        store::AppendImportStructRow(dataset, { parameter, component, QString() });
    });
}

bool LoadExportStructure(platform::ClientDataSet &dataset, const QString &structure, const QString &parameter)
{
    return LoadStructure(structure, [&](const QString &component) {
        store::AppendExportStructRow(dataset, { parameter, component, QString() });
    });
}

bool LoadTableFields(platform::ClientDataSet &dataset, const QString &structure)
{
    try {
        const QStringList lines = SortedComponentLines(
            structure, { QStringLiteral("POSITION"), QStringLiteral("INTLEN"), QStringLiteral("FIELDNAME") });
        if (lines.isEmpty())
            return false;
        QStringList names;
        QStringList sizes;
        names.reserve(lines.size());
        sizes.reserve(lines.size());
        for (const QString &line : lines) {
            sizes << line.mid(PositionWidth, IntLenWidth);
            // The column is named by the component: the padding that a
            // transport may deliver after the last field is no part of it.
            names << platform::DropTrailingBlanks(line.mid(PositionWidth + IntLenWidth));
        }
        store::DefineStringFields(dataset, names, sizes);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace sap
