// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class ClientDataSet;
}

// Reads of the SAP data dictionary through RFC_READ_TABLE, each with its own
// logon and logoff under the workbench's default profile.
namespace sap {

inline const QString NullMarker = QStringLiteral("@NULL_");

// name -> 'name' with every single quote doubled.
QString QuoteLiteral(const QString &name);

QString ReadTableValue(const QString &table, const QString &condition, const QString &field);
QString GetFunctionText(const QString &functionName);
QString GetFunctionGroup(const QString &functionName);
QString GetGroupText(const QString &groupName);

// FUNCNAME = '<name>' AND PARAMTYPE = '<kind>'
QString ParameterCondition(const QString &functionName, QChar kind);
void LoadImportParams(platform::ClientDataSet &dataset, const QString &condition);
void LoadExportParams(platform::ClientDataSet &dataset, const QString &condition);
void LoadTableParams(platform::ClientDataSet &dataset, const QString &condition);

bool LoadImportStructure(platform::ClientDataSet &dataset, const QString &structure, const QString &parameter);
bool LoadExportStructure(platform::ClientDataSet &dataset, const QString &structure, const QString &parameter);
bool LoadTableFields(platform::ClientDataSet &dataset, const QString &structure);

} // namespace sap
