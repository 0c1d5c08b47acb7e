// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Description.h"
#include "Report.h"
#include "TablePages.h"
#include "WorkbenchSets.h"
#include "sap/DictionaryCatalog.h"
#include "sap/DictionaryReads.h"
#include "sap/FunctionAttributes.h"
#include "sap/SapLogon.h"

namespace actions {

class TransportLog;

// Describing a function module from the dictionary, in the steps the window
// shows one after the other. Every read of one description goes through one
// logon, held for the action's lifetime.
class DescribeAction final
{
public:
    struct Attributes
    {
        bool read = false; // false: the notices say why, nothing else changes
        sap::FunctionAttributes attributes;
        QStringList notices; // why it was not read; that it is not remote-enabled
    };
    struct Types
    {
        bool shown = false; // false: the logon failed or the function is too large
        QStringList notices;
    };

    // name: as the dictionary knows it (sap::DictionaryFunctionName).
    DescribeAction(QString name, const WorkbenchSets &sets, Description &described);

    // The log entry that opens the description.
    static QString StartLine(const QString &name);
    // The notice for a function that exists but is not remote-enabled.
    static QString NotRemoteNotice(const QString &name);

    // 1. The attributes; a function that is not remote-enabled is noted in
    //    the description.
    Attributes readAttributes();
    // 2. The parameters and the dictionary types they need. The next call
    //    goes by this description, or reads the interface afresh.
    Types readTypes();
    // 3. The datasets reset and filled, the structures expanded, the value
    //    fields as wide as the widest value of their side; returns the
    //    table pages to make.
    QList<TablePage> fill();
    // 4. Every dataset on its first row; the closing log entry.
    Report finish(TransportLog &transports);

private:
    sap::UserAction m_action;
    QString m_name;
    WorkbenchSets m_sets;
    Description &m_described;
    sap::ParametersRead m_read = sap::ParametersRead::LogonFailed;
    QList<sap::DescribedParameter> m_params;
    sap::DictionaryCatalog m_catalog;
};

} // namespace actions
