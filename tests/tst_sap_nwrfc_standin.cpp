// SPDX-License-Identifier: MIT
// The stand-in NetWeaver RFC library through its C functions, as the
// workbench (or any other client) meets it: the documented return codes,
// error information, buffer-length rules, and a connection that is gone after
// a runtime failure but kept after an ABAP exception.
#include <QtTest>

#include <filesystem>
#include <limits>
#include <memory>

#include "sap/nwrfc/NwRfcLibrary.h"
#include "sap/nwrfc/NwRfcValues.h"

using namespace nwrfc;
using sap::nwrfc::Api;
using sap::nwrfc::Library;

namespace {

// Passes no length to FromUc, so it is meant for text that ends in a NUL, such as the members of
// RFC_ERROR_INFO. Buffers filled by RfcGetChars, RfcGetNum or RfcGetDate go through the
// two-argument FromUc with their length instead.
QString Q(const SAP_UC *text)
{
    return QString::fromStdU16String(sap::nwrfc::FromUc(text));
}

// Reinterprets the pointer and copies nothing, so the result is valid only while the text passed
// in lives. Literals last for the whole run; a string built at run time has to stay in a variable
// until the call returns, as in open().
const SAP_UC *Uc(const char16_t *text)
{
    return reinterpret_cast<const SAP_UC *>(text);
}

} // namespace

class TestNwRfcStandin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void version();
    void logonRefusals_data();
    void logonRefusals();
    void unknownFunction();
    void descriptionLayout();
    void bufferRules();
    void conversionsAndUnknownFields();
    void exceptionKeepsTheConnection();
    void runtimeFailureClosesIt();
    void laxAsSapsLibrary();
    void typedIntegers();
    void raiseError_data();
    void raiseError();

private:
    // Returns null when the logon is refused, with the reason in info if one is given. A handle
    // returned belongs to the caller, who has to close it.
    RFC_CONNECTION_HANDLE open(const QString &host, const QString &password, RFC_ERROR_INFO *info);

    // Has to stay loaded as long as m_api is used, since m_api is taken from it.
    std::unique_ptr<Library> m_library;
    // Null until initTestCase has succeeded; QtTest runs no test slot if that fails, so the tests
    // use it without a check.
    const Api *m_api = nullptr;
};

void TestNwRfcStandin::initTestCase()
{
    std::string problem;
    m_library = Library::open(std::filesystem::path(KOVALIN_NWRFC_STANDIN), &problem);
    // Checked before api() is called on it: a failed open leaves the pointer null and its reason
    // in problem.
    QVERIFY2(m_library, problem.c_str());
    m_api = &m_library->api();
    qputenv("KOVALIN_STANDIN_200_00", "");
    // The fault is tied to STFC_CONNECTION alone, so the logon and the reading of the interface
    // still work on this system and only the call itself fails, as runtimeFailureClosesIt needs.
    qputenv("KOVALIN_STANDIN_201_00", "--fault http500 --fault-on STFC_CONNECTION");
}

void TestNwRfcStandin::cleanupTestCase()
{
    // The environment belongs to the whole process, so what initTestCase put there is taken out
    // again.
    qunsetenv("KOVALIN_STANDIN_200_00");
    qunsetenv("KOVALIN_STANDIN_201_00");
}

RFC_CONNECTION_HANDLE TestNwRfcStandin::open(
    const QString &host, const QString &password, RFC_ERROR_INFO *info)
{
    // The parameters below hold bare pointers into these two strings, which therefore have to live
    // until RfcOpenConnection returns. A temporary made inside the braces would be gone before the
    // call.
    const std::u16string h = host.toStdU16String(), p = password.toStdU16String();
    // Everything but host and password is the same for all tests, so a refused logon can be put
    // down to one of those two.
    const RFC_CONNECTION_PARAMETER parameters[] = {
        { Uc(u"ashost"), Uc(h.c_str()) }, // names in any case
        { Uc(u"SYSNR"), Uc(u"00") },
        { Uc(u"CLIENT"), Uc(u"001") },
        { Uc(u"USER"), Uc(u"developer") },
        { Uc(u"PASSWD"), Uc(p.c_str()) },
        { Uc(u"LANG"), Uc(u"EN") },
    };
    // The count has to follow the number of entries above: the array has no end mark.
    return m_api->RfcOpenConnection(parameters, 6, info);
}

void TestNwRfcStandin::version()
{
    QCOMPARE(m_library->version(), std::string("7500.0.99"));
    unsigned major = 0, minor = 0, patch = 0;
    // Only the start of the text is compared, so more may follow the number. Of the three parts
    // just the major one is checked, 7500 out of 7500.0.99.
    QVERIFY(Q(m_api->RfcGetVersion(&major, &minor, &patch)).startsWith(u"7500.0.99"));
    QCOMPARE(major, 7500u);
}

void TestNwRfcStandin::logonRefusals_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("password");
    // The two enumerations travel as int, which QtTest can store and print without their being
    // declared to Qt's type system.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("key");
    // A part the message has to contain, not the whole of it.
    QTest::addColumn<QString>("message");

    QTest::newRow("no host") << ""
                             << "Down1oad" << int(RFC_INVALID_PARAMETER) << int(EXTERNAL_RUNTIME_FAILURE)
                             << "RFC_INVALID_PARAMETER"
                             << "Parameter ASHOST, GWHOST, MSHOST or SERVER_PORT is missing.";
    // Differs from the accepted password only in the case of the first letter, so the row also
    // shows that case counts.
    QTest::newRow("wrong password") << "127.0.0.200"
                                    << "down1oad" << int(RFC_LOGON_FAILURE) << int(LOGON_FAILURE)
                                    << "RFC_LOGON_FAILURE"
                                    << "Name or password is incorrect (repeat logon)";
    // The port in the message is derived from the system number: SYSNR 00 gives 3300.
    QTest::newRow("host off the machine") << "10.1.2.3"
                                          << "Down1oad" << int(RFC_COMMUNICATION_FAILURE)
                                          << int(COMMUNICATION_FAILURE) << "RFC_COMMUNICATION_FAILURE"
                                          << "partner '10.1.2.3:3300' not reached";
    QTest::newRow("no system there") << "127.0.0.202"
                                     << "Down1oad" << int(RFC_COMMUNICATION_FAILURE)
                                     << int(COMMUNICATION_FAILURE) << "RFC_COMMUNICATION_FAILURE"
                                     << "not reached";
}

void TestNwRfcStandin::logonRefusals()
{
    QFETCH(QString, host);
    QFETCH(QString, password);
    QFETCH(int, code);
    QFETCH(int, group);
    QFETCH(QString, key);
    QFETCH(QString, message);
    RFC_ERROR_INFO info {};
    // A refusal gives a null handle, so there is nothing to close afterwards.
    QVERIFY(!open(host, password, &info));
    QCOMPARE(int(info.code), code);
    QCOMPARE(int(info.group), group);
    QCOMPARE(Q(info.key), key);
    QVERIFY2(Q(info.message).contains(message), qPrintable(Q(info.message)));
    // A NULL error information is accepted.
    QVERIFY(!open(host, password, nullptr));
}

// A failed lookup is reported like an ABAP exception and leaves the connection open: the first
// close afterwards still returns RFC_OK.
void TestNwRfcStandin::unknownFunction()
{
    RFC_ERROR_INFO info {};
    RFC_CONNECTION_HANDLE connection = open(QStringLiteral("127.0.0.200"), QStringLiteral("Down1oad"), &info);
    QVERIFY2(connection, qPrintable(Q(info.message)));
    QCOMPARE(int(info.code), int(RFC_OK));
    QVERIFY(!m_api->RfcGetFunctionDesc(connection, Uc(u"Z_KOV_NOT_THERE"), &info));
    QCOMPARE(int(info.code), int(RFC_ABAP_EXCEPTION));
    QCOMPARE(int(info.group), int(ABAP_APPLICATION_FAILURE));
    QCOMPARE(Q(info.key), QStringLiteral("FU_NOT_FOUND"));
    // The message is composed of parts that also come singly in the abapMsg members below: class
    // FL, number 046 and the name as first variable. The number is text and so keeps its leading
    // zero.
    QCOMPARE(Q(info.message), QStringLiteral("ID:FL Type:E Number:046 Z_KOV_NOT_THERE"));
    QCOMPARE(Q(info.abapMsgClass), QStringLiteral("FL"));
    QCOMPARE(Q(info.abapMsgNumber), QStringLiteral("046"));
    QCOMPARE(Q(info.abapMsgV1), QStringLiteral("Z_KOV_NOT_THERE"));
    QCOMPARE(int(m_api->RfcCloseConnection(connection, &info)), int(RFC_OK));
    // Closed once, the handle is invalid.
    QCOMPARE(int(m_api->RfcCloseConnection(connection, &info)), int(RFC_INVALID_HANDLE));
    QCOMPARE(Q(info.message),
        QStringLiteral("An invalid handle 'RFC_CONNECTION_HANDLE' was passed to the API call"));
}

// Works on the description alone: from the function to its parameters by index, then through the
// typeDescHandle of the table parameter to the fields of its line. No function is created or
// called.
void TestNwRfcStandin::descriptionLayout()
{
    RFC_ERROR_INFO info {};
    RFC_CONNECTION_HANDLE connection = open(QStringLiteral("127.0.0.200"), QStringLiteral("Down1oad"), &info);
    QVERIFY(connection);
    RFC_FUNCTION_DESC_HANDLE desc = m_api->RfcGetFunctionDesc(connection, Uc(u"STFC_STRUCTURE"), &info);
    QVERIFY(desc);
    unsigned count = 0;
    QCOMPARE(int(m_api->RfcGetParameterCount(desc, &count, nullptr)), int(RFC_OK));
    QCOMPARE(count, 4u);
    QStringList names;
    // Filled in the loop when RFCTABLE comes by. If it did not, the comparison of the names would
    // end the test before the zeroed handle is used.
    RFC_PARAMETER_DESC table {};
    for (unsigned i = 0; i < count; ++i) {
        RFC_PARAMETER_DESC p {};
        QCOMPARE(int(m_api->RfcGetParameterDescByIndex(desc, i, &p, nullptr)), int(RFC_OK));
        names << Q(p.name);
        if (Q(p.name) == u"RFCTABLE")
            table = p;
    }
    // The order counts as well as the names. The extra parentheses keep the commas inside the
    // braces from being taken for macro arguments.
    QCOMPARE(names, (QStringList { "IMPORTSTRUCT", "ECHOSTRUCT", "RESPTEXT", "RFCTABLE" }));
    QCOMPARE(int(table.type), int(RFCTYPE_TABLE));
    QCOMPARE(int(table.direction), int(RFC_TABLES));
    // RFCTEST's line, as SAP's own connector tests see it.
    QCOMPARE(table.nucLength, 144u);
    // Bytes per row on a Unicode system, against nucLength on a non-Unicode one. It is less than
    // double, because characters take two bytes there while the float, integer and raw fields keep
    // their size.
    QCOMPARE(table.ucLength, 264u);
    unsigned fields = 0;
    QCOMPARE(int(m_api->RfcGetFieldCount(table.typeDescHandle, &fields, nullptr)), int(RFC_OK));
    QCOMPARE(fields, 12u);
    // Index 0 is the first field: the C functions count parameters, fields and rows from zero.
    RFC_FIELD_DESC first {};
    QCOMPARE(int(m_api->RfcGetFieldDescByIndex(table.typeDescHandle, 0, &first, nullptr)), int(RFC_OK));
    QCOMPARE(Q(first.name), QStringLiteral("RFCFLOAT"));
    QCOMPARE(int(first.type), int(RFCTYPE_FLOAT));
    QCOMPARE(first.decimals, 16u);
    m_api->RfcCloseConnection(connection, nullptr);
}

void TestNwRfcStandin::bufferRules()
{
    RFC_ERROR_INFO info {};
    RFC_CONNECTION_HANDLE connection = open(QStringLiteral("127.0.0.200"), QStringLiteral("Down1oad"), &info);
    RFC_FUNCTION_DESC_HANDLE desc = m_api->RfcGetFunctionDesc(connection, Uc(u"STFC_STRUCTURE"), &info);
    RFC_FUNCTION_HANDLE function = m_api->RfcCreateFunction(desc, &info);
    QVERIFY(function);
    // Borrowed from the function, not created: it has no destroy call of its own and ends with
    // RfcDestroyFunction.
    RFC_STRUCTURE_HANDLE in = nullptr;
    QCOMPARE(int(m_api->RfcGetStructure(function, Uc(u"IMPORTSTRUCT"), &in, &info)), int(RFC_OK));
    QCOMPARE(int(m_api->RfcSetChars(in, Uc(u"RFCCHAR4"), Uc(u"AB"), 2, &info)), int(RFC_OK));
    QCOMPARE(int(m_api->RfcSetInt(in, Uc(u"RFCINT4"), 4711, &info)), int(RFC_OK));

    // GetChars fills with blanks and writes no NUL; too small a buffer is 23.
    SAP_UC chars[8];
    // The filler shows where writing stopped: after a read of four characters the fifth has to be
    // '#' still.
    std::fill(std::begin(chars), std::end(chars), SAP_UC(u'#'));
    QCOMPARE(int(m_api->RfcGetChars(in, Uc(u"RFCCHAR4"), chars, 4, &info)), int(RFC_OK));
    QCOMPARE(QString::fromStdU16String(sap::nwrfc::FromUc(chars, 5)), QStringLiteral("AB  #"));
    // 4711 needs four characters and three are offered; the value is refused, not cut short.
    QCOMPARE(int(m_api->RfcGetChars(in, Uc(u"RFCINT4"), chars, 3, &info)), int(RFC_BUFFER_TOO_SMALL));
    QCOMPARE(Q(info.key), QStringLiteral("RFC_BUFFER_TOO_SMALL"));
    // An integer as text is left-aligned, as digits right-aligned with zeros.
    QCOMPARE(int(m_api->RfcGetChars(in, Uc(u"RFCINT4"), chars, 8, &info)), int(RFC_OK));
    QCOMPARE(QString::fromStdU16String(sap::nwrfc::FromUc(chars, 8)), QStringLiteral("4711    "));
    QCOMPARE(int(m_api->RfcGetNum(in, Uc(u"RFCINT4"), chars, 8, &info)), int(RFC_OK));
    QCOMPARE(QString::fromStdU16String(sap::nwrfc::FromUc(chars, 8)), QStringLiteral("00004711"));
    // GetString: the full length even when the buffer is too small, then NUL-terminated.
    unsigned length = 0;
    // Four characters hold 4711 but not its NUL, hence the refusal. The length reported leaves the
    // NUL out, so a caller has to offer length + 1, the five of the next read.
    QCOMPARE(
        int(m_api->RfcGetString(in, Uc(u"RFCINT4"), chars, 4, &length, &info)), int(RFC_BUFFER_TOO_SMALL));
    QCOMPARE(length, 4u);
    QCOMPARE(int(m_api->RfcGetString(in, Uc(u"RFCINT4"), chars, 5, &length, &info)), int(RFC_OK));
    QCOMPARE(Q(chars), QStringLiteral("4711"));
    // Initial date and time are zeros.
    SAP_UC date[8];
    // RfcGetDate takes no length, so the caller has to provide the eight characters of a date.
    // There is no room for a NUL, and the text is read back by length.
    QCOMPARE(int(m_api->RfcGetDate(in, Uc(u"RFCDATE"), date, &info)), int(RFC_OK));
    QCOMPARE(QString::fromStdU16String(sap::nwrfc::FromUc(date, 8)), QStringLiteral("00000000"));
    QCOMPARE(int(m_api->RfcDestroyFunction(function, nullptr)), int(RFC_OK));
    // Its structure went with it.
    QCOMPARE(int(m_api->RfcGetChars(in, Uc(u"RFCCHAR4"), chars, 4, &info)), int(RFC_INVALID_HANDLE));
    m_api->RfcCloseConnection(connection, nullptr);
}

void TestNwRfcStandin::typedIntegers()
{
    QVERIFY(m_api->RfcSetInt8 && m_api->RfcGetInt8 && m_api->RfcGetInt1 && m_api->RfcGetInt2);
    RFC_ERROR_INFO info {};
    RFC_CONNECTION_HANDLE connection = open(QStringLiteral("127.0.0.200"), QStringLiteral("Down1oad"), &info);
    RFC_FUNCTION_HANDLE types = m_api->RfcCreateFunction(
        m_api->RfcGetFunctionDesc(connection, Uc(u"Z_KOV_DATATYPES"), &info), &info);
    RFC_STRUCTURE_HANDLE row = nullptr;
    QCOMPARE(int(m_api->RfcGetStructure(types, Uc(u"IS_TYPES"), &row, &info)), int(RFC_OK));
    // INT8 at both ends, which RfcGetInt cannot hold.
    for (const RFC_INT8 edge :
        { std::numeric_limits<RFC_INT8>::min(), std::numeric_limits<RFC_INT8>::max() }) {
        QCOMPARE(int(m_api->RfcSetInt8(row, Uc(u"BIG"), edge, &info)), int(RFC_OK));
        RFC_INT8 back = 0;
        QCOMPARE(int(m_api->RfcGetInt8(row, Uc(u"BIG"), &back, &info)), int(RFC_OK));
        QCOMPARE(back, edge);
        RFC_INT narrow = 0;
        QCOMPARE(int(m_api->RfcGetInt(row, Uc(u"BIG"), &narrow, &info)), int(RFC_CONVERSION_FAILURE));
    }
    // INT1 and INT2 in their own widths; a value wider than the call is refused.
    RFC_FUNCTION_HANDLE structure = m_api->RfcCreateFunction(
        m_api->RfcGetFunctionDesc(connection, Uc(u"STFC_STRUCTURE"), &info), &info);
    RFC_STRUCTURE_HANDLE in = nullptr;
    m_api->RfcGetStructure(structure, Uc(u"IMPORTSTRUCT"), &in, &info);
    QCOMPARE(int(m_api->RfcSetInt(in, Uc(u"RFCINT1"), 255, &info)), int(RFC_OK));
    QCOMPARE(int(m_api->RfcSetInt(in, Uc(u"RFCINT2"), -32768, &info)), int(RFC_OK));
    RFC_INT1 tiny = 0;
    RFC_INT2 small = 0;
    QCOMPARE(int(m_api->RfcGetInt1(in, Uc(u"RFCINT1"), &tiny, &info)), int(RFC_OK));
    QCOMPARE(int(tiny), 255);
    QCOMPARE(int(m_api->RfcGetInt2(in, Uc(u"RFCINT2"), &small, &info)), int(RFC_OK));
    QCOMPARE(int(small), -32768);
    QCOMPARE(int(m_api->RfcGetInt1(in, Uc(u"RFCINT2"), &tiny, &info)), int(RFC_CONVERSION_FAILURE));
    m_api->RfcDestroyFunction(structure, nullptr);
    m_api->RfcDestroyFunction(types, nullptr);
    m_api->RfcCloseConnection(connection, nullptr);
}

// A value that does not fit is refused by the setter itself, not later by the call, and the
// structure stays usable: the next good value goes into the same field.
void TestNwRfcStandin::conversionsAndUnknownFields()
{
    RFC_ERROR_INFO info {};
    RFC_CONNECTION_HANDLE connection = open(QStringLiteral("127.0.0.200"), QStringLiteral("Down1oad"), &info);
    RFC_FUNCTION_DESC_HANDLE desc = m_api->RfcGetFunctionDesc(connection, Uc(u"STFC_STRUCTURE"), &info);
    RFC_FUNCTION_HANDLE function = m_api->RfcCreateFunction(desc, &info);
    RFC_STRUCTURE_HANDLE in = nullptr;
    m_api->RfcGetStructure(function, Uc(u"IMPORTSTRUCT"), &in, &info);
    // Numbers are read in the process's locale, here C: a comma is no decimal separator.
    QCOMPARE(int(m_api->RfcSetChars(in, Uc(u"RFCFLOAT"), Uc(u"1,5"), 3, &info)), int(RFC_CONVERSION_FAILURE));
    // Nothing has been invoked yet, so the failure arises in the library and not in the ABAP
    // system; the group tells the two apart.
    QCOMPARE(int(info.group), int(EXTERNAL_RUNTIME_FAILURE));
    QVERIFY2(Q(info.message).contains(u"RFCTYPE_FLOAT"), qPrintable(Q(info.message)));
    QCOMPARE(int(m_api->RfcSetChars(in, Uc(u"RFCFLOAT"), Uc(u"1.5"), 3, &info)), int(RFC_OK));
    double value = 0;
    QCOMPARE(int(m_api->RfcGetFloat(in, Uc(u"RFCFLOAT"), &value, &info)), int(RFC_OK));
    // 1.5 has an exact binary form, so no rounding can blur the comparison.
    QCOMPARE(value, 1.5);
    // INT1 holds 0 to 255; RAW takes even-length hex as text.
    QCOMPARE(int(m_api->RfcSetInt(in, Uc(u"RFCINT1"), 256, &info)), int(RFC_CONVERSION_FAILURE));
    QCOMPARE(int(m_api->RfcSetChars(in, Uc(u"RFCHEX3"), Uc(u"ABC"), 3, &info)), int(RFC_CONVERSION_FAILURE));
    QCOMPARE(int(m_api->RfcSetChars(in, Uc(u"RFCHEX3"), Uc(u"CAFE"), 4, &info)), int(RFC_OK));
    // Filled with 9 to show that all three bytes are written: CAFE supplies CA and FE, and the
    // third byte has to come back as 00.
    SAP_RAW bytes[3] = { 9, 9, 9 };
    QCOMPARE(int(m_api->RfcGetBytes(in, Uc(u"RFCHEX3"), bytes, 3, &info)), int(RFC_OK));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes), 3), QByteArray::fromHex("CAFE00"));
    // An unknown field.
    QCOMPARE(int(m_api->RfcSetChars(in, Uc(u"XXX"), Uc(u"1"), 1, &info)), int(RFC_INVALID_PARAMETER));
    QCOMPARE(Q(info.key), QStringLiteral("RFC_INVALID_PARAMETER"));
    QCOMPARE(Q(info.message), QStringLiteral("field 'XXX' not found"));
    m_api->RfcDestroyFunction(function, nullptr);
    m_api->RfcCloseConnection(connection, nullptr);
}

// Uses one connection and one function handle for a failing call and then a good one, with nothing
// but QUERY_TABLE changed in between.
void TestNwRfcStandin::exceptionKeepsTheConnection()
{
    RFC_ERROR_INFO info {};
    RFC_CONNECTION_HANDLE connection = open(QStringLiteral("127.0.0.200"), QStringLiteral("Down1oad"), &info);
    RFC_FUNCTION_DESC_HANDLE desc = m_api->RfcGetFunctionDesc(connection, Uc(u"RFC_READ_TABLE"), &info);
    RFC_FUNCTION_HANDLE function = m_api->RfcCreateFunction(desc, &info);
    // The function handle serves as a container too: a scalar parameter is set on it with the same
    // RfcSetChars as a field on a structure.
    QCOMPARE(int(m_api->RfcSetChars(function, Uc(u"QUERY_TABLE"), Uc(u"NOPE"), 4, &info)), int(RFC_OK));
    QCOMPARE(int(m_api->RfcInvoke(connection, function, &info)), int(RFC_ABAP_EXCEPTION));
    QCOMPARE(int(info.group), int(ABAP_APPLICATION_FAILURE));
    QCOMPARE(Q(info.key), QStringLiteral("TABLE_NOT_AVAILABLE"));
    QVERIFY2(Q(info.message).startsWith(u"ID:SV Type:E Number:029 "), qPrintable(Q(info.message)));
    QCOMPARE(Q(info.abapMsgClass), QStringLiteral("SV"));
    // The same connection goes on.
    m_api->RfcSetChars(function, Uc(u"QUERY_TABLE"), Uc(u"T001"), 4, &info);
    QCOMPARE(int(m_api->RfcInvoke(connection, function, &info)), int(RFC_OK));
    RFC_TABLE_HANDLE data = nullptr;
    QCOMPARE(int(m_api->RfcGetTable(function, Uc(u"DATA"), &data, &info)), int(RFC_OK));
    unsigned rows = 0;
    m_api->RfcGetRowCount(data, &rows, &info);
    QVERIFY(rows > 0);
    // Rows count from zero, so with n rows the last is n - 1 and n is the first position past the
    // end.
    QCOMPARE(int(m_api->RfcMoveTo(data, rows, &info)), int(RFC_TABLE_MOVE_EOF));
    m_api->RfcDestroyFunction(function, nullptr);
    // RFC_OK here, where a lost connection would give RFC_INVALID_HANDLE, confirms that it lasted
    // through the exception.
    QCOMPARE(int(m_api->RfcCloseConnection(connection, &info)), int(RFC_OK));
}

void TestNwRfcStandin::runtimeFailureClosesIt()
{
    RFC_ERROR_INFO info {};
    // The host whose system was given the fault in initTestCase. Logon and description are still
    // expected to work.
    RFC_CONNECTION_HANDLE connection = open(QStringLiteral("127.0.0.201"), QStringLiteral("Down1oad"), &info);
    QVERIFY2(connection, qPrintable(Q(info.message)));
    RFC_FUNCTION_DESC_HANDLE desc = m_api->RfcGetFunctionDesc(connection, Uc(u"STFC_CONNECTION"), &info);
    RFC_FUNCTION_HANDLE function = m_api->RfcCreateFunction(desc, &info);
    QCOMPARE(int(m_api->RfcInvoke(connection, function, &info)), int(RFC_ABAP_RUNTIME_FAILURE));
    QCOMPARE(int(info.group), int(ABAP_RUNTIME_FAILURE));
    // The system closed the connection: the handle is no longer one.
    QCOMPARE(int(m_api->RfcInvoke(connection, function, &info)), int(RFC_INVALID_HANDLE));
    QCOMPARE(int(info.group), int(EXTERNAL_RUNTIME_FAILURE));
    // The failed call has already ended the handle, so the caller has nothing left to close.
    QCOMPARE(int(m_api->RfcCloseConnection(connection, &info)), int(RFC_INVALID_HANDLE));
    // The function was created from the description, not from the connection, so it remains the
    // caller's to destroy.
    m_api->RfcDestroyFunction(function, nullptr);
}

void TestNwRfcStandin::laxAsSapsLibrary()
{
    RFC_ERROR_INFO info {};
    RFC_CONNECTION_HANDLE connection = open(QStringLiteral("127.0.0.200"), QStringLiteral("Down1oad"), &info);
    RFC_FUNCTION_DESC_HANDLE desc = m_api->RfcGetFunctionDesc(connection, Uc(u"STFC_STRUCTURE"), &info);
    RFC_FUNCTION_HANDLE function = m_api->RfcCreateFunction(desc, &info);
    RFC_STRUCTURE_HANDLE in = nullptr;
    m_api->RfcGetStructure(function, Uc(u"IMPORTSTRUCT"), &in, &info);
    // Four bytes into a RAW 3: cut without a word.
    const SAP_RAW four[] = { 1, 2, 3, 4 };
    QCOMPARE(int(m_api->RfcSetBytes(in, Uc(u"RFCHEX3"), four, 4, &info)), int(RFC_OK));
    // A day and a time that do not exist are passed on; so are blanks.
    QCOMPARE(int(m_api->RfcSetDate(in, Uc(u"RFCDATE"), Uc(u"20161232"), &info)), int(RFC_OK));
    QCOMPARE(int(m_api->RfcSetTime(in, Uc(u"RFCTIME"), Uc(u"123466"), &info)), int(RFC_OK));
    QCOMPARE(int(m_api->RfcInvoke(connection, function, &info)), int(RFC_OK));
    RFC_STRUCTURE_HANDLE out = nullptr;
    m_api->RfcGetStructure(function, Uc(u"ECHOSTRUCT"), &out, &info);
    SAP_RAW bytes[3] = {};
    QCOMPARE(int(m_api->RfcGetBytes(out, Uc(u"RFCHEX3"), bytes, 3, &info)), int(RFC_OK));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes), 3), QByteArray::fromHex("010203"));
    SAP_UC date[8];
    SAP_UC time[6];
    QCOMPARE(int(m_api->RfcGetDate(out, Uc(u"RFCDATE"), date, &info)), int(RFC_OK));
    QCOMPARE(QString::fromStdU16String(sap::nwrfc::FromUc(date, 8)), QStringLiteral("20161232"));
    QCOMPARE(int(m_api->RfcGetTime(out, Uc(u"RFCTIME"), time, &info)), int(RFC_OK));
    QCOMPARE(QString::fromStdU16String(sap::nwrfc::FromUc(time, 6)), QStringLiteral("123466"));
    QCOMPARE(int(m_api->RfcSetDate(in, Uc(u"RFCDATE"), Uc(u"        "), &info)), int(RFC_OK));
    QCOMPARE(int(m_api->RfcInvoke(connection, function, &info)), int(RFC_OK));
    m_api->RfcGetStructure(function, Uc(u"ECHOSTRUCT"), &out, &info);
    QCOMPARE(int(m_api->RfcGetDate(out, Uc(u"RFCDATE"), date, &info)), int(RFC_OK));
    QCOMPARE(QString::fromStdU16String(sap::nwrfc::FromUc(date, 8)), QStringLiteral("        "));
    m_api->RfcDestroyFunction(function, nullptr);
    m_api->RfcCloseConnection(connection, nullptr);
}

void TestNwRfcStandin::raiseError_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("fields"); // class, type, number, V1
    // As SAP's connector tests meet RFC_RAISE_ERROR.
    QTest::newRow("0 E") << "0"
                         << "E" << int(RFC_ABAP_MESSAGE) << "Function not supported"
                         << "Function not supported" << QStringList { "SR", "E", "006", "" };
    QTest::newRow("0 A") << "0"
                         << "A" << int(RFC_ABAP_MESSAGE) << "Function not supported"
                         << "Function not supported" << QStringList { "SR", "A", "006", "" };
    QTest::newRow("0 X") << "0"
                         << "X" << int(RFC_ABAP_MESSAGE) << "MESSAGE_TYPE_X"
                         << "The current application has triggered a termination with a short dump."
                         << QStringList { "SR", "X", "006", "" };
    QTest::newRow("1 E") << "1"
                         << "E" << int(RFC_ABAP_EXCEPTION) << "RAISE_EXCEPTION"
                         << "ID:SR Type:E Number:006 STRING" << QStringList { "SR", "E", "006", "STRING" };
    QTest::newRow("2 E") << "2"
                         << "E" << int(RFC_ABAP_EXCEPTION) << "RAISE_EXCEPTION"
                         << " Number:000" << QStringList { "", "", "000", "" };
    QTest::newRow("3 E") << "3"
                         << "E" << int(RFC_ABAP_RUNTIME_FAILURE) << "COMPUTE_INT_ZERODIVIDE"
                         << "Division by 0 (type I)" << QStringList { "", "", "", "" };
    QTest::newRow("51 E") << "51"
                          << "E" << int(RFC_ABAP_RUNTIME_FAILURE) << "BLOCKED_COMMIT"
                          << "A database commit was blocked by the application."
                          << QStringList { "", "", "", "" };
}

void TestNwRfcStandin::raiseError()
{
    QFETCH(QString, method);
    QFETCH(QString, type);
    QFETCH(int, code);
    QFETCH(QString, key);
    QFETCH(QString, message);
    QFETCH(QStringList, fields);
    RFC_ERROR_INFO info {};
    RFC_CONNECTION_HANDLE connection = open(QStringLiteral("127.0.0.200"), QStringLiteral("Down1oad"), &info);
    RFC_FUNCTION_DESC_HANDLE desc = m_api->RfcGetFunctionDesc(connection, Uc(u"RFC_RAISE_ERROR"), &info);
    RFC_FUNCTION_HANDLE function = m_api->RfcCreateFunction(desc, &info);
    QVERIFY(function);
    const std::u16string m = method.toStdU16String(), t = type.toStdU16String();
    QCOMPARE(int(m_api->RfcSetChars(function, Uc(u"METHOD"), Uc(m.c_str()), unsigned(m.size()), &info)),
        int(RFC_OK));
    QCOMPARE(int(m_api->RfcSetChars(function, Uc(u"MESSAGETYPE"), Uc(t.c_str()), 1, &info)), int(RFC_OK));
    QCOMPARE(int(m_api->RfcInvoke(connection, function, &info)), code);
    QCOMPARE(Q(info.key), key);
    QCOMPARE(Q(info.message), message);
    QCOMPARE(
        (QStringList { Q(info.abapMsgClass), Q(info.abapMsgType), Q(info.abapMsgNumber), Q(info.abapMsgV1) }),
        fields);
    m_api->RfcDestroyFunction(function, nullptr);
    m_api->RfcCloseConnection(connection, nullptr);
}

// Sets up a QCoreApplication only, so no display is needed. The moc output is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestNwRfcStandin)
#include "tst_sap_nwrfc_standin.moc"
