// SPDX-License-Identifier: MIT
#include "sapsim/Dictionary.h"

namespace sapsim {

// Compares exactly, including case, and returns the first match or -1. Included fields are found
// like direct ones, because expand has already flattened them into the list; the .INCLUDE rows are
// not part of it.
qsizetype Structure::indexOf(QStringView fieldName) const
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name == fieldName)
            return i;
    }
    return -1;
}

// Returns one entry per field, in the same order, so an index from indexOf fits both lists. The
// optional total receives the length of the whole record including the padding at its end.
QList<FieldLayout> Structure::layout(bool unicode, int *total) const
{
    QList<FieldLayout> result;
    result.reserve(fields.size());
    int offset = 0;
    int strictest = 1;
    for (const Field &field : fields) {
        const int align = alignment(field.type, unicode);
        strictest = qMax(strictest, align);
        // Rounds up to the next multiple of the alignment by integer division: offset 5 with
        // alignment 4 gives (5+3)/4*4 = 8, while 8 stays 8. The alignment must be at least 1.
        offset = (offset + align - 1) / align * align;
        const int length = internalLength(field.type, unicode);
        result.append({ offset, length });
        offset += length;
    }
    if (total)
        *total = (offset + strictest - 1) / strictest * strictest;
    return result;
}

int Structure::byteLength(bool unicode) const
{
    int total = 0;
    layout(unicode, &total);
    return total;
}

// The kind is part of the search, so a parameter and an exception may share a name. The pointer
// leads into params and is valid as long as that list is unchanged.
const Parameter *Module::param(QStringView name, ParamKind kind) const
{
    for (const Parameter &p : params) {
        if (p.decl.kind == kind && p.decl.name == name)
            return &p;
    }
    return nullptr;
}

// Leaves exceptions out, because they carry no value or type. If two kinds share the name, the one
// declared first is returned.
const Parameter *Module::param(QStringView name) const
{
    for (const Parameter &p : params) {
        if (p.decl.kind != ParamKind::Exception && p.decl.name == name)
            return &p;
    }
    return nullptr;
}

QList<const Parameter *> Module::paramsOf(ParamKind kind) const
{
    QList<const Parameter *> result;
    for (const Parameter &p : params) {
        if (p.decl.kind == kind)
            result.append(&p);
    }
    return result;
}

bool Module::hasException(QStringView name) const
{
    return param(name, ParamKind::Exception) != nullptr;
}

// The order of the steps matters. Table types check their lines against the structures, nested
// tables need both, and modules come last because resolving their parameters uses structures,
// references and table types. Faulty declarations do not stop the construction; they are collected
// in m_problems.
Dictionary::Dictionary()
{
    addStructures();
    for (const ReferenceDecl &reference : declaredReferences())
        m_references.insert(reference.name, reference);
    m_groups = declaredGroups();
    addTableTypes();
    resolveNestedTables();
    for (const ModuleDecl &decl : declaredModules())
        addModule(decl);
}

Dictionary::~Dictionary() = default;

void Dictionary::addStructures()
{
    // All are known by name first, so that an include may come before what it names.
    QHash<QString, StructureDecl> all;
    const QList<StructureDecl> structures = declaredStructures();
    for (const StructureDecl &decl : structures) {
        if (all.contains(decl.name))
            m_problems << QStringLiteral("structure %1 declared twice").arg(decl.name);
        all.insert(decl.name, decl);
    }
    for (const StructureDecl &decl : structures)
        addStructure(decl, all);
}

void Dictionary::addTableTypes()
{
    m_tableTypes = declaredTableTypes();
    for (const TableTypeDecl &type : std::as_const(m_tableTypes)) {
        if (structure(type.rowType))
            continue;
        const auto element = m_references.constFind(type.rowType);
        const bool dataElement = element != m_references.cend() && !type.rowType.contains(u'-');
        if (!dataElement && !type.rowType.isEmpty()) {
            m_problems << QStringLiteral("table type %1: unknown line type %2").arg(type.name, type.rowType);
            continue;
        }
        auto line = std::make_shared<Structure>();
        line->name = type.name;
        line->elementaryLine = true;
        Field field;
        field.type = dataElement ? element->type : type.builtIn;
        field.rollname = dataElement ? type.rowType : QString();
        field.text = dataElement ? element->text : QString();
        line->fields.append(field);
        line->rows.append({ 1, {}, field });
        m_elementaryLines.insert(type.name, line);
    }
}

// Deep components know their line once every table type is known.
void Dictionary::resolveNestedTables()
{
    for (const auto &structure : std::as_const(m_structures)) {
        const auto resolveNested = [&](Field &field) {
            if (field.tableOf.isEmpty())
                return;
            field.nested = tableTypeLine(field.tableOf);
            if (!field.nested)
                m_problems << QStringLiteral("%1-%2: unknown table type %3")
                                  .arg(structure->name, field.name, field.tableOf);
        };
        for (Field &field : structure->fields)
            resolveNested(field);
        // The rows hold their own copies of the fields, made in expand, so the nested line has to
        // be set in them as well.
        for (DictionaryRow &row : structure->rows)
            resolveNested(row.field);
    }
}

void Dictionary::addModule(const ModuleDecl &decl)
{
    auto module = std::make_shared<Module>();
    module->decl = decl;
    if (!decl.handler)
        m_problems << QStringLiteral("%1 has no implementation").arg(decl.name);
    // Positions count within each kind of parameter, from 1.
    QHash<char, int> positions;
    for (const ParamDecl &param : decl.params)
        module->params.append(resolveParameter(decl, param, ++positions[char(param.kind)]));
    m_moduleOrder.append(module.get());
    m_modules.insert(decl.name, module);
}

Parameter Dictionary::resolveParameter(const ModuleDecl &decl, const ParamDecl &param, int position)
{
    Parameter resolved;
    resolved.decl = param;
    resolved.position = position;
    // Exceptions have no type, so an empty reference is no problem for them. For other kinds it is
    // reported as an unknown type.
    if (param.kind == ParamKind::Exception)
        return resolved;
    resolved.type = resolve(param.reference);
    if (!resolved.type.valid)
        m_problems << QStringLiteral("%1-%2: unknown type %3").arg(decl.name, param.name, param.reference);
    else if (resolved.isTable() && !resolved.type.structure)
        m_problems << QStringLiteral("%1-%2: a table needs a structure").arg(decl.name, param.name);
    return resolved;
}

void Dictionary::addStructure(const StructureDecl &decl, const QHash<QString, StructureDecl> &all)
{
    auto structure = std::make_shared<Structure>();
    structure->name = decl.name;
    structure->kind = decl.kind;
    structure->reverseStorage = decl.reverseStorage;
    expand(decl, all, *structure, 0);
    m_structureOrder.append(structure.get());
    m_structures.insert(decl.name, structure);
}

// Flattens includes by calling itself with the same target. Rows keep a trace of each include,
// fields receive the real components alone, and positions count the rows.
void Dictionary::expand(
    const StructureDecl &decl, const QHash<QString, StructureDecl> &all, Structure &into, int depth)
{
    for (const FieldDecl &fieldDecl : decl.fields) {
        DictionaryRow row;
        row.position = int(into.rows.size()) + 1;
        if (!fieldDecl.include.isEmpty()) {
            row.include = fieldDecl.include;
            row.field.name = QStringLiteral(".INCLUDE");
            into.rows.append(row);
            const auto included = all.constFind(fieldDecl.include);
            // The depth limit also ends a structure that includes itself, directly or through
            // others. The .INCLUDE row has been added by then and remains.
            if (included == all.cend() || depth > 8) {
                m_problems << QStringLiteral("%1: cannot include %2").arg(into.name, fieldDecl.include);
                continue;
            }
            expand(*included, all, into, depth + 1);
            continue;
        }
        row.field = { fieldDecl.name, { fieldDecl.type, fieldDecl.leng, fieldDecl.decimals },
            fieldDecl.rollname, fieldDecl.text, fieldDecl.key, fieldDecl.tableOf };
        if (!fieldDecl.tableOf.isEmpty())
            row.field.type = { DataType::String, 0, 0 };
        // Checked before the field is appended, or it would find itself.
        if (into.indexOf(fieldDecl.name) >= 0)
            m_problems << QStringLiteral("%1-%2 declared twice").arg(into.name, fieldDecl.name);
        into.rows.append(row);
        into.fields.append(row.field);
    }
}

// Returns null for an unknown name. The dictionary owns the structure, so the pointer must not
// outlive it.
const Structure *Dictionary::structure(QStringView name) const
{
    const auto found = m_structures.constFind(name.toString());
    return found == m_structures.cend() ? nullptr : found->get();
}

const Module *Dictionary::module(QStringView name) const
{
    const auto found = m_modules.constFind(name.toString());
    return found == m_modules.cend() ? nullptr : found->get();
}

const Structure *Dictionary::tableTypeLine(QStringView name) const
{
    const auto elementary = m_elementaryLines.constFind(name.toString());
    if (elementary != m_elementaryLines.cend())
        return elementary->get();
    for (const TableTypeDecl &type : m_tableTypes) {
        if (type.name == name)
            return structure(type.rowType);
    }
    return nullptr;
}

// Tries table type, structure, TABLE-FIELD and data element in that order. If nothing fits, valid
// stays unset and the caller reports it.
ParamType Dictionary::resolve(const QString &reference) const
{
    ParamType result;
    if (reference.isEmpty())
        return result;
    if (const Structure *line = tableTypeLine(reference)) {
        result.structure = line;
        result.tabname = reference;
        result.tableType = true;
        result.valid = true;
        return result;
    }
    if (const Structure *found = structure(reference)) {
        result.structure = found;
        result.tabname = reference;
        result.valid = true;
        return result;
    }
    const qsizetype dash = reference.indexOf(u'-');
    if (dash > 0) {
        const QString table = reference.left(dash);
        const QString field = reference.mid(dash + 1);
        result.tabname = table;
        result.fieldname = field;
        if (const Structure *owner = structure(table)) {
            const qsizetype index = owner->indexOf(field);
            if (index >= 0) {
                result.scalar = owner->fields.at(index).type;
                result.text = owner->fields.at(index).text;
                result.valid = true;
            }
            // A declared structure has the last word: a field it lacks is not searched among the
            // references.
            return result;
        }
        // SY is the short name of the system fields SYST.
        const QString key = (table == u"SY" ? QStringLiteral("SYST") : table) + u'-' + field;
        // The translation affects the key alone; tabname still holds SY if the reference was
        // written that way.
        const auto found = m_references.constFind(key);
        if (found != m_references.cend()) {
            result.scalar = found->type;
            result.text = found->text;
            result.valid = true;
        }
        return result;
    }
    const auto found = m_references.constFind(reference);
    if (found != m_references.cend()) {
        result.tabname = reference;
        result.scalar = found->type;
        result.text = found->text;
        result.valid = true;
    }
    return result;
}

} // namespace sapsim
