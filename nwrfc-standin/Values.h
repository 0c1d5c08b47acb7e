// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include "Handles.h"

// The typed getters and setters over one elementary field, following the
// conversion table of SAP's library: which field types each call takes, the
// text forms, blank and zero filling, RFC_BUFFER_TOO_SMALL and
// RFC_CONVERSION_FAILURE. Values are held in the simulator's internal form.
namespace standin::values {

using nwrfc::RFC_ERROR_INFO;
using nwrfc::RFC_RC;
using Field = Container::Field;

// RfcGetChars / RfcGetString: the value as text (CHAR as it is, numbers in
// decimal, BCD sign first, BYTE as hex).
RFC_RC Text(const Field &field, QString *text, RFC_ERROR_INFO *info);
// RfcGetNum: digits only, right-aligned and zero-filled by the caller.
RFC_RC Digits(const Field &field, QString *digits, RFC_ERROR_INFO *info);
RFC_RC Integer(const Field &field, qint64 *number, RFC_ERROR_INFO *info);
RFC_RC Float(const Field &field, double *number, RFC_ERROR_INFO *info);
// RfcGetDate / RfcGetTime: DATE and TIME fields only.
RFC_RC DateOrTime(const Field &field, bool date, QString *text, RFC_ERROR_INFO *info);
// RfcGetBytes / RfcGetXString: raw bytes (integers and floats in host order).
RFC_RC Bytes(const Field &field, QByteArray *bytes, RFC_ERROR_INFO *info);
// RfcGetStringLength: characters of a STRING, bytes of an XSTRING.
RFC_RC StringLength(const Field &field, unsigned *length, RFC_ERROR_INFO *info);

RFC_RC SetText(Field &field, const QString &text, RFC_ERROR_INFO *info);
RFC_RC SetDigits(Field &field, const QString &digits, RFC_ERROR_INFO *info);
RFC_RC SetInteger(Field &field, qint64 number, RFC_ERROR_INFO *info);
RFC_RC SetFloat(Field &field, double number, RFC_ERROR_INFO *info);
RFC_RC SetDateOrTime(Field &field, bool date, const QString &text, RFC_ERROR_INFO *info);
RFC_RC SetBytes(Field &field, const QByteArray &bytes, RFC_ERROR_INFO *info);

} // namespace standin::values
