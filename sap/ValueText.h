// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

#include "ValueTextCore.h"

// The text form of a value of each ABAP type, the one form every transport
// converts from and back to (the forms of the Windows controls): CHAR without
// trailing blanks, NUMC digits, DATS YYYYMMDD, TIMS HHMMSS, integers in
// decimal, packed and decimal floating point numbers with the sign first and
// a period, floating point numbers in their shortest exact form, RAW and
// XSTRING as upper-case hex. The ABAP type letter (EXID) decides. The rules
// themselves are sap/ValueTextCore.h's (no Qt there); these are its Qt side.
namespace sap {

// The typed text in its type's form: "2002-02-04" as 20020204, "1.5-" as
// -1.5, "+7" as 7, "cafe" as CAFE. Throws sap::SapError when the text is no
// value of the type; the value itself stays out of the message.
QString TextForm(QChar exid, QStringView typed);

// Throws sap::SapError saying that the text is no value of the type, why
// being a QT_TRANSLATE_NOOP("sap", ...) text.
[[noreturn]] void RejectText(QChar exid, const char *why);

bool IsIntegerType(QChar exid);

// The parts the transports share.
bool AllDigits(QStringView text);
// "YYYYMMDD" or "YYYY-MM-DD" as the eight digits; "HHMMSS" or "HH:MM:SS" as six.
std::optional<QString> DateDigits(QStringView text);
std::optional<QString> TimeDigits(QStringView text);
// Decimal integer with an optional sign, read as it stands (no blanks): the
// number, or whether the text was no integer or one outside 64 bits.
using valuetext::IntegerReading;
IntegerReading ReadInteger(QStringView text);
// Decimal integer with an optional sign, blanks around it allowed.
std::optional<std::int64_t> ParseInteger(QStringView text);
// A finite floating point number in C form, blanks around it allowed.
std::optional<double> ParseFloat(QStringView text);
// A number's shortest text that reads back as the same double: 1.5, 1e+20.
QString FloatText(double number);
// Bytes as upper-case hex and back (the text must be even-length hex).
QString HexText(QByteArrayView bytes);
QByteArray HexBytes(QStringView hex);

} // namespace sap
