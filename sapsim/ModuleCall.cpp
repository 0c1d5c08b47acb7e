// SPDX-License-Identifier: MIT
#include "sapsim/ModuleCall.h"

namespace sapsim {

namespace {

// Default values are ABAP source text.
QString defaultValue(const QString &source, const CallContext &context)
{
    const QString text = source.trimmed();
    if (text.compare(u"SPACE", Qt::CaseInsensitive) == 0)
        return QString();
    // A quoted literal loses its outer quotes and doubled quotes become single, so 'IT''S' gives
    // IT'S. The size check keeps a lone quote from counting as both ends.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    const QString upper = text.toUpper();
    if (upper == u"SY-LANGU")
        return QString(context.language);
    if (upper == u"SY-UNAME")
        return context.user.toUpper();
    if (upper == u"SY-DATUM")
        return context.now.toString(QStringLiteral("yyyyMMdd"));
    if (upper == u"SY-UZEIT")
        return context.now.toString(QStringLiteral("HHmmss"));
    // Anything else, such as a plain number, is passed on as written; setScalar then checks it
    // against the parameter's type.
    return text;
}

} // namespace

// Values stand at the same index as their fields in type.fields. Record relies on this, since it
// finds a value by the index of its field.
Row initialRow(const Structure &type)
{
    Row row;
    row.reserve(type.fields.size());
    for (const Field &field : type.fields)
        row.append(initialValue(field.type));
    return row;
}

Record::Record(const Structure *type)
    : m_type(type)
    , m_values(initialRow(*type))
{ }

// The values must already be in the order and number of the type's fields; nothing is checked
// here.
Record::Record(const Structure *type, Row values)
    : m_type(type)
    , m_values(std::move(values))
{ }

// Turns the not-found result into SystemFailure, so value and setValue can use the index without a
// check of their own.
qsizetype Record::index(QStringView field) const
{
    const qsizetype at = m_type->indexOf(field);
    if (at < 0)
        throw SystemFailure { QStringLiteral("%1 has no component %2").arg(m_type->name, field) };
    return at;
}

QString Record::value(QStringView field) const
{
    return m_values.at(index(field));
}

void Record::setValue(QStringView field, const QString &value)
{
    const qsizetype at = index(field);
    QString error;
    const auto normalized = normalizeInternal(m_type->fields.at(at).type, value, &error);
    // Failing before the assignment leaves the old value in place, and what is stored is the
    // normalized form, not the text passed in.
    if (!normalized)
        throw SystemFailure { QStringLiteral("%1-%2: %3").arg(m_type->name, field, error) };
    m_values[at] = *normalized;
}

void TableValue::clear()
{
    m_rows.clear();
    m_generator = nullptr;
    m_generated = 0;
}

// Stored rows are dropped, so the table's content comes from the generator alone, with count as
// its announced number of rows.
void TableValue::setGenerator(qsizetype count, Generator generator)
{
    m_rows.clear();
    m_generated = count;
    m_generator = std::move(generator);
}

// Gives each parameter except exceptions an initial value in one of three maps, so a handler can
// read a parameter the request left out.
ModuleCall::ModuleCall(
    const Module &module, const Dictionary &dictionary, const Database &database, const CallContext &context)
    : m_module(module)
    , m_dictionary(dictionary)
    , m_database(database)
    , m_context(context)
{
    for (const Parameter &p : module.params) {
        if (p.decl.kind == ParamKind::Exception)
            continue;
        // Tables are tested first because a table type also has a structure, its line, and would
        // otherwise be stored as a single row.
        if (p.isTable())
            m_tables.insert(p.decl.name, TableValue(p.type.structure));
        else if (p.type.structure)
            m_structures.insert(p.decl.name, initialRow(*p.type.structure));
        else
            m_scalars.insert(p.decl.name, initialValue(p.type.scalar));
    }
}

const Parameter &ModuleCall::parameter(QStringView name) const
{
    const Parameter *p = m_module.param(name);
    if (!p)
        throw SystemFailure { QStringLiteral("%1 has no parameter %2").arg(m_module.decl.name, name) };
    return *p;
}

QString ModuleCall::scalar(QStringView name) const
{
    // Called only for its exception on an unknown name; the result is not needed.
    parameter(name);
    return m_scalars.value(name.toString());
}

void ModuleCall::setScalar(QStringView name, const QString &value)
{
    const Parameter &p = parameter(name);
    if (p.type.structure || p.isTable())
        throw SystemFailure { QStringLiteral("%1 is no elementary parameter").arg(name) };
    QString error;
    const auto normalized = normalizeInternal(p.type.scalar, value, &error);
    if (!normalized)
        throw SystemFailure { QStringLiteral("%1: %2").arg(name, error) };
    m_scalars.insert(p.decl.name, *normalized);
}

Record ModuleCall::structure(QStringView name) const
{
    const Parameter &p = parameter(name);
    if (!p.type.structure || p.isTable())
        throw SystemFailure { QStringLiteral("%1 is no structure parameter").arg(name) };
    // The Record holds a copy of the values. Changes to it reach the call only through
    // setStructure.
    return Record(p.type.structure, m_structures.value(p.decl.name));
}

void ModuleCall::setStructure(QStringView name, const Record &value)
{
    const Parameter &p = parameter(name);
    // Types are compared by pointer, so a structure with equal fields but another definition is
    // refused. An elementary parameter has a null structure and fails here as well.
    if (p.type.structure != value.type() || p.isTable())
        throw SystemFailure { QStringLiteral("%1 is no structure of type %2").arg(name, value.type()->name) };
    m_structures.insert(p.decl.name, value.values());
}

TableValue &ModuleCall::table(QStringView name)
{
    const auto found = m_tables.find(name.toString());
    if (found == m_tables.end())
        throw SystemFailure { QStringLiteral("%1 has no table %2").arg(m_module.decl.name, name) };
    return *found;
}

const TableValue &ModuleCall::table(QStringView name) const
{
    return const_cast<ModuleCall *>(this)->table(name);
}

// Runs after the handler, which may thus fill any table without asking whether the caller sent it.
// A table missing from m_sent goes out empty.
void ModuleCall::clearUnsentTables()
{
    // Only table parameters: an export or changing parameter of a table type
    // is answered like any other export.
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it) {
        if (!m_sent.contains(it.key()) && parameter(it.key()).decl.kind == ParamKind::Tables)
            it->clear();
    }
}

void ModuleCall::applyImportDefaults(const QSet<QString> &given)
{
    for (const Parameter *p : m_module.paramsOf(ParamKind::Import)) {
        // Structures and table types are skipped because a default is the text of one elementary
        // value. An import without a default keeps the initial value from the constructor.
        if (given.contains(p->decl.name) || p->decl.defaultValue.isEmpty() || p->type.structure)
            continue;
        setScalar(p->decl.name, defaultValue(p->decl.defaultValue, m_context));
    }
}

void ModuleCall::raise(const QString &exception, const QString &text, const QString &messageId,
    const QString &messageNumber) const
{
    // Only declared exceptions reach the caller as ABAP exceptions. An undeclared one becomes a
    // SystemFailure, which Engine::call answers with a system fault.
    if (!m_module.hasException(exception))
        throw SystemFailure {
            QStringLiteral("%1 raised the undeclared exception %2").arg(m_module.decl.name, exception)
        };
    throw AbapException { exception, messageId, messageNumber, text };
}

} // namespace sapsim
