// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include "sapsim/AbapType.h"

namespace sapsim {

class ModuleCall;
using ModuleHandler = void (*)(ModuleCall &call);

// One component row of a structure or table as DD03L keeps it. A row with a
// non-empty `include` is an .INCLUDE row: its components follow it.
struct FieldDecl
{
    QString name;
    DataType type = DataType::Char;
    int leng = 0;
    int decimals = 0;
    QString rollname; // data element; empty for a built-in type
    QString text; // the field's short text (FIELDTEXT)
    bool key = false;
    QString include;
    // A deep component: a table of this table type (DD40L). Its rows travel
    // as nested items; `type` is then only its 8-byte reference.
    QString tableOf;
};

enum class StructureKind { Structure, Table, ClientTable };

struct StructureDecl
{
    QString name;
    StructureKind kind = StructureKind::Structure;
    QList<FieldDecl> fields;
    // DD03L rows stored last position first, as an unordered database may
    // return them.
    bool reverseStorage = false;
};

// A type that is no structure of its own: a data element ("DDOBJNAME") or a
// field of a structure the simulation does not declare ("SYST-UNAME").
struct ReferenceDecl
{
    QString name;
    ScalarType type;
    QString text;
};

enum class ParamKind : char { Import = 'I', Export = 'E', Tables = 'T', Changing = 'C', Exception = 'X' };

struct ParamDecl
{
    ParamKind kind = ParamKind::Import;
    QString name;
    QString reference; // FUPARAREF-STRUCTURE: structure, data element or STRUCT-FIELD
    bool optional = false;
    QString defaultValue; // source text: 'X', SPACE, SY-LANGU, 0
    QString text;
};

// A table type (DD40L): a table whose lines are the structure rowType, or
// elementary lines: those of the data element rowType, or of the built-in
// type `builtIn` when rowType is empty.
struct TableTypeDecl
{
    QString name;
    QString rowType;
    ScalarType builtIn = {};
};

struct TextDecl
{
    QChar language; // internal language key: E, D, 1 (Chinese)
    QString text;
};

struct ModuleDecl
{
    QString name;
    QString group;
    QList<TextDecl> texts;
    QList<ParamDecl> params; // exceptions as kind Exception, in declaration order
    ModuleHandler handler = nullptr;
};

struct GroupDecl
{
    QString name;
    QList<TextDecl> texts;
};

// The one declaration of everything the simulated system knows.
QList<StructureDecl> declaredStructures();
QList<ReferenceDecl> declaredReferences();
QList<GroupDecl> declaredGroups();
QList<ModuleDecl> declaredModules();
QList<TableTypeDecl> declaredTableTypes();

} // namespace sapsim
