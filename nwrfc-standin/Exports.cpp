// SPDX-License-Identifier: MIT
// The C functions of the stand-in library, with the signatures of SAP's
// NetWeaver RFC library. Each checks its handles, does its work under one
// lock (the library may be called from more than one thread, though one
// connection by one thread at a time) and fills the error information.
#include <QMutex>

#include <algorithm>
#include <limits>
#include <memory>

#include "ErrorInfo.h"
#include "Session.h"
#include "Values.h"
#include "sapsim/SystemIdentity.h"

using namespace standin;

namespace {

using namespace nwrfc;

// Exports the RFC calls as C functions over the simulated system. A client opens a connection,
// fetches a function description, creates a container from it, sets fields, invokes it and reads
// the results. Handles are plain pointers in disguise, and the helpers check them against the
// known objects before casting back. Write and Read take the lock, find the field and run the
// caller's lambda, so the setters and getters hold just the conversion. Functions() owns the
// created containers until they are destroyed.
QRecursiveMutex &Lock()
{
    // A function-local static is built on first use, and the language makes that first use
    // thread-safe.
    static QRecursiveMutex mutex;
    return mutex;
}

// Functions the client created and has not destroyed.
QHash<const void *, std::shared_ptr<FunctionContainer>> &Functions()
{
    // The key is the container's address as a Container pointer, the same value its handle
    // carries.
    static QHash<const void *, std::shared_ptr<FunctionContainer>> functions;
    return functions;
}

// Takes the base pointer so that ContainerOf() can cast back to the same type. A derived pointer
// is converted to Container before the cast, which keeps the round trip exact.
DATA_CONTAINER_HANDLE HandleOf(Container *container)
{
    return reinterpret_cast<DATA_CONTAINER_HANDLE>(container);
}

// The handle is looked up by isLive() before it is used as a pointer, so null or unknown values
// become nullptr. Callers report that as RFC_INVALID_HANDLE.
Container *ContainerOf(DATA_CONTAINER_HANDLE handle)
{
    return Container::isLive(handle) ? reinterpret_cast<Container *>(handle) : nullptr;
}

// As with containers, the handle is checked first and cast only if IsOpen() knows it.
Connection *ConnectionOf(RFC_CONNECTION_HANDLE handle)
{
    return IsOpen(handle) ? reinterpret_cast<Connection *>(handle) : nullptr;
}

// The description comes back as const, because the API functions only read it.
const FunctionDesc *FunctionDescOf(RFC_FUNCTION_DESC_HANDLE handle)
{
    return IsFunctionDesc(handle) ? reinterpret_cast<const FunctionDesc *>(handle) : nullptr;
}

const TypeDesc *TypeDescOf(RFC_TYPE_DESC_HANDLE handle)
{
    return IsTypeDesc(handle) ? reinterpret_cast<const TypeDesc *>(handle) : nullptr;
}

// The named field or parameter of a container, or the failure to report.
RFC_RC Lookup(DATA_CONTAINER_HANDLE handle, const SAP_UC *name, Container::Field *field, Container **owner,
    RFC_ERROR_INFO *info)
{
    // The handle is checked before the name, and field and owner are written only on success.
    // Callers must not use them after any other code.
    Container *container = ContainerOf(handle);
    if (!container)
        return InvalidHandle(info, "DATA_CONTAINER_HANDLE");
    if (!name)
        return InvalidParameter(info, QStringLiteral("No field name was given"));
    const QString text = FromUc(name);
    auto found = container->field(text);
    if (!found) {
        // A table resolves names through its current row, so a missing row and an unknown name
        // look the same here. Both are reported as an illegal state, with a message that names
        // both causes.
        if (container->kind() == Container::Kind::Table)
            return Fail(info, RFC_ILLEGAL_STATE, EXTERNAL_RUNTIME_FAILURE,
                QStringLiteral("RFC_ILLEGAL_STATE"),
                QStringLiteral("The table has no current row or no field '%1'").arg(text));
        return InvalidParameter(info, QStringLiteral("field '%1' not found").arg(text));
    }
    *field = *found;
    *owner = container;
    return RFC_OK;
}

// Only elementary fields have values of their own.
RFC_RC LookupValue(DATA_CONTAINER_HANDLE handle, const SAP_UC *name, Container::Field *field,
    Container **owner, RFC_ERROR_INFO *info)
{
    if (const RFC_RC rc = Lookup(handle, name, field, owner, info); rc != RFC_OK)
        return rc;
    // A field without a type is a structure or table. Those are reached through RfcGetStructure or
    // RfcGetTable and not by value.
    if (!field->type)
        return ConversionFailure(info, QStringLiteral("Field %1 is a structure or table").arg(field->name));
    return RFC_OK;
}

// Shared frame of the getters: the lock is held until the lambda has finished copying, so the
// field cannot be changed by another setter in between. The lambda must fill the error information
// itself, since its result is returned unchanged.
template <typename Get>
RFC_RC Read(DATA_CONTAINER_HANDLE handle, const SAP_UC *name, RFC_ERROR_INFO *info, Get get)
{
    QMutexLocker locker(&Lock());
    Container::Field field;
    Container *owner = nullptr;
    if (const RFC_RC rc = LookupValue(handle, name, &field, &owner, info); rc != RFC_OK)
        return rc;
    return get(field);
}

// Shared frame of the setters, with the same lookup and locking as Read.
template <typename Set>
RFC_RC Write(DATA_CONTAINER_HANDLE handle, const SAP_UC *name, RFC_ERROR_INFO *info, Set set)
{
    QMutexLocker locker(&Lock());
    Container::Field field;
    Container *owner = nullptr;
    if (const RFC_RC rc = LookupValue(handle, name, &field, &owner, info); rc != RFC_OK)
        return rc;
    const RFC_RC rc = set(field);
    // The owner is notified only after the value was accepted; a refused value leaves without
    // calling changed().
    if (rc == RFC_OK)
        owner->changed();
    return rc;
}

// Text into a fixed buffer: filled with `fill` on the left or the right, no NUL.
RFC_RC Fixed(const QString &text, SAP_UC *buffer, unsigned length, bool rightAligned, SAP_UC fill,
    const QString &field, RFC_ERROR_INFO *info)
{
    if (!buffer)
        return InvalidParameter(info, QStringLiteral("No buffer was given"));
    // A text as long as the buffer still fits, because no NUL is written. Longer text is refused
    // and never cut, and the buffer is then left untouched.
    if (unsigned(text.size()) > length)
        return BufferTooSmall(info, field);
    // With text "AB" and length 4 the padding is 2: left-aligned the buffer becomes "AB" and two
    // fill characters, right-aligned the two fill characters come first.
    const unsigned padding = length - unsigned(text.size());
    SAP_UC *at = buffer;
    if (rightAligned) {
        std::fill(at, at + padding, fill);
        at += padding;
    }
    for (QChar c : text)
        *at++ = SAP_UC(c.unicode());
    if (!rightAligned)
        std::fill(at, at + padding, fill);
    return Ok(info);
}

// RfcGetInt and its siblings: an integer field's value in the width asked for.
template <typename Number>
RFC_RC GetInteger(
    DATA_CONTAINER_HANDLE handle, const SAP_UC *name, Number *value, const char *width, RFC_ERROR_INFO *info)
{
    return Read(handle, name, info, [&](const Container::Field &field) {
        qint64 number = 0;
        if (const RFC_RC rc = values::Integer(field, &number, info); rc != RFC_OK)
            return rc;
        if (!value)
            return InvalidParameter(info, QStringLiteral("No value was given"));
        if (number < std::numeric_limits<Number>::min() || number > std::numeric_limits<Number>::max())
            return ConversionFailure(info,
                QStringLiteral("The value of %1 does not fit %2").arg(field.name, QLatin1StringView(width)));
        *value = Number(number);
        return Ok(info);
    });
}

} // namespace

namespace nwrfc {

// Each output is optional and skipped when null. The call touches no shared state, so it takes no
// lock.
const SAP_UC *KOVALIN_SAP_API RfcGetVersion(unsigned *major, unsigned *minor, unsigned *patchLevel)
{
    // Numbered as the 7.50 SDK numbers itself, with our own patch level.
    if (major)
        *major = 7500;
    if (minor)
        *minor = 0;
    if (patchLevel)
        *patchLevel = 99;
    return KOVALIN_SAP_TEXT("7500.0.99 (Kovalin stand-in over the simulated system)");
}

RFC_CONNECTION_HANDLE KOVALIN_SAP_API RfcOpenConnection(
    const RFC_CONNECTION_PARAMETER *connectionParams, unsigned paramCount, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    // A null array is accepted as long as the count is 0; Open() then gets an empty parameter set.
    if (!connectionParams && paramCount > 0) {
        InvalidParameter(errorInfo, QStringLiteral("No connection parameters were given"));
        return nullptr;
    }
    Parameters parameters;
    for (unsigned i = 0; i < paramCount; ++i) {
        // Entries without a name are skipped. Names are put in upper case, so "ashost" and
        // "ASHOST" mean the same parameter, while values stay as given; a null value becomes an
        // empty text.
        if (connectionParams[i].name)
            parameters.insert(FromUc(connectionParams[i].name).toUpper(), FromUc(connectionParams[i].value));
    }
    return reinterpret_cast<RFC_CONNECTION_HANDLE>(Open(parameters, errorInfo));
}

RFC_RC KOVALIN_SAP_API RfcCloseConnection(RFC_CONNECTION_HANDLE rfcHandle, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    Connection *connection = ConnectionOf(rfcHandle);
    if (!connection)
        return InvalidHandle(errorInfo, "RFC_CONNECTION_HANDLE");
    Close(connection);
    return Ok(errorInfo);
}

RFC_RC KOVALIN_SAP_API RfcPing(RFC_CONNECTION_HANDLE rfcHandle, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    Connection *connection = ConnectionOf(rfcHandle);
    if (!connection)
        return InvalidHandle(errorInfo, "RFC_CONNECTION_HANDLE");
    return Interruption(connection, QStringLiteral("RFC_PING"), errorInfo);
}

#ifndef KOVALIN_STANDIN_WITHOUT_CANCEL
// Left out of the variant that stands for a library without it.
RFC_RC KOVALIN_SAP_API RfcCancel(RFC_CONNECTION_HANDLE rfcHandle, RFC_ERROR_INFO *errorInfo)
{
    // No library lock: the call to end holds it.
    if (!Cancel(rfcHandle))
        return InvalidHandle(errorInfo, "RFC_CONNECTION_HANDLE");
    return Ok(errorInfo);
}
#endif

RFC_FUNCTION_DESC_HANDLE KOVALIN_SAP_API RfcGetFunctionDesc(
    RFC_CONNECTION_HANDLE rfcHandle, const SAP_UC *funcName, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    Connection *connection = ConnectionOf(rfcHandle);
    if (!connection) {
        InvalidHandle(errorInfo, "RFC_CONNECTION_HANDLE");
        return nullptr;
    }
    if (!funcName) {
        InvalidParameter(errorInfo, QStringLiteral("No function name was given"));
        return nullptr;
    }
    const QString name = FromUc(funcName);
    // A cached description costs no round trip; a miss asks the system's
    // dictionary, through RFC_GET_FUNCTION_INTERFACE (a stall switched on for
    // that holds every miss).
    const QString dictionary = QStringLiteral("RFC_GET_FUNCTION_INTERFACE");
    const bool stalled = connection->system->config.fault == sapsim::FaultKind::Stall
        && connection->system->faulty(dictionary);
    if (!connection->system->functions.contains(name)
        && (stalled || connection->system->config.faultOn.isEmpty())
        && Interruption(connection, stalled ? dictionary : name, errorInfo, false) != RFC_OK)
        return nullptr;
    const FunctionDesc *desc = DescribeFunction(*connection->system, name);
    if (!desc) {
        Fail(errorInfo, RFC_ABAP_EXCEPTION, ABAP_APPLICATION_FAILURE, QStringLiteral("FU_NOT_FOUND"),
            QStringLiteral("ID:FL Type:E Number:046 %1").arg(name));
        SetAbapMessage(errorInfo, QStringLiteral("FL"), QStringLiteral("E"), QStringLiteral("046"), { name });
        return nullptr;
    }
    Ok(errorInfo);
    return reinterpret_cast<RFC_FUNCTION_DESC_HANDLE>(const_cast<FunctionDesc *>(desc));
}

RFC_RC KOVALIN_SAP_API RfcRemoveFunctionDesc(
    const SAP_UC *repositoryID, const SAP_UC *functionName, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    if (!functionName)
        return InvalidParameter(errorInfo, QStringLiteral("No function name was given"));
    // NULL names the default repository; here, the simulated system's ID.
    const QString repository = repositoryID ? FromUc(repositoryID) : sapsim::SystemIdentity::systemId();
    // The same failure covers an unknown function and an unknown repository, so the message names
    // both.
    if (!RemoveFunction(repository, FromUc(functionName)))
        return Fail(errorInfo, RFC_NOT_FOUND, EXTERNAL_RUNTIME_FAILURE, QStringLiteral("RFC_NOT_FOUND"),
            QStringLiteral("No description of %1 in repository %2").arg(FromUc(functionName), repository));
    return Ok(errorInfo);
}

// The count is the upper bound for RfcGetParameterDescByIndex, whose indexes run from 0 to count -
// 1.
RFC_RC KOVALIN_SAP_API RfcGetParameterCount(
    RFC_FUNCTION_DESC_HANDLE funcDesc, unsigned *count, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    const FunctionDesc *desc = FunctionDescOf(funcDesc);
    if (!desc)
        return InvalidHandle(errorInfo, "RFC_FUNCTION_DESC_HANDLE");
    if (!count)
        return InvalidParameter(errorInfo, QStringLiteral("No count was given"));
    *count = unsigned(desc->descriptions.size());
    return Ok(errorInfo);
}

RFC_RC KOVALIN_SAP_API RfcGetParameterDescByIndex(RFC_FUNCTION_DESC_HANDLE funcDesc, unsigned index,
    RFC_PARAMETER_DESC *paramDesc, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    const FunctionDesc *desc = FunctionDescOf(funcDesc);
    if (!desc)
        return InvalidHandle(errorInfo, "RFC_FUNCTION_DESC_HANDLE");
    // With 3 parameters the indexes 0 to 2 are valid and 3 is refused. A missing output structure
    // is reported through the same message. The description is copied, so the caller's structure
    // is its own.
    if (!paramDesc || index >= desc->descriptions.size())
        return InvalidParameter(errorInfo, QStringLiteral("Parameter index %1 is out of range").arg(index));
    *paramDesc = desc->descriptions[index];
    return Ok(errorInfo);
}

// Works for the fields of a structure or table row type as RfcGetParameterCount does for the
// parameters of a function.
RFC_RC KOVALIN_SAP_API RfcGetFieldCount(
    RFC_TYPE_DESC_HANDLE typeHandle, unsigned *count, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    const TypeDesc *type = TypeDescOf(typeHandle);
    if (!type)
        return InvalidHandle(errorInfo, "RFC_TYPE_DESC_HANDLE");
    if (!count)
        return InvalidParameter(errorInfo, QStringLiteral("No count was given"));
    *count = unsigned(type->fields.size());
    return Ok(errorInfo);
}

RFC_RC KOVALIN_SAP_API RfcGetFieldDescByIndex(
    RFC_TYPE_DESC_HANDLE typeHandle, unsigned index, RFC_FIELD_DESC *fieldDescr, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    const TypeDesc *type = TypeDescOf(typeHandle);
    if (!type)
        return InvalidHandle(errorInfo, "RFC_TYPE_DESC_HANDLE");
    // Same rule as for parameters: zero-based, with the field count itself already out of range.
    if (!fieldDescr || index >= type->fields.size())
        return InvalidParameter(errorInfo, QStringLiteral("Field index %1 is out of range").arg(index));
    *fieldDescr = type->fields[index];
    return Ok(errorInfo);
}

RFC_FUNCTION_HANDLE KOVALIN_SAP_API RfcCreateFunction(
    RFC_FUNCTION_DESC_HANDLE funcDescHandle, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    const FunctionDesc *desc = FunctionDescOf(funcDescHandle);
    if (!desc) {
        InvalidHandle(errorInfo, "RFC_FUNCTION_DESC_HANDLE");
        return nullptr;
    }
    auto function = std::make_shared<FunctionContainer>(desc);
    // The raw pointer is taken before the shared pointer is moved into the table, since `function`
    // is empty afterwards. It serves as the key and as the handle returned.
    Container *container = function.get();
    Functions().insert(container, std::move(function));
    Ok(errorInfo);
    return HandleOf(container);
}

// Only handles from RfcCreateFunction are keys of Functions(). The handle of a structure or table
// inside a function is live but not found there, so it is refused as an invalid function handle.
RFC_RC KOVALIN_SAP_API RfcDestroyFunction(RFC_FUNCTION_HANDLE funcHandle, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    // Its structures and tables go with it.
    if (!Functions().remove(ContainerOf(funcHandle)))
        return InvalidHandle(errorInfo, "RFC_FUNCTION_HANDLE");
    return Ok(errorInfo);
}

RFC_RC KOVALIN_SAP_API RfcInvoke(
    RFC_CONNECTION_HANDLE rfcHandle, RFC_FUNCTION_HANDLE funcHandle, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    Connection *connection = ConnectionOf(rfcHandle);
    if (!connection)
        return InvalidHandle(errorInfo, "RFC_CONNECTION_HANDLE");
    // value() returns a copy of the shared pointer, which keeps the container alive for the whole
    // call. It is empty if the handle is not that of a created function.
    const auto function = Functions().value(ContainerOf(funcHandle));
    if (!function)
        return InvalidHandle(errorInfo, "RFC_FUNCTION_HANDLE");
    // The lock stays held while the function runs, so other locking calls wait until it returns,
    // including those on other connections.
    return Invoke(connection, *function, errorInfo);
}

RFC_RC KOVALIN_SAP_API RfcGetStructure(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    RFC_STRUCTURE_HANDLE *structHandle, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    Container::Field field;
    Container *owner = nullptr;
    if (const RFC_RC rc = Lookup(dataHandle, name, &field, &owner, errorInfo); rc != RFC_OK)
        return rc;
    // A missing output pointer, an elementary field and a table all end in this one failure. The
    // handle handed out refers to a part of the parent container and is not destroyed separately.
    if (!structHandle || !field.complex || field.complex->kind() != Container::Kind::Structure)
        return InvalidParameter(errorInfo, QStringLiteral("field '%1' is no structure").arg(field.name));
    *structHandle = HandleOf(field.complex);
    return Ok(errorInfo);
}

RFC_RC KOVALIN_SAP_API RfcGetTable(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    RFC_TABLE_HANDLE *tableHandle, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    Container::Field field;
    Container *owner = nullptr;
    if (const RFC_RC rc = Lookup(dataHandle, name, &field, &owner, errorInfo); rc != RFC_OK)
        return rc;
    // The counterpart of the check in RfcGetStructure: here a structure is refused and a table
    // accepted.
    if (!tableHandle || !field.complex || field.complex->kind() != Container::Kind::Table)
        return InvalidParameter(errorInfo, QStringLiteral("field '%1' is no table").arg(field.name));
    *tableHandle = HandleOf(field.complex);
    return Ok(errorInfo);
}

namespace {

// The kind is checked before the static_cast, so the handle of a structure or function gives
// nullptr and is reported as an invalid table handle.
TableContainer *TableOf(RFC_TABLE_HANDLE handle)
{
    Container *container = ContainerOf(handle);
    return container && container->kind() == Container::Kind::Table ? static_cast<TableContainer *>(container)
                                                                    : nullptr;
}

} // namespace

// Asks the table itself, so the current row plays no part and need not exist.
RFC_RC KOVALIN_SAP_API RfcGetRowCount(
    RFC_TABLE_HANDLE tableHandle, unsigned *rowCount, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    TableContainer *table = TableOf(tableHandle);
    if (!table)
        return InvalidHandle(errorInfo, "RFC_TABLE_HANDLE");
    if (!rowCount)
        return InvalidParameter(errorInfo, QStringLiteral("No count was given"));
    *rowCount = unsigned(table->rowCount());
    return Ok(errorInfo);
}

// Makes a row current, and the value calls on the table handle then work on that row.
RFC_RC KOVALIN_SAP_API RfcMoveTo(RFC_TABLE_HANDLE tableHandle, unsigned index, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    TableContainer *table = TableOf(tableHandle);
    if (!table)
        return InvalidHandle(errorInfo, "RFC_TABLE_HANDLE");
    // The unsigned index is widened to qsizetype, so on a 64-bit build 4294967295 stays a large
    // row number and does not turn into -1. The separate code RFC_TABLE_MOVE_EOF lets a caller
    // tell the end of the table from a bad handle.
    if (!table->moveTo(qsizetype(index)))
        return Fail(errorInfo, RFC_TABLE_MOVE_EOF, EXTERNAL_RUNTIME_FAILURE,
            QStringLiteral("RFC_TABLE_MOVE_EOF"),
            QStringLiteral("Row %1 is past the end of the table").arg(index));
    return Ok(errorInfo);
}

RFC_STRUCTURE_HANDLE KOVALIN_SAP_API RfcAppendNewRow(RFC_TABLE_HANDLE tableHandle, RFC_ERROR_INFO *errorInfo)
{
    QMutexLocker locker(&Lock());
    TableContainer *table = TableOf(tableHandle);
    if (!table) {
        InvalidHandle(errorInfo, "RFC_TABLE_HANDLE");
        return nullptr;
    }
    // The row handle stays valid until the next row is appended (SAP's stays
    // valid longer; the workbench goes through the table's current row).
    Container *row = table->appendRow();
    Ok(errorInfo);
    return HandleOf(row);
}

// ---- Setters -------------------------------------------------------------------

RFC_RC KOVALIN_SAP_API RfcSetChars(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const RFC_CHAR *charValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo)
{
    // valueLength counts the units to take and no NUL is needed. A null pointer sets an empty text
    // whatever the length says.
    return Write(dataHandle, name, errorInfo, [&](Container::Field &field) {
        return values::SetText(field, FromUc(charValue, charValue ? valueLength : 0), errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcSetString(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const SAP_UC *stringValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo)
{
    // Stored through the same SetText() as RfcSetChars, so both calls treat a given field alike.
    return Write(dataHandle, name, errorInfo, [&](Container::Field &field) {
        return values::SetText(field, FromUc(stringValue, stringValue ? valueLength : 0), errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcSetNum(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const RFC_NUM *charValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo)
{
    // Goes through SetDigits() and not SetText(), so the value is handled as a digit sequence.
    return Write(dataHandle, name, errorInfo, [&](Container::Field &field) {
        return values::SetDigits(field, FromUc(charValue, charValue ? valueLength : 0), errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcSetDate(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, const RFC_DATE date, RFC_ERROR_INFO *errorInfo)
{
    // A date is a fixed array of 8 units without a NUL, so the length is given explicitly;
    // scanning for a NUL would run past its end. The flag true selects date handling.
    return Write(dataHandle, name, errorInfo, [&](Container::Field &field) {
        return values::SetDateOrTime(field, true, FromUc(date, 8), errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcSetTime(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, const RFC_TIME time, RFC_ERROR_INFO *errorInfo)
{
    // The same with 6 units; false selects time handling.
    return Write(dataHandle, name, errorInfo, [&](Container::Field &field) {
        return values::SetDateOrTime(field, false, FromUc(time, 6), errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcSetInt(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT value, RFC_ERROR_INFO *errorInfo)
{
    return Write(dataHandle, name, errorInfo,
        [&](Container::Field &field) { return values::SetInteger(field, value, errorInfo); });
}

#ifndef KOVALIN_STANDIN_WITHOUT_TYPED_INTEGERS
RFC_RC KOVALIN_SAP_API RfcSetInt8(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT8 value, RFC_ERROR_INFO *errorInfo)
{
    return Write(dataHandle, name, errorInfo,
        [&](Container::Field &field) { return values::SetInteger(field, value, errorInfo); });
}
#endif

RFC_RC KOVALIN_SAP_API RfcSetFloat(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_FLOAT value, RFC_ERROR_INFO *errorInfo)
{
    return Write(dataHandle, name, errorInfo,
        [&](Container::Field &field) { return values::SetFloat(field, value, errorInfo); });
}

RFC_RC KOVALIN_SAP_API RfcSetBytes(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const SAP_RAW *byteValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo)
{
    // The bytes are copied into the QByteArray, so the caller's buffer need not outlive the call.
    // A null pointer gives an empty value.
    return Write(dataHandle, name, errorInfo, [&](Container::Field &field) {
        return values::SetBytes(field,
            QByteArray(reinterpret_cast<const char *>(byteValue), byteValue ? qsizetype(valueLength) : 0),
            errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcSetXString(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    const SAP_RAW *byteValue, unsigned valueLength, RFC_ERROR_INFO *errorInfo)
{
    // Adds no lock or lookup of its own, since RfcSetBytes does both through Write.
    return RfcSetBytes(dataHandle, name, byteValue, valueLength, errorInfo);
}

// ---- Getters -------------------------------------------------------------------

RFC_RC KOVALIN_SAP_API RfcGetChars(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_CHAR *charBuffer,
    unsigned bufferLength, RFC_ERROR_INFO *errorInfo)
{
    // The buffer is filled to its full length with blanks and gets no NUL, so the caller must go
    // by bufferLength: "AB" in a buffer of 10 is followed by 8 blanks.
    return Read(dataHandle, name, errorInfo, [&](const Container::Field &field) {
        QString text;
        if (const RFC_RC rc = values::Text(field, &text, errorInfo); rc != RFC_OK)
            return rc;
        return Fixed(text, charBuffer, bufferLength, false, SAP_UC(u' '), field.name, errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcGetNum(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_NUM *charBuffer,
    unsigned bufferLength, RFC_ERROR_INFO *errorInfo)
{
    // Digits are right-aligned behind leading zeros, so "42" in a buffer of 5 reads "00042" and
    // keeps its numeric value.
    return Read(dataHandle, name, errorInfo, [&](const Container::Field &field) {
        QString digits;
        if (const RFC_RC rc = values::Digits(field, &digits, errorInfo); rc != RFC_OK)
            return rc;
        return Fixed(digits, charBuffer, bufferLength, true, SAP_UC(u'0'), field.name, errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcGetDate(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_DATE emptyDate, RFC_ERROR_INFO *errorInfo)
{
    // The array is taken to hold 8 units, as no length is passed. An empty text comes out as eight
    // zeros, the initial value of an ABAP date.
    return Read(dataHandle, name, errorInfo, [&](const Container::Field &field) {
        QString text;
        if (const RFC_RC rc = values::DateOrTime(field, true, &text, errorInfo); rc != RFC_OK)
            return rc;
        return Fixed(text, emptyDate, 8, false, SAP_UC(u'0'), field.name, errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcGetTime(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_TIME emptyTime, RFC_ERROR_INFO *errorInfo)
{
    // As for dates, but with 6 units; an empty text gives "000000".
    return Read(dataHandle, name, errorInfo, [&](const Container::Field &field) {
        QString text;
        if (const RFC_RC rc = values::DateOrTime(field, false, &text, errorInfo); rc != RFC_OK)
            return rc;
        return Fixed(text, emptyTime, 6, false, SAP_UC(u'0'), field.name, errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcGetInt(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT *value, RFC_ERROR_INFO *errorInfo)
{
    return GetInteger(dataHandle, name, value, "RFC_INT", errorInfo);
}

#ifndef KOVALIN_STANDIN_WITHOUT_TYPED_INTEGERS
RFC_RC KOVALIN_SAP_API RfcGetInt8(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT8 *value, RFC_ERROR_INFO *errorInfo)
{
    return GetInteger(dataHandle, name, value, "RFC_INT8", errorInfo);
}

RFC_RC KOVALIN_SAP_API RfcGetInt1(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT1 *value, RFC_ERROR_INFO *errorInfo)
{
    return GetInteger(dataHandle, name, value, "RFC_INT1", errorInfo);
}

RFC_RC KOVALIN_SAP_API RfcGetInt2(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_INT2 *value, RFC_ERROR_INFO *errorInfo)
{
    return GetInteger(dataHandle, name, value, "RFC_INT2", errorInfo);
}
#endif

RFC_RC KOVALIN_SAP_API RfcGetFloat(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, RFC_FLOAT *value, RFC_ERROR_INFO *errorInfo)
{
    return Read(dataHandle, name, errorInfo, [&](const Container::Field &field) {
        // Checked before the conversion, because Float() writes straight to the caller's pointer.
        if (!value)
            return InvalidParameter(errorInfo, QStringLiteral("No value was given"));
        return values::Float(field, value, errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcGetBytes(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, SAP_RAW *byteBuffer,
    unsigned bufferLength, RFC_ERROR_INFO *errorInfo)
{
    return Read(dataHandle, name, errorInfo, [&](const Container::Field &field) {
        QByteArray bytes;
        if (const RFC_RC rc = values::Bytes(field, &bytes, errorInfo); rc != RFC_OK)
            return rc;
        if (!byteBuffer)
            return InvalidParameter(errorInfo, QStringLiteral("No buffer was given"));
        // Tested before anything is copied, so a buffer that is too small is left untouched.
        if (unsigned(bytes.size()) > bufferLength)
            return BufferTooSmall(errorInfo, field.name);
        std::copy(bytes.begin(), bytes.end(), byteBuffer);
        // The rest of the buffer is zeroed: 3 bytes in a buffer of 8 are followed by 5 zeros. The
        // caller cannot tell this padding from zeros in the value; RfcGetXString reports the real
        // length.
        std::fill(byteBuffer + bytes.size(), byteBuffer + bufferLength, SAP_RAW(0));
        return Ok(errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcGetXString(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    SAP_RAW *byteBuffer, unsigned bufferLength, unsigned *xstringLength, RFC_ERROR_INFO *errorInfo)
{
    return Read(dataHandle, name, errorInfo, [&](const Container::Field &field) {
        QByteArray bytes;
        if (const RFC_RC rc = values::Bytes(field, &bytes, errorInfo); rc != RFC_OK)
            return rc;
        // Set before the size check, so the caller learns the length needed even when the call
        // fails.
        if (xstringLength)
            *xstringLength = unsigned(bytes.size());
        // A null buffer counts as too small and not as an invalid parameter, so passing one is a
        // way to ask for the length. This holds for an empty value too. Unlike RfcGetBytes,
        // nothing is written behind the value.
        if (!byteBuffer || unsigned(bytes.size()) > bufferLength)
            return BufferTooSmall(errorInfo, field.name);
        std::copy(bytes.begin(), bytes.end(), byteBuffer);
        return Ok(errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcGetStringLength(
    DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name, unsigned *stringLength, RFC_ERROR_INFO *errorInfo)
{
    return Read(dataHandle, name, errorInfo, [&](const Container::Field &field) {
        // The pointer is checked here so that StringLength() gets a valid place to write to.
        if (!stringLength)
            return InvalidParameter(errorInfo, QStringLiteral("No length was given"));
        return values::StringLength(field, stringLength, errorInfo);
    });
}

RFC_RC KOVALIN_SAP_API RfcGetString(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC *name,
    SAP_UC *stringBuffer, unsigned bufferLength, unsigned *stringLength, RFC_ERROR_INFO *errorInfo)
{
    return Read(dataHandle, name, errorInfo, [&](const Container::Field &field) {
        QString text;
        if (const RFC_RC rc = values::Text(field, &text, errorInfo); rc != RFC_OK)
            return rc;
        // The full length also when the buffer is too small, so the caller can retry.
        if (stringLength)
            *stringLength = unsigned(text.size());
        // One unit more than the text is needed for the NUL. A text of 5 units needs a buffer of
        // 6, while stringLength reports 5, so a caller that retries must add one.
        if (!stringBuffer || unsigned(text.size()) + 1 > bufferLength)
            return BufferTooSmall(errorInfo, field.name);
        for (qsizetype i = 0; i < text.size(); ++i)
            stringBuffer[i] = SAP_UC(text.at(i).unicode());
        // The size check has reserved this place, so the NUL lands inside the buffer even for the
        // longest text accepted.
        stringBuffer[text.size()] = 0;
        return Ok(errorInfo);
    });
}

} // namespace nwrfc
