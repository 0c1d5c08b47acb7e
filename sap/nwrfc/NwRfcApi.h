// SPDX-License-Identifier: MIT
#pragma once

// Our own declarations of the C interface of SAP's NetWeaver RFC library, the
// part the workbench uses, written from its published reference (types,
// return codes, error groups, the layouts of the records the library fills).
// The workbench never links these functions: it loads the library at run time
// and takes their addresses by name (NwRfcLibrary.h). The stand-in library of
// the tests defines them, so the compiler holds both sides to one signature.

#include <cstdint>

// Calls are _stdcall on 32-bit Windows; on x64 and elsewhere the convention is
// the platform's one. (How 32-bit Windows builds decorate the exported names is
// not confirmed: only 64-bit builds are made.)
#if defined(_WIN32) && !defined(_WIN64)
#define KOVALIN_SAP_API __stdcall
#else
#define KOVALIN_SAP_API
#endif

#if defined(_WIN32)
#define KOVALIN_SAP_EXPORT __declspec(dllexport)
#else
#define KOVALIN_SAP_EXPORT __attribute__((visibility("default")))
#endif

namespace nwrfc {

// One UTF-16 code unit: wchar_t on Windows, a 16-bit unsigned unit elsewhere.
#if defined(_WIN32)
using SAP_UC = wchar_t;
#define KOVALIN_SAP_TEXT(literal) L##literal
#else
using SAP_UC = char16_t;
#define KOVALIN_SAP_TEXT(literal) u##literal
#endif
static_assert(sizeof(SAP_UC) == 2);

using RFC_CHAR = SAP_UC;
using RFC_NUM = SAP_UC;
using SAP_RAW = unsigned char;
using RFC_BYTE = unsigned char;
using RFC_INT = std::int32_t;
using RFC_INT1 = unsigned char;
using RFC_INT2 = std::int16_t;
using RFC_INT8 = std::int64_t;
using RFC_FLOAT = double;
using RFC_DATE = RFC_CHAR[8]; // YYYYMMDD, no terminating NUL
using RFC_TIME = RFC_CHAR[6]; // HHMMSS, no terminating NUL
using RFC_ABAP_NAME = RFC_CHAR[31]; // 30 characters and a NUL

enum RFC_RC : int {
    RFC_OK = 0,
    RFC_COMMUNICATION_FAILURE = 1,
    RFC_LOGON_FAILURE = 2,
    RFC_ABAP_RUNTIME_FAILURE = 3,
    RFC_ABAP_MESSAGE = 4,
    RFC_ABAP_EXCEPTION = 5,
    RFC_CLOSED = 6,
    RFC_CANCELED = 7,
    RFC_TIMEOUT = 8,
    RFC_MEMORY_INSUFFICIENT = 9,
    RFC_VERSION_MISMATCH = 10,
    RFC_INVALID_PROTOCOL = 11,
    RFC_SERIALIZATION_FAILURE = 12,
    RFC_INVALID_HANDLE = 13,
    RFC_RETRY = 14,
    RFC_EXTERNAL_FAILURE = 15,
    RFC_EXECUTED = 16,
    RFC_NOT_FOUND = 17,
    RFC_NOT_SUPPORTED = 18,
    RFC_ILLEGAL_STATE = 19,
    RFC_INVALID_PARAMETER = 20,
    RFC_CODEPAGE_CONVERSION_FAILURE = 21,
    RFC_CONVERSION_FAILURE = 22,
    RFC_BUFFER_TOO_SMALL = 23,
    RFC_TABLE_MOVE_BOF = 24,
    RFC_TABLE_MOVE_EOF = 25,
    RFC_START_SAPGUI_FAILURE = 26,
    RFC_ABAP_CLASS_EXCEPTION = 27,
    RFC_UNKNOWN_ERROR = 28,
    RFC_AUTHORIZATION_FAILURE = 29,
    RFC_AUTHENTICATION_FAILURE = 30,
    RFC_CRYPTOLIB_FAILURE = 31,
    RFC_IO_FAILURE = 32,
    RFC_LOCKING_FAILURE = 33,
};

enum RFC_ERROR_GROUP : int {
    OK = 0,
    ABAP_APPLICATION_FAILURE = 1,
    ABAP_RUNTIME_FAILURE = 2, // short dumps, and messages of type E, A and X
    LOGON_FAILURE = 3,
    COMMUNICATION_FAILURE = 4,
    EXTERNAL_RUNTIME_FAILURE = 5, // the library itself: bad handle, parameter, conversion
    EXTERNAL_APPLICATION_FAILURE = 6,
    EXTERNAL_AUTHORIZATION_FAILURE = 7,
    EXTERNAL_AUTHENTICATION_FAILURE = 8,
    CRYPTOLIB_FAILURE = 9,
    LOCKING_FAILURE = 10,
};

enum RFCTYPE : int {
    RFCTYPE_CHAR = 0,
    RFCTYPE_DATE = 1,
    RFCTYPE_BCD = 2,
    RFCTYPE_TIME = 3,
    RFCTYPE_BYTE = 4,
    RFCTYPE_TABLE = 5,
    RFCTYPE_NUM = 6,
    RFCTYPE_FLOAT = 7,
    RFCTYPE_INT = 8,
    RFCTYPE_INT2 = 9,
    RFCTYPE_INT1 = 10,
    RFCTYPE_NULL = 14,
    RFCTYPE_ABAPOBJECT = 16,
    RFCTYPE_STRUCTURE = 17,
    RFCTYPE_DECF16 = 23,
    RFCTYPE_DECF34 = 24,
    RFCTYPE_XMLDATA = 28,
    RFCTYPE_STRING = 29,
    RFCTYPE_XSTRING = 30,
    RFCTYPE_INT8 = 31,
    RFCTYPE_UTCLONG = 32,
};

enum RFC_DIRECTION : int {
    RFC_IMPORT = 1,
    RFC_EXPORT = 2,
    RFC_CHANGING = 3, // both bits
    RFC_TABLES = 7, // both bits and the table bit
};

// Every text is NUL-terminated within its array.
struct RFC_ERROR_INFO
{
    RFC_RC code;
    RFC_ERROR_GROUP group;
    SAP_UC key[128];
    SAP_UC message[512];
    RFC_CHAR abapMsgClass[20 + 1];
    RFC_CHAR abapMsgType[1 + 1];
    RFC_NUM abapMsgNumber[3 + 1];
    RFC_CHAR abapMsgV1[50 + 1];
    RFC_CHAR abapMsgV2[50 + 1];
    RFC_CHAR abapMsgV3[50 + 1];
    RFC_CHAR abapMsgV4[50 + 1];
};

struct RFC_CONNECTION_PARAMETER
{
    const SAP_UC *name;
    const SAP_UC *value;
};

struct RFC_EXCEPTION_DESC
{
    SAP_UC key[128];
    SAP_UC message[512];
};

// Opaque handles. Function, structure and table handles are all data
// containers: every getter and setter takes any of them, and on a table acts
// on its current row.
struct RFC_CONNECTION_HANDLE_ROOT;
struct RFC_FUNCTION_DESC_ROOT;
struct RFC_TYPE_DESC_ROOT;
struct RFC_DATA_CONTAINER_ROOT;
using RFC_CONNECTION_HANDLE = RFC_CONNECTION_HANDLE_ROOT *;
using RFC_FUNCTION_DESC_HANDLE = RFC_FUNCTION_DESC_ROOT *;
using RFC_TYPE_DESC_HANDLE = RFC_TYPE_DESC_ROOT *;
using DATA_CONTAINER_HANDLE = RFC_DATA_CONTAINER_ROOT *;
using RFC_FUNCTION_HANDLE = DATA_CONTAINER_HANDLE;
using RFC_STRUCTURE_HANDLE = DATA_CONTAINER_HANDLE;
using RFC_TABLE_HANDLE = DATA_CONTAINER_HANDLE;

// Lengths in bytes of the non-Unicode and Unicode layouts.
struct RFC_PARAMETER_DESC
{
    RFC_ABAP_NAME name;
    RFCTYPE type; // type precedes direction
    RFC_DIRECTION direction;
    unsigned nucLength;
    unsigned ucLength;
    unsigned decimals;
    RFC_TYPE_DESC_HANDLE typeDescHandle; // structures and tables
    RFC_ABAP_NAME defaultValue; // ABAP source text, e.g. SPACE
    SAP_UC parameterText[79 + 1];
    RFC_BYTE optional; // 1 = optional
    void *extendedDescription;
};

struct RFC_FIELD_DESC
{
    RFC_ABAP_NAME name;
    RFCTYPE type;
    unsigned nucLength;
    unsigned nucOffset;
    unsigned ucLength;
    unsigned ucOffset;
    unsigned decimals;
    RFC_TYPE_DESC_HANDLE typeDescHandle; // nested structures and tables
    void *extendedDescription;
};

#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__) || defined(_M_ARM64)
static_assert(sizeof(RFC_ERROR_INFO) == 1752);
static_assert(sizeof(RFC_PARAMETER_DESC) == 328);
static_assert(sizeof(RFC_FIELD_DESC) == 104);
#endif

// Every function ends with an RFC_ERROR_INFO* (NULL is accepted) whose code is
// RFC_OK after success.
extern "C" {

const SAP_UC *KOVALIN_SAP_API RfcGetVersion(unsigned *major, unsigned *minor, unsigned *patchLevel);

RFC_CONNECTION_HANDLE KOVALIN_SAP_API RfcOpenConnection(
    const RFC_CONNECTION_PARAMETER *connectionParams, unsigned paramCount, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcCloseConnection(RFC_CONNECTION_HANDLE rfcHandle, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcPing(RFC_CONNECTION_HANDLE rfcHandle, RFC_ERROR_INFO *errorInfo);
// The one call meant for another thread: ends the call running on the
// connection (RFC_CANCELED there) and closes the connection.
RFC_RC KOVALIN_SAP_API RfcCancel(RFC_CONNECTION_HANDLE rfcHandle, RFC_ERROR_INFO *errorInfo);

RFC_FUNCTION_DESC_HANDLE KOVALIN_SAP_API RfcGetFunctionDesc(
    RFC_CONNECTION_HANDLE rfcHandle, const SAP_UC *funcName, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcRemoveFunctionDesc(
    const SAP_UC *repositoryID, const SAP_UC *functionName, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetParameterCount(
    RFC_FUNCTION_DESC_HANDLE funcDesc, unsigned *count, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetParameterDescByIndex(RFC_FUNCTION_DESC_HANDLE funcDesc, unsigned index,
    RFC_PARAMETER_DESC *paramDesc, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetFieldCount(
    RFC_TYPE_DESC_HANDLE typeHandle, unsigned *count, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetFieldDescByIndex(
    RFC_TYPE_DESC_HANDLE typeHandle, unsigned index, RFC_FIELD_DESC *fieldDescr, RFC_ERROR_INFO *errorInfo);

RFC_FUNCTION_HANDLE KOVALIN_SAP_API RfcCreateFunction(
    RFC_FUNCTION_DESC_HANDLE funcDescHandle, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcDestroyFunction(RFC_FUNCTION_HANDLE funcHandle, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcInvoke(
    RFC_CONNECTION_HANDLE rfcHandle, RFC_FUNCTION_HANDLE funcHandle, RFC_ERROR_INFO *errorInfo);

RFC_RC KOVALIN_SAP_API RfcGetStructure(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    RFC_STRUCTURE_HANDLE *structHandle, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetTable(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    RFC_TABLE_HANDLE *tableHandle, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetRowCount(
    RFC_TABLE_HANDLE tableHandle, unsigned *rowCount, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcMoveTo(RFC_TABLE_HANDLE tableHandle, unsigned index, RFC_ERROR_INFO *errorInfo);
RFC_STRUCTURE_HANDLE KOVALIN_SAP_API RfcAppendNewRow(RFC_TABLE_HANDLE tableHandle, RFC_ERROR_INFO *errorInfo);

RFC_RC KOVALIN_SAP_API RfcSetChars(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const RFC_CHAR *charValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetChars(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_CHAR *charBuffer,
    unsigned bufferLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcSetNum(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const RFC_NUM *charValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetNum(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_NUM *charBuffer,
    unsigned bufferLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcSetDate(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, const RFC_DATE date, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetDate(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_DATE emptyDate, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcSetTime(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, const RFC_TIME time, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetTime(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_TIME emptyTime, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcSetInt(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT value, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetInt(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT *value, RFC_ERROR_INFO *errorInfo);
// INT8 and the one- and two-byte integers in their own widths. A library that
// lacks them (an older release) has INT8 through the text calls, and RfcSetInt
// and RfcGetInt take INT1 and INT2.
RFC_RC KOVALIN_SAP_API RfcSetInt8(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT8 value, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetInt8(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT8 *value, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetInt1(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT1 *value, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetInt2(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT2 *value, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcSetFloat(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_FLOAT value, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetFloat(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_FLOAT *value, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcSetBytes(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const SAP_RAW *byteValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetBytes(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, SAP_RAW *byteBuffer,
    unsigned bufferLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcSetString(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const SAP_UC *stringValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetString(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    SAP_UC *stringBuffer, unsigned bufferLength, unsigned *stringLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetStringLength(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, unsigned *stringLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcSetXString(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const SAP_RAW *byteValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo);
RFC_RC KOVALIN_SAP_API RfcGetXString(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    SAP_RAW *byteBuffer, unsigned bufferLength, unsigned *xstringLength, RFC_ERROR_INFO *errorInfo);

} // extern "C"

} // namespace nwrfc
