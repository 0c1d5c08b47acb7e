// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "sapsim/Declarations.h"

namespace sapsim {

class Structure;

// An elementary component of a structure, .INCLUDE rows resolved.
struct Field
{
    QString name;
    ScalarType type;
    QString rollname;
    QString text;
    bool key = false;
    QString tableOf; // a deep component: a table of this table type
    const Structure *nested = nullptr; // its line, for tableOf
};

// The rows of a deep component's table inside one cell: rows separated by
// U+001E, fields by U+001F.
inline constexpr QChar NestedRowSeparator = u'\x1e';
inline constexpr QChar NestedFieldSeparator = u'\x1f';

// One DD03L row of a structure: a component, or an .INCLUDE row (field
// ".INCLUDE", component type S) that names the included structure.
struct DictionaryRow
{
    int position = 0;
    QString include;
    Field field;
};

struct FieldLayout
{
    int offset = 0;
    int length = 0;
};

class Structure
{
public:
    QString name;
    StructureKind kind = StructureKind::Structure;
    QList<Field> fields; // flat, in position order
    QList<DictionaryRow> rows; // DD03L rows in position order
    bool reverseStorage = false;
    // The line of a table type of elementary lines: one field with an empty
    // name, as SAP's RFC library describes it; SOAP-RFC writes its value
    // straight into <item>.
    bool elementaryLine = false;

    bool isTable() const { return kind != StructureKind::Structure; }
    qsizetype indexOf(QStringView fieldName) const;
    // Byte offsets with the alignment of each field; `total` is rounded up to
    // the strictest alignment, like the ABAP runtime's structure length.
    QList<FieldLayout> layout(bool unicode, int *total) const;
    int byteLength(bool unicode = true) const;
};

// What a parameter's reference text stands for.
struct ParamType
{
    const Structure *structure = nullptr; // set for structure and table types
    ScalarType scalar;
    QString tabname; // RFC_GET_FUNCTION_INTERFACE-TABNAME
    QString fieldname; // RFC_GET_FUNCTION_INTERFACE-FIELDNAME (field references)
    QString text;
    bool valid = false;
    bool tableType = false; // a table type: a table of `structure`
};

struct Parameter
{
    ParamDecl decl;
    ParamType type;
    int position = 0; // 1-based within its kind (FUPARAREF-PPOSITION)

    // A table parameter, or an import, export or changing parameter of a table type.
    bool isTable() const { return decl.kind == ParamKind::Tables || type.tableType; }
};

struct Module
{
    ModuleDecl decl;
    QList<Parameter> params;

    const Parameter *param(QStringView name, ParamKind kind) const;
    const Parameter *param(QStringView name) const; // any kind but Exception
    QList<const Parameter *> paramsOf(ParamKind kind) const;
    bool hasException(QStringView name) const;
};

// The declarations resolved into structures, types and modules.
class Dictionary
{
public:
    Dictionary();
    ~Dictionary();
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    const Structure *structure(QStringView name) const;
    // The line structure of a table type; null for any other name.
    const Structure *tableTypeLine(QStringView name) const;
    const QList<TableTypeDecl> &tableTypes() const { return m_tableTypes; }
    const Module *module(QStringView name) const;
    ParamType resolve(const QString &reference) const;

    const QList<const Structure *> &structures() const { return m_structureOrder; }
    const QList<const Module *> &modules() const { return m_moduleOrder; }
    const QList<GroupDecl> &groups() const { return m_groups; }

    // Inconsistencies in the declarations (unknown references, includes, missing
    // handlers); empty for a sound declaration.
    const QStringList &problems() const { return m_problems; }

private:
    void addStructures();
    void addTableTypes();
    void resolveNestedTables();
    void addModule(const ModuleDecl &decl);
    Parameter resolveParameter(const ModuleDecl &decl, const ParamDecl &param, int position);
    void addStructure(const StructureDecl &decl, const QHash<QString, StructureDecl> &all);
    void expand(
        const StructureDecl &decl, const QHash<QString, StructureDecl> &all, Structure &into, int depth);

    QHash<QString, std::shared_ptr<Structure>> m_structures;
    QList<const Structure *> m_structureOrder;
    QHash<QString, ReferenceDecl> m_references;
    QHash<QString, std::shared_ptr<Module>> m_modules;
    QList<const Module *> m_moduleOrder;
    QList<GroupDecl> m_groups;
    QList<TableTypeDecl> m_tableTypes;
    QHash<QString, std::shared_ptr<Structure>> m_elementaryLines; // table type -> its line
    QStringList m_problems;
};

} // namespace sapsim
