// SPDX-License-Identifier: MIT
// Structures, tables and elementary references of the simulated system.
// Standard objects carry their public layout (field names, types, lengths);
// field texts and data-element names are this simulator's own wording unless
// they are the ones RFC_READ_TABLE is documented to return. Structures marked
// "partial" carry only the leading or the commonly used fields.
#include "sapsim/Declarations.h"

namespace sapsim {

namespace {

using T = DataType;

// Base of key, chr, int4 and deep. The length is the declared dictionary length, not the size in
// memory: a 4-byte INT4 is declared with 10, and Structure::layout works out the bytes from the
// type later. Members that have no argument here (decimals, key, include, tableOf) keep the
// defaults of FieldDecl, so a caller that needs one sets it on the returned value.
FieldDecl field(const char *name, DataType type, int leng, const char *text = "", const char *rollname = "")
{
    FieldDecl f;
    f.name = QString::fromUtf8(name);
    f.type = type;
    f.leng = leng;
    f.text = QString::fromUtf8(text);
    f.rollname = QString::fromUtf8(rollname);
    return f;
}

// Takes the same arguments as field and sets the flag on the finished value. The flag travels
// through Dictionary::expand into the rows and fields, but it has no influence on offsets, which
// depend on types and list order alone. Key fields therefore have to be listed where they belong
// in the record.
FieldDecl key(const char *name, DataType type, int leng, const char *text = "", const char *rollname = "")
{
    FieldDecl f = field(name, type, leng, text, rollname);
    f.key = true;
    return f;
}

// The length counts characters. How many bytes they take is decided by the unicode argument of
// Structure::layout, so one declaration serves both layouts.
FieldDecl chr(const char *name, int leng, const char *text = "", const char *rollname = "")
{
    return field(name, T::Char, leng, text, rollname);
}

// The length is fixed because it belongs to the type: the Int4 entries in declaredReferences carry
// the same 10. A field that needs a data element has to go through field instead, as there is no
// argument for it here.
FieldDecl int4(const char *name, const char *text = "")
{
    return field(name, T::Int4, 10, text);
}

// Builds a placeholder, not a field: Dictionary::expand tests the include name first and then
// ignores name, type and length. In its place come a row called .INCLUDE and, after it, the fields
// of the named structure. That structure may be declared later or in another of the lists below,
// since the names are collected before anything is expanded.
FieldDecl include(const char *structure)
{
    FieldDecl f;
    f.include = QString::fromUtf8(structure);
    return f;
}

// The braces fill StructureDecl by position, so a change to the order of its members has to be
// repeated here. The closing false is a default; a declaration that needs another value is held in
// a variable and changed afterwards, as ZKOV_LEN is. The list is taken by value and moved on,
// which spares a second copy.
StructureDecl structure(
    const char *name, QList<FieldDecl> fields, StructureKind kind = StructureKind::Structure)
{
    return { QString::fromUtf8(name), kind, std::move(fields), false };
}

// Marks the structure as a table that does not depend on the client. A client-dependent one starts
// out here too and has its kind replaced, as T001 does.
StructureDecl table(const char *name, QList<FieldDecl> fields)
{
    return structure(name, std::move(fields), StructureKind::Table);
}

// The order of the fields is part of each declaration. Structure::layout walks the list from front
// to back and derives every offset from what stands before it, so inserting, dropping or swapping
// a field moves those behind it and changes what a caller with a fixed record layout reads. Append
// to the structures marked partial rather than filling gaps in the middle, unless the offsets are
// meant to change.
QList<StructureDecl> standardStructures()
{
    // BAPIRET2 shows why types matter as well as lengths. The fields before ROW add up to
    // 1+20+3+220+20+6+200+32 = 502 characters. With one byte per character and an INT4 aligned to
    // 4, ROW starts at 504, not 502, and the record ends at 504+4+30+10 = 548. TAB512, RFC_DB_OPT
    // and RFC_DB_FLD are the line types RFC_READ_TABLE uses for data, selection and field list, so
    // their lengths limit what one line can hold.
    return {
        structure("RFCTEST",
            { field("RFCFLOAT", T::Fltp, 16, "Floating point field"), chr("RFCCHAR1", 1, "Character field 1"),
                field("RFCINT2", T::Int2, 5, "2-byte integer"),
                field("RFCINT1", T::Int1, 3, "1-byte integer"), chr("RFCCHAR4", 4, "Character field 4"),
                int4("RFCINT4", "4-byte integer"), field("RFCHEX3", T::Raw, 3, "Raw field 3 bytes"),
                chr("RFCCHAR2", 2, "Character field 2"), field("RFCTIME", T::Tims, 6, "Time"),
                field("RFCDATE", T::Dats, 8, "Date"), chr("RFCDATA1", 50, "Data field 1"),
                chr("RFCDATA2", 50, "Data field 2") }),
        structure("RFCSI",
            { chr("RFCPROTO", 3), chr("RFCCHARTYP", 4), chr("RFCINTTYP", 3), chr("RFCFLOTYP", 3),
                chr("RFCDEST", 32), chr("RFCHOST", 8), chr("RFCSYSID", 8), chr("RFCDATABS", 8),
                chr("RFCDBHOST", 32), chr("RFCDBSYS", 10), chr("RFCSAPRL", 4), chr("RFCMACH", 5),
                chr("RFCOPSYS", 10), chr("RFCTZONE", 6), chr("RFCDAYST", 1), chr("RFCIPADDR", 15),
                chr("RFCKERNRL", 4), chr("RFCHOST2", 32), chr("RFCSI_RESV", 12), chr("RFCIPV6ADDR", 45) }),
        structure("BAPIRET2",
            { chr("TYPE", 1, "Message type"), chr("ID", 20, "Message class"),
                field("NUMBER", T::Numc, 3, "Message number"), chr("MESSAGE", 220, "Message text"),
                chr("LOG_NO", 20, "Application log number"),
                field("LOG_MSG_NO", T::Numc, 6, "Application log message number"),
                chr("MESSAGE_V1", 50, "Message variable"), chr("MESSAGE_V2", 50, "Message variable"),
                chr("MESSAGE_V3", 50, "Message variable"), chr("MESSAGE_V4", 50, "Message variable"),
                chr("PARAMETER", 32, "Parameter name"), int4("ROW", "Line in parameter"),
                chr("FIELD", 30, "Field in parameter"), chr("SYSTEM", 10, "Logical system") }),
        structure("BAPIRETURN",
            { chr("TYPE", 1, "Message type"), chr("CODE", 5, "Message code"),
                chr("MESSAGE", 220, "Message text"), chr("LOG_NO", 20, "Application log number"),
                field("LOG_MSG_NO", T::Numc, 6, "Application log message number"),
                chr("MESSAGE_V1", 50, "Message variable"), chr("MESSAGE_V2", 50, "Message variable"),
                chr("MESSAGE_V3", 50, "Message variable"), chr("MESSAGE_V4", 50, "Message variable") }),
        structure(
            "BAPI0002_1", { chr("COMP_CODE", 4, "Company code"), chr("COMP_NAME", 25, "Company name") }),
        structure("BAPI0002_2",
            { chr("COMP_CODE", 4, "Company code"), chr("COMP_NAME", 25, "Company name"),
                chr("CITY", 25, "City"), chr("COUNTRY", 3, "Country key"),
                field("CURRENCY", T::Cuky, 5, "Currency key"), field("LANGU", T::Lang, 1, "Language key"),
                chr("CHRT_ACCTS", 4, "Chart of accounts"), chr("FY_VARIANT", 2, "Fiscal year variant"),
                chr("VAT_REG_NO", 20, "VAT registration number"), chr("COMPANY", 6, "Company"),
                chr("ADDR_NO", 10, "Address number"), chr("COUNTRY_ISO", 2, "Country ISO code"),
                chr("CURRENCY_ISO", 3, "Currency ISO code"), chr("LANGU_ISO", 2, "Language ISO code") }),
        // partial
        structure("BAPI0002_3",
            { chr("COMP_CODE", 4, "Company code"), chr("ADDR_NO", 10, "Address number"),
                chr("NAME", 40, "Name"), chr("CITY", 40, "City"), chr("POSTL_COD1", 10, "Postal code"),
                chr("STREET", 60, "Street"), chr("COUNTRY", 3, "Country key"),
                chr("COUNTRYISO", 2, "Country ISO code"), field("LANGU", T::Lang, 1, "Language key"),
                chr("LANGU_ISO", 2, "Language ISO code") }),
        structure("TAB512", { chr("WA", 512, "Data line") }),
        structure("RFC_DB_OPT", { chr("TEXT", 72, "Selection line") }),
        structure("RFC_DB_FLD",
            { chr("FIELDNAME", 30, "Field name"), field("OFFSET", T::Numc, 6, "Offset"),
                field("LENGTH", T::Numc, 6, "Length"), chr("TYPE", 1, "ABAP type"),
                chr("FIELDTEXT", 60, "Short description") }),
        structure("RFC_FUNINT",
            { chr("PARAMCLASS", 1, "Parameter class"), chr("PARAMETER", 30, "Parameter name"),
                chr("TABNAME", 30, "Reference structure"), chr("FIELDNAME", 30, "Reference field"),
                chr("EXID", 1, "ABAP type"), int4("POSITION", "Position"), int4("OFFSET", "Offset"),
                int4("INTLENGTH", "Internal length"), int4("DECIMALS", "Decimals"),
                chr("DEFAULT", 21, "Default value"), chr("PARAMTEXT", 79, "Parameter text"),
                chr("OPTIONAL", 1, "Optional") }),
        structure("RFC_FIELDS",
            { chr("TABNAME", 30, "Structure name"), chr("FIELDNAME", 30, "Field name"),
                int4("POSITION", "Position"), int4("OFFSET", "Offset"), int4("INTLENGTH", "Internal length"),
                int4("DECIMALS", "Decimals"), chr("EXID", 1, "ABAP type") }),
        structure("RSEXC", { chr("EXCEPTION", 30, "Exception name") }),
        // partial
        structure("DFIES",
            { chr("TABNAME", 30, "Table name"), chr("FIELDNAME", 30, "Field name"),
                field("LANGU", T::Lang, 1, "Language key"), field("POSITION", T::Numc, 4, "Position"),
                field("OFFSET", T::Numc, 6, "Offset"), chr("DOMNAME", 30, "Domain"),
                chr("ROLLNAME", 30, "Data element"), chr("CHECKTABLE", 30, "Check table"),
                field("LENG", T::Numc, 6, "Length"), field("INTLEN", T::Numc, 6, "Internal length"),
                field("OUTPUTLEN", T::Numc, 6, "Output length"), field("DECIMALS", T::Numc, 6, "Decimals"),
                chr("DATATYPE", 4, "Data type"), chr("INTTYPE", 1, "ABAP type"),
                chr("REPTEXT", 55, "Heading"), chr("SCRTEXT_S", 10, "Short label"),
                chr("SCRTEXT_M", 20, "Medium label"), chr("SCRTEXT_L", 40, "Long label"),
                chr("FIELDTEXT", 60, "Short description"), chr("KEYFLAG", 1, "Key field"),
                chr("LFIELDNAME", 132, "Long field name"), chr("COMPTYPE", 1, "Component type") }),
        structure("DDFIXVALUE",
            { chr("LOW", 10, "Lower value"), chr("HIGH", 10, "Upper value"), chr("OPTION", 2, "Option"),
                field("DDLANGUAGE", T::Lang, 1, "Language key"), chr("DDTEXT", 60, "Short text") }),
    };
}

// Structures of the simulator itself, small enough to check by hand. They cover a plain pair, data
// elements, an include, raw bytes behind characters and a run of generated fields. ZKOV_PAIR is
// also the line of table type ZKOV_PAIRS, so renaming it means changing declaredTableTypes too.
QList<StructureDecl> ownStructures()
{
    StructureDecl length
        = structure("ZKOV_LEN", { chr("CODE", 2, "Code"), field("BLOB", T::Raw, 25, "Raw bytes") });
    // Has to be set after the call because structure() offers no argument for it.
    // Dictionary::addStructure copies the flag to the resolved Structure; the order of the fields
    // and their offsets stay as declared.
    length.reverseStorage = true;
    QList<FieldDecl> big;
    for (int i = 1; i <= 10; ++i) {
        FieldDecl f = chr("F00", 10, "Generated value");
        // Replaces the placeholder F00. The number is padded with zeros to two digits in base 10,
        // so i = 1 gives F01 and i = 10 gives F10. The names are therefore equally long and sort
        // in the order of the fields, which F1, F2, F10 would not.
        f.name = QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
        big.append(f);
    }
    // ZKOV_ADDRESS resolves to three fields, NAME, CITY and COUNTRY, but to four dictionary rows:
    // NAME at position 1, .INCLUDE at 2, CITY at 3 and COUNTRY at 4. A field added to ZKOV_CITY
    // therefore turns up in ZKOV_ADDRESS as well, and must not be called NAME, or the dictionary
    // reports it as declared twice.
    return {
        structure("ZKOV_PAIR", { chr("KEY", 10, "Key"), chr("TEXT", 40, "Text") }),
        structure(
            "ZKOV_CITY", { chr("CITY", 25, "City", "ZKOV_CITYNAME"), chr("COUNTRY", 3, "Country", "LAND1") }),
        structure("ZKOV_ADDRESS", { chr("NAME", 30, "Name", "ZKOV_NAME"), include("ZKOV_CITY") }),
        length,
        structure("ZKOV_BIG", big),
    };
}

// A component that holds a whole table. It is declared as a string of length 0, because the record
// itself has no room for the lines, and tableOf names the table type, not the line structure. The
// name must appear in declaredTableTypes; otherwise Dictionary::resolveNestedTables finds no line
// and records a problem.
FieldDecl deep(const char *name, const char *tableType, const char *text)
{
    FieldDecl f = field(name, T::String, 0, text);
    f.tableOf = QString::fromUtf8(tableType);
    return f;
}

// Types for the workbench's value handling: the widest value of every type.
QList<StructureDecl> valueStructures()
{
    FieldDecl packed = field("AMOUNT", T::Dec, 13, "Packed, 13 digits, 2 decimals");
    packed.decimals = 2;
    FieldDecl price = field("PRICE", T::Curr, 15, "CURR 15,4");
    price.decimals = 4;
    FieldDecl weight = field("WEIGHT", T::Quan, 13, "QUAN 13,3");
    weight.decimals = 3;
    return {
        // The data types SAP's connector tests round-trip (as far as this simulator has them).
        structure("ZKOV_TYPES",
            { field("TEXT", T::String, 0, "STRING"), field("BYTES", T::RawString, 0, "XSTRING"), price,
                weight, field("BIG", T::Int8, 19, "INT8") }),
        // Decimal floating point numbers and a UTC time stamp, at their limits in the tests.
        structure("ZKOV_LIMITS",
            { field("DF16", T::DecFloat16, 16, "DECFLOAT16"), field("DF34", T::DecFloat34, 34, "DECFLOAT34"),
                field("STAMP", T::UtcLong, 27, "UTCLONG") }),
        // A deep structure: ITEMS is a table of ZKOV_PAIR.
        structure("ZKOV_DEEP", { chr("NAME", 10, "Name"), deep("ITEMS", "ZKOV_PAIRS", "Items") }),
        // Rows of an inactive version of it stand in DD03L too (AS4LOCAL N).
        structure("ZKOV_VERSIONED", { chr("KEY", 10, "Key"), chr("TEXT", 40, "Text") }),
        structure("ZKOV_WIDE",
            { field("TINY", T::Int1, 3, "INT1"), field("SMALL", T::Int2, 5, "INT2"), int4("WHOLE", "INT4"),
                field("BYTES", T::Raw, 16, "RAW 16"), packed, field("FLOAT", T::Fltp, 16, "FLTP"),
                field("DIGITS", T::Numc, 10, "NUMC 10"), field("DAY", T::Dats, 8, "DATS"),
                field("TIME", T::Tims, 6, "TIMS"), chr("TEXT", 10, "CHAR 10"),
                field("NOTE", T::String, 0, "STRING") }),
    };
}

// Declares the columns of the tables that describe function modules and the dictionary itself;
// their contents are not set here. FUNCNAME has the same type and length wherever it occurs, so a
// value read from TFDIR can be used to select in TFTIT, V_FDIR or FUPARAREF. The text tables TFTIT
// and TLIBT have the language as first key field, which allows one text per language for the same
// object.
QList<StructureDecl> dictionaryTables()
{
    // DD03L needs POSITION in its key. Dictionary::expand gives each include the field name
    // .INCLUDE, so a structure with two includes has two rows that agree in table, field name,
    // state and version and differ just in their position.
    return {
        table("TFDIR",
            { key("FUNCNAME", T::Char, 30, "Name of function module", "RS38L_FNAM"),
                chr("PNAME", 40, "Main program", "PNAME"),
                field("INCLUDE", T::Numc, 2, "Include number", "INCLUDENR"),
                chr("FMODE", 1, "Processing type", "FMODE"), chr("UTASK", 1, "Update task", "UTASK") }),
        table("TFTIT",
            { key("SPRAS", T::Lang, 1, "Language key", "SPRAS"),
                key("FUNCNAME", T::Char, 30, "Name of function module", "RS38L_FNAM"),
                chr("STEXT", 74, "Short text for function module", "RS38L_FTXT") }),
        table("V_FDIR",
            { key("FUNCNAME", T::Char, 30, "Name of function module", "RS38L_FNAM"),
                chr("AREA", 26, "Function group", "RS38L_AREA"),
                chr("PROGNAME", 40, "Main program", "PROGNAME"),
                field("INCLUDE", T::Numc, 2, "Include number", "INCLUDENR"),
                chr("GENERATED", 1, "Generated", "GENFLAG"), chr("FMODE", 1, "Processing type", "FMODE"),
                chr("UTASK", 1, "Update task", "UTASK"), chr("ACTIVE", 1, "Active", "ACTIVE") }),
        table("TLIBT",
            { key("SPRAS", T::Lang, 1, "Language key", "SPRAS"),
                key("AREA", T::Char, 26, "Function group", "RS38L_AREA"),
                chr("AREAT", 74, "Short text for function group", "AREAT") }),
        table("FUPARAREF",
            { key("FUNCNAME", T::Char, 30, "Name of function module", "RS38L_FNAM"),
                key("R3STATE", T::Char, 1, "Version state", "R3STATE"),
                key("PARAMETER", T::Char, 30, "Parameter name", "RS38L_PAR_"),
                key("PARAMTYPE", T::Char, 1, "Parameter type", "RS38L_KIND"),
                field("PPOSITION", T::Int2, 5, "Parameter position", "PPOSITION"),
                chr("STRUCTURE", 132, "Reference type", "RS38L_TYP"),
                chr("DEFAULTVAL", 21, "Default value", "RS38L_DEFO"),
                chr("OPTIONAL", 1, "Optional parameter", "RS38L_OPTI") }),
        table("DD03L",
            { key("TABNAME", T::Char, 30, "Table name", "TABNAME"),
                key("FIELDNAME", T::Char, 30, "Field name", "FIELDNAME"),
                key("AS4LOCAL", T::Char, 1, "Activation state", "AS4LOCAL"),
                key("AS4VERS", T::Numc, 4, "Version", "AS4VERS"),
                key("POSITION", T::Numc, 4, "Position of the field in the table", "TABFDPOS"),
                chr("KEYFLAG", 1, "Key field", "KEYFLAG"), chr("ROLLNAME", 30, "Data element", "ROLLNAME"),
                chr("INTTYPE", 1, "ABAP data type", "INTTYPE"),
                field("INTLEN", T::Numc, 6, "Internal length in bytes", "INTLEN"),
                chr("PRECFIELD", 30, "Included structure", "PRECFIELD"),
                chr("DATATYPE", 4, "Dictionary data type", "DATATYPE_D"),
                field("LENG", T::Numc, 6, "Length in characters", "DDLENG"),
                field("DECIMALS", T::Numc, 6, "Decimal places", "DECIMALS"),
                chr("COMPTYPE", 1, "Component type", "COMPTYPE") }),
        table("DD40L",
            { key("TYPENAME", T::Char, 30, "Name of table type", "TTYPENAME"),
                key("AS4LOCAL", T::Char, 1, "Activation state", "AS4LOCAL"),
                chr("ROWTYPE", 30, "Line type", "TTROWTYPE"),
                chr("ROWKIND", 1, "Category of line type", "TTROWKIND"),
                chr("DATATYPE", 4, "Dictionary data type", "DATATYPE_D"),
                field("LENG", T::Numc, 6, "Length in characters", "DDLENG"),
                field("DECIMALS", T::Numc, 6, "Decimal places", "DECIMALS") }),
        table("DD04L",
            { key("ROLLNAME", T::Char, 30, "Data element", "ROLLNAME"),
                key("AS4LOCAL", T::Char, 1, "Activation state", "AS4LOCAL"),
                key("AS4VERS", T::Numc, 4, "Version", "AS4VERS"), chr("DOMNAME", 30, "Domain", "DOMNAME"),
                chr("DATATYPE", 4, "Dictionary data type", "DATATYPE_D"),
                field("LENG", T::Numc, 6, "Length in characters", "DDLENG"),
                field("DECIMALS", T::Numc, 6, "Decimal places", "DECIMALS") }),
    };
}

QList<StructureDecl> businessTables()
{
    // Kept in a variable because its kind is changed before it goes into the list.
    StructureDecl companyCodes = table("T001",
        { key("MANDT", T::Clnt, 3, "Client", "MANDT"), key("BUKRS", T::Char, 4, "Company Code", "BUKRS"),
            chr("BUTXT", 25, "Name of Company Code or Company", "BUTXT"), chr("ORT01", 25, "City", "ORT01"),
            chr("LAND1", 3, "Country Key", "LAND1"), field("WAERS", T::Cuky, 5, "Currency Key", "WAERS"),
            field("SPRAS", T::Lang, 1, "Language Key", "SPRAS"),
            chr("KTOPL", 4, "Chart of Accounts", "KTOPL"),
            field("WAABW", T::Numc, 2, "Maximum exchange rate deviation in percent", "WAABW"),
            chr("PERIV", 2, "Fiscal Year Variant", "PERIV"), chr("RCOMP", 6, "Company", "RCOMP"),
            chr("ADRNR", 10, "Address", "ADRNR"), chr("STCEG", 20, "VAT Registration Number", "STCEG"),
            chr("FIKRS", 4, "Financial Management Area", "FIKRS") });
    // Replaces the kind Table that table() has set. A MANDT key field does not decide this by
    // itself: T000 has one as well and stays a plain table. A new table with client-dependent rows
    // needs this line in addition to its MANDT field.
    companyCodes.kind = StructureKind::ClientTable;
    return {
        // T000 holds the clients themselves and is read across clients.
        table("T000",
            { key("MANDT", T::Clnt, 3, "Client", "MANDT"), chr("MTEXT", 25, "Client name", "MTEXT_D"),
                chr("ORT01", 25, "City", "ORT01"), field("MWAER", T::Cuky, 5, "Standard currency", "MWAER"),
                chr("ADRNR", 10, "Address", "ADRNR"),
                chr("CCCATEGORY", 1, "Client control: Role of client", "CCCATEGORY"),
                chr("CCCORACTIV", 1, "Changes to client-specific objects", "CCCORACTIV"),
                chr("CCNOCLIIND", 1, "Changes to cross-client objects", "CCNOCLIIND"),
                chr("CCCOPYLOCK", 1, "Protection against client copy", "CCCOPYLOCK"),
                chr("CCNOCASCAD", 1, "No cascading customizing", "CCNOCASCAD"),
                chr("CCSOFTLOCK", 1, "Restrictions when starting CATT", "CCSOFTLOCK"),
                chr("CCORIGCONT", 1, "Recording of changes", "CCORIGCONT"),
                chr("CCIMAILDIS", 1, "Protection against upgrades", "CCIMAILDIS"),
                chr("CCTEMPLOCK", 1, "Temporary lock", "CCTEMPLOCK"),
                chr("CHANGEUSER", 12, "Last changed by", "CHANGEUSER"),
                field("CHANGEDATE", T::Dats, 8, "Date of last change", "CHANGEDATE"),
                chr("LOGSYS", 10, "Logical system", "LOGSYS") }),
        companyCodes,
    };
}

} // namespace

// The sum of the five lists is what Dictionary::addStructures reads, and their order here becomes
// the order in which the structures are added. Includes may cross from one list to another in
// either direction. Names have to be unique over all five lists together, since structures are
// looked up by name alone; a repeated name is recorded as a problem.
QList<StructureDecl> declaredStructures()
{
    return standardStructures() + ownStructures() + valueStructures() + dictionaryTables() + businessTables();
}

QList<TableTypeDecl> declaredTableTypes()
{
    return {
        { QStringLiteral("ZKOV_PAIRS"), QStringLiteral("ZKOV_PAIR") },
        { QStringLiteral("ZKOV_WIDES"), QStringLiteral("ZKOV_WIDE") },
        // Elementary lines: of a data element, and of a built-in type.
        { QStringLiteral("ZKOV_CODES"), QStringLiteral("ZKOV_CODE") },
        { QStringLiteral("ZKOV_COUNTS"), QString(), { DataType::Int4, 10, 0 } },
    };
}

QList<ReferenceDecl> declaredReferences()
{
    const auto ref = [](const char *name, DataType type, int leng, const char *text) {
        return ReferenceDecl { QString::fromUtf8(name), { type, leng, 0 }, QString::fromUtf8(text) };
    };
    return {
        ref("SYST-LISEL", T::Char, 255, "Contents of the selected list line"),
        ref("SYST-UNAME", T::Char, 12, "User name"),
        ref("SYST-TABIX", T::Int4, 10, "Row index of internal tables"),
        ref("SYST-INDEX", T::Int4, 10, "Loop index"),
        ref("SYST-LANGU", T::Lang, 1, "Language key of the text environment"),
        ref("DD02L-TABNAME", T::Char, 30, "Table name"),
        ref("SONV-FLAG", T::Char, 1, "General flag"),
        ref("ARFC_TEST-METHOD", T::Char, 2, "Kind of error raised"),
        ref("ARFC_TEST-MSGTY", T::Char, 1, "Message type"),
        ref("SOID-ACCNT", T::Int4, 10, "Counter"),
        ref("RS38L-NAME", T::Char, 30, "Name of function module"),
        ref("RS38L-REMOTE", T::Char, 1, "Remote-enabled module"),
        ref("RS38L-UTASK", T::Char, 1, "Update module"),
        ref("RS38L-BASXML_ENABLED", T::Char, 1, "basXML supported"),
        ref("X030L-TABLEN", T::Int4, 10, "Length of the structure in bytes"),
        ref("ZKOV_CODE", T::Char, 10, "Code"),
        ref("BAPITA-WAIT", T::Char, 1, "Wait for the update to finish"),
        ref("DD02V-TABCLASS", T::Char, 8, "Table category"),
        // data elements
        ref("DDOBJNAME", T::Char, 30, "Name of a dictionary object"),
        ref("FLAG", T::Char, 1, "General flag"),
        ref("UNICODELG", T::Raw, 1, "Bytes per character"),
    };
}

} // namespace sapsim
