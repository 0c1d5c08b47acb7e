// SPDX-License-Identifier: MIT
#include "sapsim/AbapType.h"

#include <QByteArray>
#include <QDate>
#include <QRegularExpression>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "sapsim/DecimalText.h"

namespace sapsim {

namespace {

// Empty text passes as well. The date and time checks therefore compare the length first, and an
// empty NUMC value can be filled up with zeros.
bool allDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The explanation is optional: error may be null when the caller only wants to know whether the
// text is a value.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Removes blanks only; tabs and line breaks at the end belong to the value.
QString trimEnd(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

// Expects exactly eight digits, which the callers check first in the same condition. All zeros is
// the initial date and is let through before QDate, which knows no year 0; 20230229 fails because
// that February has 28 days.
bool validDate(QStringView digits)
{
    if (digits == u"00000000")
        return true;
    return QDate(digits.mid(0, 4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt()).isValid();
}

// Expects exactly six digits. 235959 is the latest time accepted; 240000 is not.
bool validTime(QStringView digits)
{
    return digits.mid(0, 2).toInt() <= 23 && digits.mid(2, 2).toInt() <= 59 && digits.mid(4, 2).toInt() <= 59;
}

std::optional<QString> integerValue(const ScalarType &type, const QString &text, QString *error)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        fail(error, QStringLiteral("\"%1\" is no integer").arg(text));
        return std::nullopt;
    }
    qint64 low = std::numeric_limits<qint32>::min();
    qint64 high = std::numeric_limits<qint32>::max();
    if (type.type == DataType::Int1) {
        low = 0;
        high = 255;
    } else if (type.type == DataType::Int2) {
        low = -32768;
        high = 32767;
    } else if (type.type == DataType::Int8) {
        low = std::numeric_limits<qint64>::min();
        high = std::numeric_limits<qint64>::max();
    }
    if (value < low || value > high) {
        fail(error, QStringLiteral("%1 overflows type %2").arg(value).arg(dataTypeName(type.type)));
        return std::nullopt;
    }
    return QString::number(value);
}

std::optional<QString> floatValue(const QString &text, QString *error)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        fail(error, QStringLiteral("\"%1\" is no floating point number").arg(text));
        return std::nullopt;
    }
    return formatFloat(value);
}

// Shared by the hexadecimal and base64 paths, which hand over decoded bytes. RAW has a fixed
// length, so shorter values are filled with zero bytes on the right: 0AFF in a RAW 4 becomes
// 0AFF0000. RawString keeps its own length.
std::optional<QString> rawValue(const ScalarType &type, QByteArray bytes, QString *error)
{
    if (type.type == DataType::Raw) {
        // Tested before filling up, because the number of missing bytes would be negative for a
        // value that is too long.
        if (bytes.size() > type.leng) {
            fail(error, QStringLiteral("%1 bytes do not fit into RAW %2").arg(bytes.size()).arg(type.leng));
            return std::nullopt;
        }
        bytes.append(QByteArray(type.leng - bytes.size(), '\0'));
    }
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// A decimal floating point number as written, sign first: digits with at most
// one point and an optional exponent; no more significant digits than the
// type has (16, 34), and the exponent within its range.
std::optional<QString> decFloatValue(const ScalarType &type, const QString &text, QString *error)
{
    static const QRegularExpression shape(
        QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = shape.match(text);
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) {
        fail(error, QStringLiteral("\"%1\" is no decimal floating point number").arg(text));
        return std::nullopt;
    }
    const bool wide = type.type == DataType::DecFloat34;
    const QString digits = whole + fraction;
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == u'0')
        ++first;
    qsizetype last = digits.size();
    while (last > first && digits.at(last - 1) == u'0')
        --last;
    const int exponent = match.captured(4).toInt();
    if (first < last) {
        const qsizetype top = whole.size() - first - 1 + exponent;
        const qsizetype bottom = whole.size() - last + exponent;
        if (last - first > (wide ? 34 : 16) || top > (wide ? 6144 : 384) || bottom < (wide ? -6176 : -398)) {
            fail(error, QStringLiteral("%1 overflows type %2").arg(text, dataTypeName(type.type)));
            return std::nullopt;
        }
    }
    return match.captured(1) == u"+" ? text.mid(1) : text;
}

// A UTC time stamp to 100 ns: 2024-02-29T23:59:59.9999999, or the initial
// 0000-00-00T00:00:00.0000000 (as SAP's connector tests see them over RFC).
std::optional<QString> utcLongValue(const QString &text, QString *error)
{
    static const QRegularExpression shape(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})\\.[0-9]{7}$"));
    if (text.isEmpty() || text == u"0000-00-00T00:00:00.0000000")
        return text;
    const QRegularExpressionMatch match = shape.match(text);
    const bool real = match.hasMatch()
        && QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid()
        && match.captured(1).toInt() > 0
        && validTime(QString(match.captured(4) + match.captured(5) + match.captured(6)));
    if (!real) {
        fail(error, QStringLiteral("Cannot convert %1 to RFCTYPE_UTCLONG : illegal format").arg(text));
        return std::nullopt;
    }
    return text;
}

// RAW and XSTRING from their hex text.
std::optional<QString> hexValue(const ScalarType &type, const QString &text, QString *error)
{
    const QByteArray latin = text.toLatin1();
    bool hex = latin.size() % 2 == 0;
    for (char c : latin)
        hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    if (!hex) {
        fail(error, QStringLiteral("\"%1\" is no hexadecimal value").arg(text));
        return std::nullopt;
    }
    return rawValue(type, QByteArray::fromHex(latin), error);
}

// Numbers in an RFC_READ_TABLE slot: right-aligned, sign last (blank when
// positive), cut on the left behind a '*' when too wide.
QString numberSlot(const QString &internal, int width)
{
    const bool negative = internal.startsWith(u'-');
    QString text = negative ? internal.mid(1) : internal;
    // The sign place is taken even by positive numbers, so 12345 needs six characters. In a slot
    // of five it shows as "*345 ", and "-1.23" in a slot of eight becomes "   1.23-".
    text += negative ? u'-' : u' ';
    if (text.size() > width)
        return width <= 0 ? QString() : u'*' + text.right(width - 1);
    return text.rightJustified(width, u' ');
}

QString floatSlot(const QString &internal, int width)
{
    const double value = internal.toDouble();
    // Sign, first digit, period and an exponent like E+02 take seven characters, and the rest of
    // the slot goes to decimals. A width of 16 leaves 9, so 314 shows as " 3.140000000E+02".
    const int precision = qMax(1, width - 7);
    char buffer[64];
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, precision);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer).toUpper();
    // The number was formatted without its sign, so a blank can hold the place in front of
    // positive values and keep the digits aligned.
    text.prepend(value < 0 ? u'-' : u' ');
    if (text.size() > width)
        return u'*' + text.right(width - 1);
    return text.rightJustified(width, u' ');
}

} // namespace

Kind kindOf(DataType type)
{
    switch (type) {
    case DataType::Char:
    case DataType::Cuky:
    case DataType::Unit:
    case DataType::Lang:
    case DataType::Clnt:
        return Kind::CharLike;
    case DataType::Numc:
        return Kind::Numc;
    case DataType::Dats:
        return Kind::Date;
    case DataType::Tims:
        return Kind::Time;
    case DataType::Int1:
    case DataType::Int2:
    case DataType::Int4:
    case DataType::Int8:
        return Kind::Integer;
    case DataType::Fltp:
        return Kind::Float;
    case DataType::Dec:
    case DataType::Curr:
    case DataType::Quan:
        return Kind::Packed;
    case DataType::Raw:
        return Kind::Raw;
    case DataType::String:
        return Kind::String;
    case DataType::RawString:
        return Kind::RawString;
    case DataType::DecFloat16:
    case DataType::DecFloat34:
        return Kind::DecFloat;
    case DataType::UtcLong:
        return Kind::UtcLong;
    }
    return Kind::CharLike;
}

QString dataTypeName(DataType type)
{
    switch (type) {
    case DataType::Char:
        return QStringLiteral("CHAR");
    case DataType::Numc:
        return QStringLiteral("NUMC");
    case DataType::Dats:
        return QStringLiteral("DATS");
    case DataType::Tims:
        return QStringLiteral("TIMS");
    case DataType::Int1:
        return QStringLiteral("INT1");
    case DataType::Int2:
        return QStringLiteral("INT2");
    case DataType::Int4:
        return QStringLiteral("INT4");
    case DataType::Int8:
        return QStringLiteral("INT8");
    case DataType::Fltp:
        return QStringLiteral("FLTP");
    case DataType::Raw:
        return QStringLiteral("RAW");
    case DataType::Dec:
        return QStringLiteral("DEC");
    case DataType::Curr:
        return QStringLiteral("CURR");
    case DataType::Quan:
        return QStringLiteral("QUAN");
    case DataType::Cuky:
        return QStringLiteral("CUKY");
    case DataType::Unit:
        return QStringLiteral("UNIT");
    case DataType::Lang:
        return QStringLiteral("LANG");
    case DataType::Clnt:
        return QStringLiteral("CLNT");
    case DataType::String:
        return QStringLiteral("STRG");
    case DataType::RawString:
        return QStringLiteral("RSTR");
    case DataType::DecFloat16:
        return QStringLiteral("D16D");
    case DataType::DecFloat34:
        return QStringLiteral("D34D");
    case DataType::UtcLong:
        return QStringLiteral("UTCL");
    }
    return QString();
}

QChar internalType(DataType type)
{
    switch (type) {
    case DataType::Numc:
        return u'N';
    case DataType::Dats:
        return u'D';
    case DataType::Tims:
        return u'T';
    case DataType::Int1:
        return u'b';
    case DataType::Int2:
        return u's';
    case DataType::Int4:
        return u'I';
    case DataType::Int8:
        return u'8';
    case DataType::Fltp:
        return u'F';
    case DataType::Raw:
        return u'X';
    case DataType::Dec:
    case DataType::Curr:
    case DataType::Quan:
        return u'P';
    case DataType::String:
        return u'g';
    case DataType::RawString:
        return u'y';
    case DataType::DecFloat16:
        return u'a';
    case DataType::DecFloat34:
        return u'e';
    case DataType::UtcLong:
        return u'p';
    default:
        return u'C';
    }
}

bool isNumeric(DataType type)
{
    const Kind kind = kindOf(type);
    return kind == Kind::Integer || kind == Kind::Float || kind == Kind::Packed;
}

int internalLength(const ScalarType &type, bool unicode)
{
    switch (kindOf(type.type)) {
    case Kind::CharLike:
    case Kind::Numc:
    case Kind::Date:
    case Kind::Time:
        return type.leng * (unicode ? 2 : 1);
    case Kind::Integer:
        return type.type == DataType::Int1 ? 1
            : type.type == DataType::Int2  ? 2
            : type.type == DataType::Int8  ? 8
                                           : 4;
    case Kind::Float:
        return 8;
    case Kind::Packed:
        return type.leng / 2 + 1;
    case Kind::Raw:
        return type.leng;
    case Kind::String:
    case Kind::RawString:
    case Kind::UtcLong:
        return 8;
    case Kind::DecFloat:
        return type.type == DataType::DecFloat16 ? 8 : 16;
    }
    return 0;
}

int alignment(const ScalarType &type, bool unicode)
{
    switch (kindOf(type.type)) {
    case Kind::CharLike:
    case Kind::Numc:
    case Kind::Date:
    case Kind::Time:
        return unicode ? 2 : 1;
    case Kind::Integer:
        return internalLength(type);
    case Kind::Float:
    case Kind::String:
    case Kind::RawString:
    case Kind::UtcLong:
        return 8;
    case Kind::DecFloat:
        return internalLength(type);
    case Kind::Packed:
    case Kind::Raw:
        return 1;
    }
    return 1;
}

QString initialValue(const ScalarType &type)
{
    switch (kindOf(type.type)) {
    case Kind::CharLike:
    case Kind::String:
    case Kind::RawString:
        return QString();
    case Kind::Numc:
        return QString(type.leng, u'0');
    case Kind::Date:
        return QStringLiteral("00000000");
    case Kind::Time:
        return QStringLiteral("000000");
    case Kind::Integer:
        return QStringLiteral("0");
    case Kind::Float:
        return formatFloat(0.0);
    case Kind::Packed:
        return formatDecimal(false, QString(), QString(type.decimals, u'0'));
    case Kind::Raw:
        return QString(qsizetype { type.leng } * 2, u'0');
    case Kind::DecFloat:
        return QStringLiteral("0");
    case Kind::UtcLong:
        return QString(); // the initial time stamp: nothing [U: how SAP writes it]
    }
    return QString();
}

std::optional<QString> normalizeInternal(const ScalarType &type, const QString &text, QString *error)
{
    switch (kindOf(type.type)) {
    case Kind::CharLike:
        return trimEnd(text.left(type.leng));
    case Kind::String:
        return text;
    case Kind::Numc:
        if (!allDigits(text) || text.size() > type.leng) {
            fail(error, QStringLiteral("\"%1\" is no NUMC %2 value").arg(text).arg(type.leng));
            return std::nullopt;
        }
        return text.rightJustified(type.leng, u'0');
    case Kind::Date:
        if (text.isEmpty())
            return initialValue(type);
        if (text.size() != 8 || !allDigits(text) || !validDate(text)) {
            fail(error, QStringLiteral("\"%1\" is no date YYYYMMDD").arg(text));
            return std::nullopt;
        }
        return text;
    case Kind::Time:
        if (text.isEmpty())
            return initialValue(type);
        if (text.size() != 6 || !allDigits(text) || !validTime(text)) {
            fail(error, QStringLiteral("\"%1\" is no time HHMMSS").arg(text));
            return std::nullopt;
        }
        return text;
    case Kind::Integer:
        return integerValue(type, text.isEmpty() ? QStringLiteral("0") : text, error);
    case Kind::Float:
        return floatValue(text.isEmpty() ? QStringLiteral("0") : text, error);
    case Kind::Packed:
        return parseDecimal(text.isEmpty() ? QStringLiteral("0") : text, type.leng, type.decimals, error);
    case Kind::DecFloat:
        return decFloatValue(type, text.isEmpty() ? QStringLiteral("0") : text.trimmed(), error);
    case Kind::UtcLong:
        return utcLongValue(text.trimmed(), error);
    case Kind::Raw:
    case Kind::RawString:
        return hexValue(type, text, error);
    }
    return text;
}

std::optional<QString> fromWire(const ScalarType &type, const QString &wire, QString *error)
{
    switch (kindOf(type.type)) {
    case Kind::Date: {
        if (wire.isEmpty())
            return initialValue(type);
        // remove takes out dashes wherever they stand, so their places are checked separately. The
        // digit count then makes sure there were no more than these two.
        const bool shape = wire.size() == 10 && wire.at(4) == u'-' && wire.at(7) == u'-';
        const QString digits = QString(wire).remove(u'-');
        if (!shape || digits.size() != 8 || !allDigits(digits) || !validDate(digits)) {
            fail(error, QStringLiteral("\"%1\" is no date YYYY-MM-DD").arg(wire));
            return std::nullopt;
        }
        return digits;
    }
    case Kind::Time: {
        if (wire.isEmpty())
            return initialValue(type);
        const bool shape = wire.size() == 8 && wire.at(2) == u':' && wire.at(5) == u':';
        const QString digits = QString(wire).remove(u':');
        if (!shape || digits.size() != 6 || !allDigits(digits) || !validTime(digits)) {
            fail(error, QStringLiteral("\"%1\" is no time HH:MM:SS").arg(wire));
            return std::nullopt;
        }
        return digits;
    }
    case Kind::Raw:
    case Kind::RawString: {
        // The abort option turns invalid characters into an error; by default they would be
        // skipped and the bytes changed.
        const auto decoded = QByteArray::fromBase64Encoding(
            wire.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            fail(error, QStringLiteral("\"%1\" is no base64 value").arg(wire));
            return std::nullopt;
        }
        return rawValue(type, *decoded, error);
    }
    case Kind::Numc:
        if (wire.isEmpty())
            return initialValue(type);
        return normalizeInternal(type, wire, error);
    default:
        // The remaining kinds look the same on the wire and inside, so the internal checks for
        // length, range and decimals do the whole work.
        return normalizeInternal(type, wire, error);
    }
}

// Expects a value already in internal form and checks nothing: dates and times are split by
// position, so 20020204 becomes 2002-02-04.
QString toWire(const ScalarType &type, const QString &internal)
{
    switch (kindOf(type.type)) {
    case Kind::Date:
        return internal.left(4) + u'-' + internal.mid(4, 2) + u'-' + internal.mid(6, 2);
    case Kind::Time:
        return internal.left(2) + u':' + internal.mid(2, 2) + u':' + internal.mid(4, 2);
    case Kind::Raw:
    case Kind::RawString:
        return QString::fromLatin1(QByteArray::fromHex(internal.toLatin1()).toBase64());
    default:
        return internal;
    }
}

QString slotText(const ScalarType &type, const QString &internal)
{
    const int width = type.leng;
    switch (kindOf(type.type)) {
    case Kind::Integer:
    case Kind::Packed:
        return numberSlot(internal, width);
    case Kind::Float:
        return floatSlot(internal, width);
    case Kind::String:
    case Kind::RawString:
        // A string with a leng of zero has no slot to fit and is given in full.
        return width > 0 ? internal.left(width).leftJustified(width, u' ') : internal;
    default:
        // Left-aligned and filled with blanks. RAW is cut by characters, not bytes, so a RAW 4
        // holding 0AFF0000 shows 0AFF.
        return internal.left(width).leftJustified(width, u' ');
    }
}

// Needs a finite value, since infinity has no exponent to find; floatValue checks this before
// calling.
QString formatFloat(double value)
{
    // -0.0 compares equal to 0.0, so the assignment replaces it and its sign is gone.
    if (value == 0.0)
        value = 0.0; // no negative zero on the wire
    char buffer[64];
    // Without a precision to_chars writes the fewest digits that read back as the same double,
    // here "-3.14e+02" for -314.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    const qsizetype e = text.indexOf(u'e');
    // Going through an integer drops the plus and the leading zeros of the exponent: "+02" becomes
    // 2 and the result is "-3.14E2".
    return text.left(e) + u'E' + QString::number(text.mid(e + 1).toInt());
}

} // namespace sapsim
