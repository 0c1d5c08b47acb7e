// SPDX-License-Identifier: MIT
#include "sapsim/Database.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "sapsim/Dictionary.h"

namespace sapsim {

// Keeps the rows of the dictionary's tables in memory, keyed by table name, and adds more from a
// JSON file. The constructor registers each table before the fill functions receive the database,
// because newRecord and insert rely on that entry. A new row goes through newRecord, setValue and
// insert, and table() gives read access to the stored rows. The dictionary is held by reference
// and must outlive the database.
Database::Database(const Dictionary &dictionary, const QString &client)
    : m_dictionary(dictionary)
    , m_client(client)
{
    for (const Structure *structure : dictionary.structures()) {
        if (structure->isTable())
            m_tables.insert(structure->name, TableRows { structure, {} });
    }
    fillDictionaryTables(*this);
    fillSampleRows(*this);
}

const TableRows *Database::table(QStringView name) const
{
    const auto found = m_tables.constFind(name.toString());
    return found == m_tables.cend() ? nullptr : &*found;
}

Record Database::newRecord(QStringView table) const
{
    // The name must be that of a known table; loadDataFile checks this before it calls. For a
    // client table the first field is preset with the client, and a later setValue can replace it.
    const TableRows *rows = this->table(table);
    Q_ASSERT(rows);
    Record record(rows->type);
    if (rows->type->kind == StructureKind::ClientTable)
        record.setValue(rows->type->fields.first().name, m_client);
    return record;
}

void Database::insert(const Record &record)
{
    m_tables[record.type()->name].rows.append(record.values());
}

// error is written without a null check, so the caller must pass a string. Rows inserted before a
// failure stay in the database.
bool Database::loadDataFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("%1 is no JSON object: %2").arg(path, parseError.errorString());
        return false;
    }
    const QJsonObject tables = document.object();
    for (auto table = tables.begin(); table != tables.end(); ++table) {
        if (!this->table(table.key())) {
            *error = QStringLiteral("%1: %2 is no table of the system").arg(path, table.key());
            return false;
        }
        if (!table.value().isArray()) {
            *error = QStringLiteral("%1: the rows of %2 are no array").arg(path, table.key());
            return false;
        }
        for (const QJsonValue &row : table.value().toArray()) {
            Record record = newRecord(table.key());
            const QJsonObject values = row.toObject();
            for (auto value = values.begin(); value != values.end(); ++value) {
                // 17 significant digits are enough to tell any two doubles apart. Values that are
                // neither number nor string become empty text.
                const QString text = value.value().isDouble()
                    ? QString::number(value.value().toDouble(), 'g', 17)
                    : value.value().toString();
                try {
                    record.setValue(value.key(), text);
                } catch (const SystemFailure &failure) {
                    *error = QStringLiteral("%1: %2").arg(path, failure.message);
                    return false;
                }
            }
            insert(record);
        }
    }
    return true;
}

} // namespace sapsim
