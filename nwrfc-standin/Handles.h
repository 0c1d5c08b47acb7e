// SPDX-License-Identifier: MIT
#pragma once

// What the stand-in's opaque handles point to. The library hands these out
// cast to the SDK's handle types; every call checks that a handle is one it
// gave out and has not been released, so a stale handle is an error code and
// never a crash.

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "sap/nwrfc/NwRfcApi.h"
#include "sapsim/ModuleCall.h"

namespace standin {

struct SimulatedSystem;

// A structure or table line type, described once per system and structure.
struct TypeDesc
{
    const sapsim::Structure *structure = nullptr;
    std::vector<nwrfc::RFC_FIELD_DESC> fields; // in position order
    std::vector<const TypeDesc *> nested; // per field: the line of a deep component, else null
    unsigned nucLength = 0;
    unsigned ucLength = 0;
    QHash<QString, int> byName;
};

// A function module's description, as the system's dictionary gives it.
struct FunctionDesc
{
    const SimulatedSystem *system = nullptr;
    const sapsim::Module *module = nullptr;
    std::vector<const sapsim::Parameter *> parameters; // exceptions left out
    std::vector<nwrfc::RFC_PARAMETER_DESC> descriptions;
    QHash<QString, int> byName;
};

class TableContainer;

// The values of a function, a structure or the current row of a table. Each
// elementary value is kept in the simulator's internal text form.
class Container
{
public:
    enum class Kind { Function, Structure, Table };

    Container();
    virtual ~Container();
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;
    // True for a container that exists now (a handle the client may use).
    static bool isLive(const void *handle);
    virtual Kind kind() const = 0;

    struct Field
    {
        const sapsim::ScalarType *type = nullptr; // null for structures and tables
        QString *value = nullptr;
        bool *set = nullptr; // marks a parameter as given
        QString name;
        Container *complex = nullptr; // structures and tables
    };
    // The field or parameter of this name; nullopt when there is none (or,
    // on a table, when no row is current).
    virtual std::optional<Field> field(const QString &name) = 0;
    // Called after a value was written through field().
    virtual void changed() { }
};

class StructureContainer final : public Container
{
public:
    StructureContainer(const TypeDesc *type, sapsim::Row *row);
    ~StructureContainer() override;
    Kind kind() const override { return Kind::Structure; }
    std::optional<Field> field(const QString &name) override;
    const TypeDesc &type() const { return *m_type; }
    void rebind(sapsim::Row *row);

private:
    const TypeDesc *m_type;
    sapsim::Row *m_row;
    // The tables of deep components, read from their cells on first access
    // (read only: what a module returns).
    std::map<int, std::unique_ptr<TableContainer>> m_deep;
};

// Rows as the client appended them, or the module's answer (whose rows may be
// generated as they are read). A cursor names the current row.
class TableContainer final : public Container
{
public:
    explicit TableContainer(const TypeDesc *type);
    Kind kind() const override { return Kind::Table; }
    std::optional<Field> field(const QString &name) override;
    void changed() override;

    const TypeDesc &type() const { return *m_type; }

    qsizetype rowCount() const { return m_answer ? m_answer->size() : m_rows.size(); }
    bool moveTo(qsizetype index); // false past the end
    Container *appendRow(); // the new row becomes current; the handle is the table's row view
    sapsim::TableValue toTableValue() const;
    void takeAnswer(const sapsim::TableValue &answer);
    // The row handle that RfcAppendNewRow returns: a view of the row appended last.
    StructureContainer &rowView() { return m_rowView; }

private:
    void ownRows(); // an answer becomes stored rows before it is changed

    const TypeDesc *m_type;
    QList<sapsim::Row> m_rows;
    std::optional<sapsim::TableValue> m_answer;
    qsizetype m_cursor = -1;
    sapsim::Row m_current; // a copy of the current row of an answer
    StructureContainer m_rowView;
};

class FunctionContainer final : public Container
{
public:
    explicit FunctionContainer(const FunctionDesc *desc);
    Kind kind() const override { return Kind::Function; }
    std::optional<Field> field(const QString &name) override;

    const FunctionDesc &desc() const { return *m_desc; }

    // Per parameter (in the order of desc().parameters): an elementary
    // value, a structure's row, or a table.
    struct Slot
    {
        QString scalar;
        bool set = false; // imports never set keep the module's default
        sapsim::Row row;
        std::unique_ptr<StructureContainer> structure;
        std::unique_ptr<TableContainer> table;
    };
    std::vector<Slot> &parameterValues() { return m_values; }

private:
    const FunctionDesc *m_desc;
    std::vector<Slot> m_values;
};

} // namespace standin
