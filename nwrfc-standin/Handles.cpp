// SPDX-License-Identifier: MIT
#include "Handles.h"

#include <QSet>

namespace standin {

namespace {

// Holds base-class addresses, entered and removed by the Container constructor and destructor. The
// function-local static is built on first use, so even a container created during static
// initialisation finds the set ready.
QSet<const void *> &LiveContainers()
{
    static QSet<const void *> live;
    return live;
}

} // namespace

Container::Container()
{
    LiveContainers().insert(this);
}

Container::~Container()
{
    LiveContainers().remove(this);
}

bool Container::isLive(const void *handle)
{
    // Only the address is compared and nothing is read through it, so a pointer to a destroyed
    // container can be passed in.
    return handle && LiveContainers().contains(handle);
}

StructureContainer::StructureContainer(const TypeDesc *type, sapsim::Row *row)
    : m_type(type)
    , m_row(row)
{ }

// Defined here because destroying m_deep needs the complete TableContainer, which is only
// forward-declared where this class is declared.
StructureContainer::~StructureContainer() = default;

void StructureContainer::rebind(sapsim::Row *row)
{
    m_row = row;
    // The deep tables were parsed from the previous row's cells. Dropping them makes field() parse
    // again, and it ends any handle to them.
    m_deep.clear();
}

std::optional<Container::Field> StructureContainer::field(const QString &name)
{
    const int index = m_type->byName.value(name, -1);
    if (index < 0 || !m_row)
        return std::nullopt;
    Field field;
    field.name = name;
    if (const TypeDesc *line = m_type->nested.at(std::size_t(index))) {
        // A deep component: its rows stand in the cell, fields and rows separated.
        auto &table = m_deep[index];
        // Parsed once and then kept, so repeated lookups return the same table with its cursor
        // where the client left it.
        if (!table) {
            table = std::make_unique<TableContainer>(line);
            sapsim::TableValue rows(line->structure);
            const QString &cell = m_row->at(index);
            for (const QString &row : cell.split(sapsim::NestedRowSeparator, Qt::SkipEmptyParts)) {
                sapsim::Row values = row.split(sapsim::NestedFieldSeparator);
                // Gives each row exactly one value per field: with four fields, a text holding two
                // values gets two empty ones, and surplus values are cut off.
                values.resize(line->structure->fields.size());
                rows.appendRow(values);
            }
            table->takeAnswer(rows);
        }
        field.complex = table.get();
        return field;
    }
    field.type = &m_type->structure->fields.at(index).type;
    // Points into the bound row itself, so a write lands there at once and needs no changed().
    field.value = &(*m_row)[index];
    return field;
}

TableContainer::TableContainer(const TypeDesc *type)
    : m_type(type)
    , m_rowView(m_type, nullptr)
{ }

std::optional<Container::Field> TableContainer::field(const QString &name)
{
    if (m_cursor < 0 || m_cursor >= rowCount())
        return std::nullopt;
    const int index = m_type->byName.value(name, -1);
    if (index < 0)
        return std::nullopt;
    Field field;
    field.name = name;
    field.type = &m_type->structure->fields.at(index).type;
    // For an answer this is the copy in m_current, so a write reaches the table only once
    // changed() has run.
    field.value = m_answer ? &m_current[index] : &m_rows[m_cursor][index];
    return field;
}

void TableContainer::changed()
{
    // Turns the answer into stored rows and puts the edited copy at the cursor. Later writes go
    // straight to m_rows, and this does nothing.
    if (m_answer) {
        const sapsim::Row edited = m_current;
        ownRows();
        m_rows[m_cursor] = edited;
    }
}

bool TableContainer::moveTo(qsizetype index)
{
    // A refused move leaves the cursor and the current row as they were.
    if (index < 0 || index >= rowCount())
        return false;
    m_cursor = index;
    if (m_answer)
        m_current = m_answer->row(index); // generated rows are made once per visit
    return true;
}

Container *TableContainer::appendRow()
{
    // Rows of an answer are kept: after an answer of three rows, the new row gets index 3.
    ownRows();
    m_rows.append(sapsim::initialRow(*m_type->structure));
    m_cursor = m_rows.size() - 1;
    // Appending can move the stored rows, so the view is bound anew each time. Each call returns
    // the same handle, which then stands for the newest row.
    m_rowView.rebind(&m_rows.last());
    return &m_rowView;
}

void TableContainer::ownRows()
{
    if (!m_answer)
        return;
    m_rows.clear();
    m_rows.reserve(m_answer->size());
    for (qsizetype i = 0; i < m_answer->size(); ++i)
        m_rows.append(m_answer->row(i));
    m_answer.reset();
    m_rowView.rebind(nullptr);
}

sapsim::TableValue TableContainer::toTableValue() const
{
    if (m_answer)
        return *m_answer;
    sapsim::TableValue value(m_type->structure);
    for (const sapsim::Row &row : m_rows)
        value.appendRow(row);
    return value;
}

void TableContainer::takeAnswer(const sapsim::TableValue &answer)
{
    m_rows.clear();
    m_answer = answer;
    // An empty answer leaves no current row, so field() finds nothing until a row is appended.
    m_cursor = answer.size() > 0 ? 0 : -1;
    // The view may still point at a row that was just cleared.
    m_rowView.rebind(nullptr);
    if (m_cursor == 0)
        m_current = m_answer->row(0);
}

FunctionContainer::FunctionContainer(const FunctionDesc *desc)
    : m_desc(desc)
    , m_values(m_desc->parameters.size())
{
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const sapsim::Parameter &p = *m_desc->parameters[i];
        Slot &slot = m_values[i];
        const nwrfc::RFC_PARAMETER_DESC &d = m_desc->descriptions[i];
        const auto *type = reinterpret_cast<const TypeDesc *>(d.typeDescHandle);
        if (p.isTable()) { // a TABLES parameter or one of a table type
            slot.table = std::make_unique<TableContainer>(type);
        } else if (p.type.structure) {
            slot.row = sapsim::initialRow(*p.type.structure);
            slot.structure = std::make_unique<StructureContainer>(type, &slot.row);
        } else {
            slot.scalar = sapsim::initialValue(p.type.scalar);
        }
    }
}

std::optional<Container::Field> FunctionContainer::field(const QString &name)
{
    const int index = m_desc->byName.value(name, -1);
    if (index < 0)
        return std::nullopt;
    Slot &slot = m_values[std::size_t(index)];
    Field field;
    field.name = name;
    if (slot.table)
        field.complex = slot.table.get();
    else if (slot.structure)
        field.complex = slot.structure.get();
    else {
        field.type = &m_desc->parameters[std::size_t(index)]->type.scalar;
        field.value = &slot.scalar;
        // Only elementary parameters carry this flag; for structures and tables it stays null.
        field.set = &slot.set;
    }
    return field;
}

} // namespace standin
