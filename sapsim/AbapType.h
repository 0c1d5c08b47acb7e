// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace sapsim {

// Dictionary data types (DD03L-DATATYPE) that the simulated system knows.
enum class DataType {
    Char,
    Numc,
    Dats,
    Tims,
    Int1,
    Int2,
    Int4,
    Int8,
    Fltp,
    Raw,
    Dec,
    Curr,
    Quan,
    Cuky,
    Unit,
    Lang,
    Clnt,
    String,
    RawString,
    DecFloat16,
    DecFloat34,
    UtcLong,
};

// An elementary type: data type, length in characters (LENG) and decimals.
struct ScalarType
{
    DataType type = DataType::Char;
    int leng = 1;
    int decimals = 0;
};

enum class Kind {
    CharLike,
    Numc,
    Date,
    Time,
    Integer,
    Float,
    Packed,
    Raw,
    String,
    RawString,
    DecFloat,
    UtcLong
};

Kind kindOf(DataType type);
QString dataTypeName(DataType type); // CHAR, NUMC, DATS, ...
QChar internalType(DataType type); // INTTYPE / EXID letter: C, N, D, T, b, s, I, 8, F, X, P, g, y, a, e, p
bool isNumeric(DataType type); // compared as numbers in conditions
int internalLength(const ScalarType &type, bool unicode = true); // bytes (INTLEN)
int alignment(const ScalarType &type, bool unicode = true); // byte alignment in a structure

// Values are held in their internal text form, the form RFC_READ_TABLE shows:
// character types without trailing blanks, NUMC with leading zeros, DATS
// YYYYMMDD, TIMS HHMMSS, integers and packed numbers as plain decimal text
// ("-1.23", always with the type's decimals), floats as on the wire, RAW as
// upper-case hex of exactly LENG bytes, decimal floating point numbers as
// they were written (sign first, an exponent kept: 9.999999999999999E+384),
// UTCLONG as 2024-02-29T23:59:59.9999999.
QString initialValue(const ScalarType &type);

// Brings a value a module or the data file produced into the internal form
// (character values cut to LENG, blanks trimmed at the end, numbers checked).
// nullopt with an explanation when the text is no value of the type.
std::optional<QString> normalizeInternal(
    const ScalarType &type, const QString &text, QString *error = nullptr);

// Wire forms of SOAP-RFC (DATS 2002-02-04, TIMS 20:15:01, RAW base64, float -3.14E2).
std::optional<QString> fromWire(const ScalarType &type, const QString &wire, QString *error = nullptr);
QString toWire(const ScalarType &type, const QString &internal);

// The value in its RFC_READ_TABLE slot of exactly LENG characters.
QString slotText(const ScalarType &type, const QString &internal);

// Shortest round-trip form of a float as SOAP-RFC writes it: -3.14E2, 0E0.
QString formatFloat(double value);

} // namespace sapsim
