// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "sapsim/ModuleCall.h"

namespace sapsim {

class Dictionary;

struct TableRows
{
    const Structure *type = nullptr;
    QList<Row> rows; // in storage order; reads return them in this order
};

// The database tables of the simulated system: the dictionary tables
// generated from the declarations, the sample rows of T000 and T001, and what
// a data file adds.
class Database
{
public:
    Database(const Dictionary &dictionary, const QString &client);

    const Dictionary &dictionary() const { return m_dictionary; }
    const QString &client() const { return m_client; }
    const TableRows *table(QStringView name) const;

    Record newRecord(QStringView table) const;
    void insert(const Record &record);

    // Adds the rows of a JSON file {"T001": [{"BUKRS": "...", ...}], ...}.
    // Values are in internal form (DATS YYYYMMDD, RAW hex); a missing MANDT of
    // a client table is the configured client.
    bool loadDataFile(const QString &path, QString *error);

private:
    const Dictionary &m_dictionary;
    QString m_client;
    QHash<QString, TableRows> m_tables;
};

void fillDictionaryTables(Database &db);
void fillSampleRows(Database &db);

} // namespace sapsim
