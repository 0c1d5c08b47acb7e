// SPDX-License-Identifier: MIT
// Function groups and function modules of the simulated system. Interfaces of
// the standard modules are their public ones; where the documentation gives
// no short text, parameter text or group text, the English wording here is
// this simulator's own. The Z_KOV_* modules and their groups are entirely its
// own, made to exercise edge cases of a client.
#include "sapsim/Declarations.h"
#include "sapsim/Modules.h"

namespace sapsim {

namespace {

// Describes function groups and modules as plain data: each module has a name, a group, texts by
// language, parameters and a handler. Small helpers build the single declarations, three list
// functions assemble modules from them, and declaredModules joins the lists. A module refers to
// its group by name, and each group named here has an entry in declaredGroups, though nothing ties
// the two together at compile time. No state is kept, so a call builds a fresh list.
constexpr QChar English = u'E';
constexpr QChar German = u'D';
// The key is the character 1, not the number. Language keys are single characters throughout.
constexpr QChar Chinese = u'1';

// Base of the other parameter helpers. It leaves optional false and defaultValue empty, so a
// helper that needs more changes the returned object. Changing parameters have no helper and call
// it directly. The arguments may be temporaries, because fromUtf8 copies the characters.
ParamDecl param(ParamKind kind, const char *name, const char *reference, const char *text = "")
{
    ParamDecl p;
    p.kind = kind;
    p.name = QString::fromUtf8(name);
    p.reference = QString::fromUtf8(reference);
    p.text = QString::fromUtf8(text);
    return p;
}

ParamDecl imp(const char *name, const char *reference, const char *text = "")
{
    return param(ParamKind::Import, name, reference, text);
}

// An optional import; `defaultValue` is ABAP source text (SPACE, 'X', 0, SY-LANGU).
ParamDecl opt(const char *name, const char *reference, const char *defaultValue, const char *text = "")
{
    // The third argument is the default, not the text. All arguments are C strings, so leaving the
    // default out still compiles: opt("WAIT", "BAPITA-WAIT", "Wait for the update") would store
    // that sentence as the default value. An empty default, as WAIT and UCLEN have, means optional
    // without a declared default.
    ParamDecl p = imp(name, reference, text);
    p.optional = true;
    p.defaultValue = QString::fromUtf8(defaultValue);
    return p;
}

ParamDecl out(const char *name, const char *reference, const char *text = "")
{
    return param(ParamKind::Export, name, reference, text);
}

// A table is mandatory unless the last argument is true. That argument comes after the text, so an
// optional table has to be given a text, if only an empty one.
ParamDecl tab(const char *name, const char *reference, const char *text = "", bool optional = false)
{
    ParamDecl p = param(ParamKind::Tables, name, reference, text);
    p.optional = optional;
    return p;
}

// An exception has no type, hence the empty reference. It goes into the same list as the
// parameters and is told apart by its kind alone.
ParamDecl exc(const char *name)
{
    return param(ParamKind::Exception, name, "");
}

// Reads value as UTF-8. The compiler must therefore keep the Chinese literals further down in that
// encoding, or they arrive as other characters.
TextDecl text(QChar language, const char *value)
{
    return { language, QString::fromUtf8(value) };
}

ModuleDecl module(const char *name, const char *group, QList<TextDecl> texts, QList<ParamDecl> params,
    ModuleHandler handler)
{
    // The order has to follow the members of ModuleDecl. Name and group are both strings, so
    // swapping them would compile and put the module into a group that does not exist. An empty
    // pair of braces at the call means no texts or no parameters.
    return { QString::fromUtf8(name), QString::fromUtf8(group), std::move(texts), std::move(params),
        handler };
}

QList<ModuleDecl> standardModules()
{
    using namespace modules;
    return {
        module("RFC_PING", "SRFC", { text(English, "Test an RFC connection") }, {}, rfcPing),
        module("STFC_CONNECTION", "STFC", { text(English, "RFC test: connection with echo") },
            { imp("REQUTEXT", "SY-LISEL", "Text sent"), out("ECHOTEXT", "SY-LISEL", "Text sent back"),
                out("RESPTEXT", "SY-LISEL", "Answer of the server") },
            stfcConnection),
        module("STFC_STRUCTURE", "STFC",
            { text(German, "Inhomogene Struktur"), text(English, "Inhomogeneous structure") },
            { imp("IMPORTSTRUCT", "RFCTEST", "Structure sent"),
                out("ECHOSTRUCT", "RFCTEST", "Structure echoed"),
                out("RESPTEXT", "SY-LISEL", "Answer of the server"),
                tab("RFCTABLE", "RFCTEST", "Rows echoed") },
            stfcStructure),
        // As SAP's connector tests call it: METHOD picks the kind of error,
        // MESSAGETYPE the message's type.
        module("RFC_RAISE_ERROR", "ARFC", { text(English, "Raise Different Type of Error Message") },
            { opt("METHOD", "ARFC_TEST-METHOD", "'0'", "Kind of error"),
                opt("MESSAGETYPE", "ARFC_TEST-MSGTY", "'E'", "Type of the message"), exc("RAISE_EXCEPTION") },
            rfcRaiseError),
        module("RFC_SYSTEM_INFO", "SRFC", { text(English, "Provide System Information") },
            { out("RFCSI_EXPORT", "RFCSI", "System information"),
                out("CURRENT_RESOURCES", "SY-INDEX", "Free work processes"),
                out("MAXIMAL_RESOURCES", "SY-INDEX", "Work processes for RFC"),
                out("RECOMMENDED_DELAY", "SY-INDEX", "Recommended delay") },
            rfcSystemInfo),
        module("RFC_READ_TABLE", "SDTX", { text(English, "External access to R/3 tables via RFC") },
            { imp("QUERY_TABLE", "DD02L-TABNAME", "Table read"),
                opt("DELIMITER", "SONV-FLAG", "SPACE", "Separator between fields"),
                opt("NO_DATA", "SONV-FLAG", "SPACE", "Layout only, no rows"),
                opt("ROWSKIPS", "SOID-ACCNT", "0", "Rows skipped"),
                opt("ROWCOUNT", "SOID-ACCNT", "0", "Rows read at most"),
                tab("OPTIONS", "RFC_DB_OPT", "Selection condition"),
                tab("FIELDS", "RFC_DB_FLD", "Fields read"), tab("DATA", "TAB512", "Rows read"),
                exc("TABLE_NOT_AVAILABLE"), exc("TABLE_WITHOUT_DATA"), exc("OPTION_NOT_VALID"),
                exc("FIELD_NOT_VALID"), exc("NOT_AUTHORIZED"), exc("DATA_BUFFER_EXCEEDED") },
            rfcReadTable),
        module("RFC_GET_FUNCTION_INTERFACE", "RFC1", { text(English, "Interface of a function module") },
            { imp("FUNCNAME", "RS38L-NAME", "Function module"),
                opt("LANGUAGE", "SY-LANGU", "SY-LANGU", "Language of the parameter texts"),
                opt("NONE_UNICODE_LENGTH", "FLAG", "SPACE", "Lengths of a non-Unicode system"),
                out("REMOTE_BASXML_SUPPORTED", "RS38L-BASXML_ENABLED", "basXML supported"),
                out("REMOTE_CALL", "RS38L-REMOTE", "Remote-enabled"),
                out("UPDATE_TASK", "RS38L-UTASK", "Update module"), tab("PARAMS", "RFC_FUNINT", "Parameters"),
                tab("RESUMABLE_EXCEPTIONS", "RSEXC", "Resumable exceptions", true), exc("FU_NOT_FOUND"),
                exc("NAMETAB_FAULT") },
            rfcGetFunctionInterface),
        module("RFC_GET_STRUCTURE_DEFINITION", "RFC1", { text(English, "Fields of a dictionary structure") },
            { imp("TABNAME", "DD02L-TABNAME", "Structure or table"),
                opt("UCLEN", "UNICODELG", "", "Bytes per character, 01 or 02"),
                out("TABLENGTH", "X030L-TABLEN", "Length in bytes"), tab("FIELDS", "RFC_FIELDS", "Fields"),
                exc("TABLE_NOT_ACTIVE") },
            rfcGetStructureDefinition),
        module("DDIF_FIELDINFO_GET", "SDIFRUNTIME",
            { text(English, "DD: Interface for Reading Text on Tables or Types") },
            { imp("TABNAME", "DDOBJNAME", "Structure or table"),
                opt("FIELDNAME", "DFIES-FIELDNAME", "SPACE", "One field only"),
                opt("LANGU", "SY-LANGU", "SY-LANGU", "Language of the texts"),
                opt("LFIELDNAME", "DFIES-LFIELDNAME", "SPACE", "Long field name"),
                opt("ALL_TYPES", "FLAG", "SPACE", "Also other types"),
                opt("GROUP_NAMES", "FLAG", "SPACE", "Group names"),
                opt("UCLEN", "UNICODELG", "", "Bytes per character"),
                out("DDOBJTYPE", "DD02V-TABCLASS", "Kind of object"),
                out("DFIES_WA", "DFIES", "Field asked for"), tab("DFIES_TAB", "DFIES", "Fields", true),
                tab("FIXED_VALUES", "DDFIXVALUE", "Fixed values", true), exc("NOT_FOUND"),
                exc("INTERNAL_ERROR") },
            ddifFieldinfoGet),
        module("BAPI_COMPANYCODE_GETLIST", "0002", { text(English, "List of Company Codes") },
            { out("RETURN", "BAPIRETURN", "Return messages"),
                tab("COMPANYCODE_LIST", "BAPI0002_1", "Company codes") },
            bapiCompanyCodeGetList),
        module("BAPI_COMPANYCODE_GETDETAIL", "0002", { text(English, "Company Code Details") },
            { imp("COMPANYCODEID", "BAPI0002_2-COMP_CODE", "Company code"),
                out("COMPANYCODE_DETAIL", "BAPI0002_2", "Details"),
                out("COMPANYCODE_ADDRESS", "BAPI0002_3", "Address"),
                out("RETURN", "BAPIRETURN", "Return messages") },
            bapiCompanyCodeGetDetail),
        module("BAPI_TRANSACTION_COMMIT", "BAPT", { text(English, "Commit the work of BAPIs") },
            { opt("WAIT", "BAPITA-WAIT", "", "Wait for the update"),
                out("RETURN", "BAPIRET2", "Return messages") },
            bapiTransactionCommit),
    };
}

QList<ModuleDecl> ownModules()
{
    using namespace modules;
    return {
        module("Z_KOV_LONG_NAME", "ZKOV", { text(English, "Kovalin: parameter name of 30 characters") },
            { imp("I_A_PARAMETER_NAME_OF_30_CHARS", "SYST-UNAME", "Value copied to E_RESULT"),
                out("E_RESULT", "SY-LISEL", "The import's value") },
            kovLongName),
        module("Z_KOV_TWO_STRUCTS", "ZKOV", { text(English, "Kovalin: two structures of one type") },
            { imp("IS_FIRST", "ZKOV_PAIR", "First pair"), imp("IS_SECOND", "ZKOV_PAIR", "Second pair"),
                out("ES_RESULT", "ZKOV_PAIR", "Key of the second, text of the first"),
                out("EV_COUNT", "SYST-TABIX", "Rows of IT_IN"), tab("IT_IN", "ZKOV_PAIR", "Rows in"),
                tab("ET_OUT", "ZKOV_PAIR", "Rows of IT_IN in reverse order") },
            kovTwoStructs),
        module("Z_KOV_INCLUDE", "ZKOV", { text(English, "Kovalin: structure with an include") },
            { imp("IS_ADDRESS", "ZKOV_ADDRESS", "Address"),
                out("ES_ADDRESS", "ZKOV_ADDRESS", "Address echoed") },
            kovEcho),
        module("Z_KOV_LENGTHS", "ZKOV", { text(English, "Kovalin: fields of internal length 4 and 25") },
            { tab("T_ROWS", "ZKOV_LEN", "Rows echoed") }, kovEcho),
        module("Z_KOV_CHINESE", "ZKOV_CN",
            { text(Chinese, "中文测试函数"), text(English, "Kovalin: Chinese texts") },
            { imp("IV_TEXT", "SY-LISEL", "Text"), out("EV_TEXT", "SY-LISEL", "Text echoed") }, kovEcho),
        module("Z_KOV_NUL_CHAR", "ZKOV", { text(English, "Kovalin: a CHAR 4 holding U+0000") },
            { out("EV_TEXT", "RFCTEST-RFCCHAR4", "A, U+0000, BC") }, kovNulChar),
        module("Z_KOV_NO_PARAMS", "ZKOV_EMPTY", { text(English, "Kovalin: no parameters") }, {}, kovNoParams),
        module("Z_KOV_NO_TEXT", "ZKOV", {},
            { imp("IV_VALUE", "SY-LISEL", "Value"), out("EV_VALUE", "SY-LISEL", "Value echoed") }, kovEcho),
        module("Z_KOV_BIG_TABLE", "ZKOV", { text(English, "Kovalin: table of chosen size") },
            { imp("IV_ROWS", "SYST-TABIX", "Rows to return"), tab("ET_ROWS", "ZKOV_BIG", "Generated rows") },
            kovBigTable),
    };
}

// 16 imports, 12 exports, 4 changing and 8 table parameters over eight types,
// each type used by several parameters; the module does nothing.
QList<ParamDecl> fortyParameters()
{
    // These two arrays are the eight types. Both need exactly four entries, because the loops
    // below index them modulo 4 and the changing parameters run through structures once.
    const char *const scalars[] = { "SYST-UNAME", "SY-LISEL", "SYST-TABIX", "DDOBJNAME" };
    const char *const structures[] = { "ZKOV_PAIR", "ZKOV_ADDRESS", "RFCTEST", "ZKOV_WIDE" };
    QList<ParamDecl> params;
    // Pads the number to two digits, so name("IS", 2) gives "IS_02". The result is a temporary
    // byte array; constData() on it stays valid until the end of the statement, by which time
    // param has copied the name.
    const auto name = [](const char *prefix, int n) {
        return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(n, 2, 10, QLatin1Char('0')).toUtf8();
    };
    // Even i gives a scalar and odd i a structure, and i / 2 moves to the next type after each
    // such pair. i = 0 is IV_01 with SYST-UNAME, i = 1 is IS_02 with ZKOV_PAIR, i = 2 is IV_03
    // with SY-LISEL; at i = 8 the types start over. Each type is thus used by two imports.
    for (int i = 0; i < 16; ++i) {
        const char *type = i % 2 ? structures[i / 2 % 4] : scalars[i / 2 % 4];
        params << imp(name(i % 2 ? "IS" : "IV", i + 1).constData(), type);
    }
    // The same pattern with numbers starting again at 01. Twelve exports make six pairs, so the
    // first two scalars and the first two structures occur twice and the others once.
    for (int i = 0; i < 12; ++i) {
        const char *type = i % 2 ? structures[i / 2 % 4] : scalars[i / 2 % 4];
        params << out(name(i % 2 ? "ES" : "EV", i + 1).constData(), type);
    }
    // Changing parameters are structures only, one of each: CS_01 is ZKOV_PAIR and CS_04 is
    // ZKOV_WIDE.
    for (int i = 0; i < 4; ++i)
        params << param(ParamKind::Changing, name("CS", i + 1).constData(), structures[i]);
    // T_01 to T_08 go through the four structures twice, so T_01 and T_05 have the same row type.
    for (int i = 0; i < 8; ++i)
        params << tab(name("T", i + 1).constData(), structures[i % 4]);
    // 16 + 12 + 4 + 8 makes the forty of the module's text, 14 of them scalars and 26 structures.
    // A changed loop bound makes that text wrong.
    return params;
}

// Modules for the workbench's value handling.
QList<ModuleDecl> valueModules()
{
    using namespace modules;
    return {
        module("Z_KOV_WIDEST", "ZKOV", { text(English, "Kovalin: the widest value of every type") },
            { imp("IS_WIDE", "ZKOV_WIDE", "Values echoed in ES_WIDE"),
                imp("IV_LINE", "SY-LISEL", "Text echoed in EV_LINE"),
                out("ES_WIDE", "ZKOV_WIDE", "IS_WIDE as sent"), out("EV_LINE", "SY-LISEL", "IV_LINE as sent"),
                tab("T_WIDE", "ZKOV_WIDE", "Rows echoed") },
            kovEcho),
        module("Z_KOV_DATATYPES", "ZKOV",
            { text(English, "Kovalin: STRING, XSTRING, CURR 15,4, QUAN 13,3, INT8") },
            { imp("IS_TYPES", "ZKOV_TYPES", "Values echoed in ES_TYPES"),
                out("ES_TYPES", "ZKOV_TYPES", "IS_TYPES as sent"),
                tab("T_TYPES", "ZKOV_TYPES", "Rows echoed") },
            kovEcho),
        module("Z_KOV_EDGE_TYPES", "ZKOV", { text(English, "Kovalin: DECFLOAT16, DECFLOAT34, UTCLONG") },
            { imp("IS_LIMITS", "ZKOV_LIMITS", "Values echoed in ES_LIMITS"),
                out("ES_LIMITS", "ZKOV_LIMITS", "IS_LIMITS as sent"),
                tab("T_LIMITS", "ZKOV_LIMITS", "Rows echoed"),
                param(ParamKind::Changing, "CT_CODES", "ZKOV_CODES", "Lines returned reversed"),
                param(ParamKind::Changing, "CT_COUNTS", "ZKOV_COUNTS", "Lines returned reversed") },
            kovEdgeTypes),
        module("Z_KOV_TABLE_TYPES", "ZKOV", { text(English, "Kovalin: table-typed and changing parameters") },
            { imp("IT_KEYS", "ZKOV_PAIRS", "Rows returned reversed in ET_PAIRS"),
                out("ET_PAIRS", "ZKOV_PAIRS", "IT_KEYS reversed"),
                param(ParamKind::Changing, "CT_LOG", "ZKOV_PAIRS", "One row appended per call"),
                param(ParamKind::Changing, "CV_COUNT", "SYST-TABIX", "Counted up by one"),
                param(ParamKind::Changing, "CS_PAIR", "ZKOV_PAIR", "Text replaced by its key") },
            kovTableTypes),
        module("Z_KOV_FORTY", "ZKOV", { text(English, "Kovalin: forty parameters of eight types") },
            fortyParameters(), kovNoParams),
        module("Z_KOV_DEEP", "ZKOV", { text(English, "Kovalin: a structure that holds a table") },
            { imp("IS_DEEP", "ZKOV_DEEP", "Echoed in ES_DEEP"),
                out("ES_DEEP", "ZKOV_DEEP", "IS_DEEP, two more items") },
            kovDeep),
        // FUPARAREF also holds an inactive version of its interface (R3STATE I).
        module("Z_KOV_VERSIONS", "ZKOV", { text(English, "Kovalin: inactive versions in the dictionary") },
            { imp("IS_ROW", "ZKOV_VERSIONED", "Echoed in ES_ROW"),
                out("ES_ROW", "ZKOV_VERSIONED", "IS_ROW") },
            kovEcho),
    };
}

} // namespace

QList<GroupDecl> declaredGroups()
{
    // All group texts are this simulator's own wording. ZKOV_EMPTY has none on purpose.
    const auto group = [](const char *name, QList<TextDecl> texts) {
        return GroupDecl { QString::fromUtf8(name), std::move(texts) };
    };
    return {
        group("STFC", { text(English, "RFC test modules") }),
        group("SRFC", { text(English, "RFC support: ping and system information") }),
        group("ARFC", { text(English, "RFC tests: errors") }),
        group("SDTX", { text(English, "Remote access to database tables") }),
        group("RFC1", { text(English, "RFC metadata: interfaces and structures") }),
        group("SDIFRUNTIME", { text(English, "Dictionary runtime interfaces") }),
        group("0002", { text(English, "Company code BAPIs") }),
        group("BAPT", { text(English, "BAPI transaction control") }),
        group("ZKOV", { text(English, "Kovalin simulator test modules") }),
        group(
            "ZKOV_CN", { text(Chinese, "科瓦林测试组"), text(English, "Kovalin simulator: Chinese texts") }),
        group("ZKOV_EMPTY", {}),
    };
}

QList<ModuleDecl> declaredModules()
{
    // The order is kept: standard modules first, then the two lists of Z_KOV modules. Names are
    // not checked for duplicates here, so a new module needs a name that none of the three lists
    // uses.
    return standardModules() + ownModules() + valueModules();
}

} // namespace sapsim
