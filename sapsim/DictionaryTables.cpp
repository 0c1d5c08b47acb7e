// SPDX-License-Identifier: MIT
// The dictionary tables are generated from the declarations, so that what
// RFC_READ_TABLE shows of a module is exactly what the module accepts.
#include "sapsim/Dictionary.h"

#include "sapsim/Database.h"

namespace sapsim {

namespace {

// Fills the simulated dictionary tables from the resolved declarations, one Record at a time:
// newRecord starts a row of the named table, setValue fills a column by name and insert stores it.
// fillDictionaryTables drives the rest: modules with their texts and parameters, group texts,
// structure fields, table types, references and last the inactive versions. Column names must
// match the table's structure, because setValue throws SystemFailure for an unknown component or a
// value its type does not take. POSITION, INTLEN and LENG go through digits, which pads with zeros
// but does not cut: 7 at width 4 gives 0007.
QString digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Lists one remote-enabled module in TFDIR, V_FDIR, TFTIT and FUPARAREF. The include argument is
// the module's running number within its function group, so the third module of a group is stored
// with INCLUDE 03.
void addFunctionDirectory(Database &db, const Module &module, int include)
{
    const ModuleDecl &decl = module.decl;
    const QString program = QStringLiteral("SAPL") + decl.group;

    Record tfdir = db.newRecord(u"TFDIR");
    tfdir.setValue(u"FUNCNAME", decl.name);
    tfdir.setValue(u"PNAME", program);
    tfdir.setValue(u"INCLUDE", digits(include, 2));
    tfdir.setValue(u"FMODE", QStringLiteral("R"));
    db.insert(tfdir);

    // V_FDIR repeats the TFDIR data with the group in its own column AREA, where TFDIR only has it
    // inside the program name. Both rows must carry the same program, include number and FMODE, or
    // a search would depend on which table it reads.
    Record fdir = db.newRecord(u"V_FDIR");
    fdir.setValue(u"FUNCNAME", decl.name);
    fdir.setValue(u"AREA", decl.group);
    fdir.setValue(u"PROGNAME", program);
    fdir.setValue(u"INCLUDE", digits(include, 2));
    fdir.setValue(u"FMODE", QStringLiteral("R"));
    fdir.setValue(u"ACTIVE", QStringLiteral("X"));
    db.insert(fdir);

    for (const TextDecl &text : decl.texts) {
        Record tftit = db.newRecord(u"TFTIT");
        tftit.setValue(u"SPRAS", text.language);
        tftit.setValue(u"FUNCNAME", decl.name);
        tftit.setValue(u"STEXT", text.text);
        db.insert(tftit);
    }

    // The loop takes parameters of every kind, exceptions included, and PARAMTYPE is the character
    // value of the ParamKind enumerator. Changing those enumerator values would therefore change
    // what callers read here.
    for (const Parameter &p : module.params) {
        Record row = db.newRecord(u"FUPARAREF");
        row.setValue(u"FUNCNAME", decl.name);
        row.setValue(u"R3STATE", QStringLiteral("A"));
        row.setValue(u"PARAMETER", p.decl.name);
        row.setValue(u"PARAMTYPE", QChar(char(p.decl.kind)));
        row.setValue(u"PPOSITION", QString::number(p.position));
        row.setValue(u"STRUCTURE", p.decl.reference);
        // The default is stored as ABAP source text, quotes and all. ModuleCall evaluates the same
        // text when an import is not given.
        row.setValue(u"DEFAULTVAL", p.decl.defaultValue);
        row.setValue(u"OPTIONAL", p.decl.optional ? QStringLiteral("X") : QString());
        db.insert(row);
    }
}

// A module that exists but is not remote-enabled (FMODE blank): listed in
// TFDIR, V_FDIR and TFTIT, with no parameters, so a search for remote-enabled
// modules must skip it.
void addLocalFunction(Database &db, int include)
{
    Record tfdir = db.newRecord(u"TFDIR");
    tfdir.setValue(u"FUNCNAME", QStringLiteral("Z_KOV_LOCAL"));
    tfdir.setValue(u"PNAME", QStringLiteral("SAPLZKOV"));
    tfdir.setValue(u"INCLUDE", digits(include, 2));
    db.insert(tfdir);
    Record fdir = db.newRecord(u"V_FDIR");
    fdir.setValue(u"FUNCNAME", QStringLiteral("Z_KOV_LOCAL"));
    fdir.setValue(u"AREA", QStringLiteral("ZKOV"));
    fdir.setValue(u"PROGNAME", QStringLiteral("SAPLZKOV"));
    fdir.setValue(u"INCLUDE", digits(include, 2));
    fdir.setValue(u"ACTIVE", QStringLiteral("X"));
    db.insert(fdir);
    Record tftit = db.newRecord(u"TFTIT");
    tftit.setValue(u"SPRAS", QStringLiteral("E"));
    tftit.setValue(u"FUNCNAME", QStringLiteral("Z_KOV_LOCAL"));
    tftit.setValue(u"STEXT", QStringLiteral("Not remote-enabled"));
    db.insert(tftit);
}

// Builds the DD03L row for one of three cases, tested in this order: an include, a table
// component, an elementary field. The first two return early, so columns they do not set keep what
// newRecord put there.
Record fieldRow(Database &db, const Structure &structure, const DictionaryRow &entry)
{
    Record row = db.newRecord(u"DD03L");
    row.setValue(u"TABNAME", structure.name);
    row.setValue(u"AS4LOCAL", QStringLiteral("A"));
    row.setValue(u"AS4VERS", QStringLiteral("0000"));
    row.setValue(u"POSITION", digits(entry.position, 4));
    // A non-empty include name marks an .INCLUDE row. FIELDNAME comes from the entry itself, while
    // ROLLNAME and PRECFIELD both name the included structure, so either column leads to it.
    if (!entry.include.isEmpty()) {
        row.setValue(u"FIELDNAME", entry.field.name);
        row.setValue(u"ROLLNAME", entry.include);
        row.setValue(u"PRECFIELD", entry.include);
        row.setValue(u"DATATYPE", QStringLiteral("STRU"));
        row.setValue(u"INTTYPE", QStringLiteral("u"));
        row.setValue(u"COMPTYPE", QStringLiteral("S"));
        return row;
    }
    const Field &field = entry.field;
    row.setValue(u"FIELDNAME", field.name);
    if (!field.tableOf.isEmpty()) {
        // A table inside the structure: its table type, an 8-byte reference.
        row.setValue(u"ROLLNAME", field.tableOf);
        row.setValue(u"INTTYPE", QStringLiteral("h"));
        // INTLEN holds the size of the reference, 000008, while LENG is zero because the component
        // has no character length of its own.
        row.setValue(u"INTLEN", digits(8, 6));
        row.setValue(u"DATATYPE", QStringLiteral("TTYP"));
        row.setValue(u"LENG", digits(0, 6));
        row.setValue(u"DECIMALS", digits(0, 6));
        row.setValue(u"COMPTYPE", QStringLiteral("L"));
        return row;
    }
    row.setValue(u"KEYFLAG", field.key ? QStringLiteral("X") : QString());
    row.setValue(u"ROLLNAME", field.rollname);
    row.setValue(u"INTTYPE", internalType(field.type.type));
    row.setValue(u"INTLEN", digits(internalLength(field.type), 6));
    row.setValue(u"DATATYPE", dataTypeName(field.type.type));
    row.setValue(u"LENG", digits(field.type.leng, 6));
    row.setValue(u"DECIMALS", digits(field.type.decimals, 6));
    // COMPTYPE E says that ROLLNAME names a data element. A field typed directly has no ROLLNAME
    // and leaves COMPTYPE blank, so the two columns must be filled or empty together.
    row.setValue(u"COMPTYPE", field.rollname.isEmpty() ? QString() : QStringLiteral("E"));
    return row;
}

void addTableTypes(Database &db, const Dictionary &dictionary)
{
    for (const TableTypeDecl &type : dictionary.tableTypes()) {
        Record row = db.newRecord(u"DD40L");
        row.setValue(u"TYPENAME", type.name);
        row.setValue(u"AS4LOCAL", QStringLiteral("A"));
        row.setValue(u"ROWTYPE", type.rowType);
        const Structure *line = dictionary.tableTypeLine(type.name);
        if (!line || !line->elementaryLine) {
            row.setValue(u"ROWKIND", QStringLiteral("S"));
        } else if (!type.rowType.isEmpty()) {
            row.setValue(u"ROWKIND", QStringLiteral("E")); // a data element: its type is in DD04L
        } else {
            // A built-in type: no row type, the type itself in DD40L (ROWKIND blank).
            const ScalarType &builtIn = line->fields.constFirst().type;
            row.setValue(u"DATATYPE", dataTypeName(builtIn.type));
            row.setValue(u"LENG", digits(builtIn.leng, 6));
            row.setValue(u"DECIMALS", digits(builtIn.decimals, 6));
        }
        db.insert(row);
    }
}

// Data elements go to DD04L; a field of a structure the simulation does not
// declare (SYST-LISEL) gets the one DD03L row of that field.
void addReferences(Database &db, const Dictionary &dictionary)
{
    // Counts the fields written so far for each undeclared structure, so that POSITION starts at
    // 0001 for each of them and follows the order of the references.
    QHash<QString, int> positions;
    for (const ReferenceDecl &reference : declaredReferences()) {
        const ScalarType &type = reference.type;
        // The first dash splits structure and field: SYST-LISEL has it at index 4, which gives
        // table SYST and field LISEL. A name without a dash is a data element.
        const qsizetype dash = reference.name.indexOf(u'-');
        if (dash < 0) {
            Record row = db.newRecord(u"DD04L");
            row.setValue(u"ROLLNAME", reference.name);
            row.setValue(u"AS4LOCAL", QStringLiteral("A"));
            row.setValue(u"AS4VERS", QStringLiteral("0000"));
            row.setValue(u"DOMNAME", reference.name);
            row.setValue(u"DATATYPE", dataTypeName(type.type));
            row.setValue(u"LENG", digits(type.leng, 6));
            row.setValue(u"DECIMALS", digits(type.decimals, 6));
            db.insert(row);
            continue;
        }
        const QString table = reference.name.left(dash);
        // The fields of a declared structure are written from its own rows by
        // fillDictionaryTables, so a row added here would be a second one for the same structure.
        if (dictionary.structure(table))
            continue;
        Record row = db.newRecord(u"DD03L");
        row.setValue(u"TABNAME", table);
        row.setValue(u"FIELDNAME", reference.name.mid(dash + 1));
        row.setValue(u"AS4LOCAL", QStringLiteral("A"));
        row.setValue(u"AS4VERS", QStringLiteral("0000"));
        row.setValue(u"POSITION", digits(++positions[table], 4));
        row.setValue(u"INTTYPE", internalType(type.type));
        row.setValue(u"INTLEN", digits(internalLength(type), 6));
        row.setValue(u"DATATYPE", dataTypeName(type.type));
        row.setValue(u"LENG", digits(type.leng, 6));
        row.setValue(u"DECIMALS", digits(type.decimals, 6));
        db.insert(row);
    }
}

// An inactive version beside the active one, as a change in progress leaves
// it: Z_KOV_VERSIONS has one more import in FUPARAREF (R3STATE I), and
// ZKOV_VERSIONED one more field in front in DD03L (AS4LOCAL N).
void addInactiveVersions(Database &db)
{
    const struct
    {
        const char *name;
        char kind;
        const char *reference;
    } params[] = { { "IS_ROW", 'I', "ZKOV_VERSIONED" }, { "IV_DRAFT", 'I', "SYST-UNAME" },
        { "ES_ROW", 'E', "ZKOV_VERSIONED" } };
    // Positions count separately for each parameter kind, as in the active rows: IS_ROW gets 1,
    // IV_DRAFT 2 and ES_ROW 1 again.
    QHash<char, int> positions;
    for (const auto &param : params) {
        Record row = db.newRecord(u"FUPARAREF");
        row.setValue(u"FUNCNAME", QStringLiteral("Z_KOV_VERSIONS"));
        row.setValue(u"R3STATE", QStringLiteral("I"));
        row.setValue(u"PARAMETER", QString::fromLatin1(param.name));
        row.setValue(u"PARAMTYPE", QChar(param.kind));
        row.setValue(u"PPOSITION", QString::number(++positions[param.kind]));
        row.setValue(u"STRUCTURE", QString::fromLatin1(param.reference));
        db.insert(row);
    }
    const struct
    {
        const char *name;
        int leng;
    } fields[] = { { "DRAFT", 5 }, { "KEY", 10 }, { "TEXT", 40 } };
    // DRAFT takes position 0001 and pushes KEY to 0002 and TEXT to 0003. A reader that does not
    // filter on AS4LOCAL would mix these positions with those of the active version.
    int position = 0;
    for (const auto &field : fields) {
        Record row = db.newRecord(u"DD03L");
        row.setValue(u"TABNAME", QStringLiteral("ZKOV_VERSIONED"));
        row.setValue(u"FIELDNAME", QString::fromLatin1(field.name));
        row.setValue(u"AS4LOCAL", QStringLiteral("N"));
        row.setValue(u"AS4VERS", QStringLiteral("0000"));
        row.setValue(u"POSITION", digits(++position, 4));
        row.setValue(u"INTTYPE", QStringLiteral("C"));
        // A character takes two bytes in a Unicode system, so KEY with LENG 000010 has INTLEN
        // 000020.
        row.setValue(u"INTLEN", digits(2 * field.leng, 6));
        row.setValue(u"DATATYPE", QStringLiteral("CHAR"));
        row.setValue(u"LENG", digits(field.leng, 6));
        row.setValue(u"DECIMALS", digits(0, 6));
        db.insert(row);
    }
}

} // namespace

// Needs a database whose dictionary is already resolved, since everything but the inactive
// versions and the local function is derived from declarations.
void fillDictionaryTables(Database &db)
{
    const Dictionary &dictionary = db.dictionary();
    // Holds the last include number used in each function group. A new group starts at 0 and is
    // incremented before use, so its first module gets 01.
    QHash<QString, int> includes;
    for (const Module *module : dictionary.modules())
        addFunctionDirectory(db, *module, ++includes[module->decl.group]);
    // This has to follow the loop: the local function takes the number after the last declared
    // module of ZKOV, and an earlier call would shift the numbers of the others.
    addLocalFunction(db, ++includes[QStringLiteral("ZKOV")]);

    for (const GroupDecl &group : dictionary.groups()) {
        for (const TextDecl &text : group.texts) {
            Record row = db.newRecord(u"TLIBT");
            row.setValue(u"SPRAS", text.language);
            row.setValue(u"AREA", group.name);
            row.setValue(u"AREAT", text.text);
            db.insert(row);
        }
    }

    for (const Structure *structure : dictionary.structures()) {
        // The rows are copied because the dictionary is shared and const. With reverseStorage they
        // are inserted last to first while each keeps its POSITION, so a reader has to sort by
        // POSITION to get the field order.
        QList<DictionaryRow> rows = structure->rows;
        if (structure->reverseStorage)
            std::reverse(rows.begin(), rows.end());
        for (const DictionaryRow &entry : rows)
            db.insert(fieldRow(db, *structure, entry));
    }
    addTableTypes(db, dictionary);
    addReferences(db, dictionary);
    addInactiveVersions(db);
}

} // namespace sapsim
