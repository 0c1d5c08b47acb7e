// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Telling.h"

namespace platform {
class ClientDataSet;
}

// Reads of the SAP data dictionary through RFC_READ_TABLE, each with its own
// logon and logoff under the workbench's default profile.
namespace sap {

inline const QString NullMarker = QStringLiteral("@NULL_");

// name -> 'name' with every single quote doubled.
QString QuoteLiteral(const QString &name);

// The field's value in the first row the condition selects, exactly as
// delivered. NullMarker when the call failed ("接口调用失败." told) or found
// no row ("接口不存在." told); LogonFailedText, with nothing told, when the
// logon failed. An error while the Functions control is created reaches the
// caller.
QString ReadTableValue(
    const QString &table, const QString &condition, const QString &field, const Tell &tell);
// TFTIT-STEXT, V_FDIR-AREA and TLIBT-AREAT of the name.
QString GetFunctionText(const QString &functionName, const Tell &tell);
QString GetFunctionGroup(const QString &functionName, const Tell &tell);
QString GetGroupText(const QString &groupName, const Tell &tell);

// FUNCNAME = '<name>' AND PARAMTYPE = '<kind>' AND R3STATE = 'A' (the active version)
QString ParameterCondition(const QString &functionName, QChar kind);
// One row per FUPARAREF line: characters 1-30 the name, 31.. the reference
// type. Failures are told as notices; the rows appended before stay.
void LoadImportParams(platform::ClientDataSet &dataset, const QString &condition, const Tell &tell);
void LoadExportParams(platform::ClientDataSet &dataset, const QString &condition, const Tell &tell);
void LoadTableParams(platform::ClientDataSet &dataset, const QString &condition, const Tell &tell);

// One parameter of a function module as FUPARAREF lists it.
struct DescribedParameter
{
    QChar kind; // I import, E export, C changing, T table
    QString name;
    QString type; // the reference type (FUPARAREF-STRUCTURE)
};

enum class ParametersRead { Read, LogonFailed, Failed, TooLarge };
// Every parameter of the function's active version, in one read and in the
// order delivered; the exceptions' names go to exceptions where given. At
// most `limit` lines are read; more answer TooLarge. A failed call tells
// "接口调用失败." (Failed); a failed logon tells nothing (LogonFailed).
ParametersRead ReadParameters(const QString &functionName, int limit, QList<DescribedParameter> &parameters,
    const Tell &tell, QStringList *exceptions = nullptr);

// The structure's DD03L components (COMPTYPE S left out) in position order,
// one row each under the parameter's name; true when at least one was read.
// No notices: a failure answers false.
bool LoadImportStructure(
    platform::ClientDataSet &dataset, const QString &structure, const QString &parameter);
bool LoadExportStructure(
    platform::ClientDataSet &dataset, const QString &structure, const QString &parameter);
// Defines the page dataset's text fields from the components (names, INTLEN
// bytes) and opens it empty; false, dataset untouched, when none was read.
bool LoadTableFields(platform::ClientDataSet &dataset, const QString &structure);

} // namespace sap
