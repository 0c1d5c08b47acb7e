// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "sapsim/Dictionary.h"

namespace sapsim {

class Database;

// One value per flat field of a structure, each in its internal text form.
using Row = QList<QString>;

// An ABAP exception of the called module (SOAP fault with FUNC.Exception).
// Raised with a message (MESSAGE ... RAISING): its class, number, type and
// variables V1 to V4 as well.
struct AbapException
{
    QString name;
    QString messageId;
    QString messageNumber;
    QString text;
    QString messageType = QStringLiteral("E");
    QStringList variables = {}; // V1 to V4
};

// A message of type E, A or X sent without RAISING: the call ends with it
// (RFC_ABAP_MESSAGE over RFC; X is a short dump, MESSAGE_TYPE_X).
struct AbapMessage
{
    QString type;
    QString id;
    QString number;
    QString text;
    QStringList variables;
};

// A failure of the system rather than of the module: unknown function,
// unparseable value, overflow (SOAP fault with rfc:Error). A short dump has
// the name of its runtime error (COMPUTE_INT_ZERODIVIDE); empty for the rest.
struct SystemFailure
{
    QString message;
    QString dump = {};
};

// A structure value with access by field name.
class Record
{
public:
    explicit Record(const Structure *type);
    Record(const Structure *type, Row values);

    const Structure *type() const { return m_type; }
    const Row &values() const { return m_values; }
    QString value(QStringView field) const;
    // Normalises the value to the field's type; throws SystemFailure when the
    // text is no value of that type (a module producing an overflow).
    void setValue(QStringView field, const QString &value);

private:
    qsizetype index(QStringView field) const;

    const Structure *m_type;
    Row m_values;
};

Row initialRow(const Structure &type);

// Rows of a table parameter: stored, or generated on demand while the answer
// is written, so that large tables never sit in memory.
class TableValue
{
public:
    using Generator = std::function<Row(qsizetype)>;

    explicit TableValue(const Structure *type = nullptr)
        : m_type(type)
    { }

    const Structure *type() const { return m_type; }
    qsizetype size() const { return m_generator ? m_generated : m_rows.size(); }
    Row row(qsizetype index) const { return m_generator ? m_generator(index) : m_rows.at(index); }
    Record record(qsizetype index) const { return Record(m_type, row(index)); }
    void append(const Record &record) { m_rows.append(record.values()); }
    void appendRow(const Row &row) { m_rows.append(row); }
    void clear();
    void setGenerator(qsizetype count, Generator generator);

private:
    const Structure *m_type;
    QList<Row> m_rows;
    Generator m_generator;
    qsizetype m_generated = 0;
};

// How answers are written. Captured: as real systems were seen to write them
// (upper-case SOAP-ENV with SOAP-ENC declared first, the request's prefix
// echoed, top-level parameters in alphabetical order, <X></X> for empty
// values, tables the request did not carry left out, & as &#38;). Classic:
// lower-case soap-env, always rfc:, parameters in interface order, <X/>,
// every table answered, &amp;.
enum class AnswerStyle { Captured, Classic };

// What a call sees of the system it runs in.
struct CallContext
{
    QString user;
    QString client;
    QChar language = u'E';
    QDateTime now;
    QStringList deniedTables;
    AnswerStyle style = AnswerStyle::Captured;
};

// The parameters of one call of a module, as the handler sees them. Every
// parameter starts with its initial value; tables know whether the request
// carried them.
class ModuleCall
{
public:
    ModuleCall(const Module &module, const Dictionary &dictionary, const Database &database,
        const CallContext &context);

    const Module &module() const { return m_module; }
    const Dictionary &dictionary() const { return m_dictionary; }
    const Database &database() const { return m_database; }
    const CallContext &context() const { return m_context; }

    QString scalar(QStringView name) const;
    void setScalar(QStringView name, const QString &value); // normalised, throws SystemFailure
    Record structure(QStringView name) const;
    void setStructure(QStringView name, const Record &value);
    TableValue &table(QStringView name);
    const TableValue &table(QStringView name) const;

    void markSent(QStringView table) { m_sent.insert(table.toString()); }
    bool sent(QStringView table) const { return m_sent.contains(table.toString()); }
    // A table parameter the request did not carry comes back empty.
    void clearUnsentTables();
    // Imports the caller did not give take their declared default values.
    void applyImportDefaults(const QSet<QString> &given);

    [[noreturn]] void raise(const QString &exception, const QString &text = QString(),
        const QString &messageId = QString(), const QString &messageNumber = QString()) const;

private:
    const Parameter &parameter(QStringView name) const;

    const Module &m_module;
    const Dictionary &m_dictionary;
    const Database &m_database;
    CallContext m_context;
    QHash<QString, QString> m_scalars;
    QHash<QString, Row> m_structures;
    QHash<QString, TableValue> m_tables;
    QSet<QString> m_sent;
};

} // namespace sapsim
