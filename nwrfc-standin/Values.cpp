// SPDX-License-Identifier: MIT
#include "Values.h"

#include <algorithm>
#include <clocale>
#include <cstring>

#include "ErrorInfo.h"
#include "sapsim/DecimalText.h"

namespace standin::values {

namespace {

using sapsim::Kind;

Kind KindOf(const Field &field)
{
    return sapsim::kindOf(field.type->type);
}

QString RfcTypeName(const Field &field)
{
    switch (KindOf(field)) {
    case Kind::CharLike:
        return QStringLiteral("RFCTYPE_CHAR");
    case Kind::Numc:
        return QStringLiteral("RFCTYPE_NUM");
    case Kind::Date:
        return QStringLiteral("RFCTYPE_DATE");
    case Kind::Time:
        return QStringLiteral("RFCTYPE_TIME");
    case Kind::Integer:
        return field.type->type == sapsim::DataType::Int1 ? QStringLiteral("RFCTYPE_INT1")
            : field.type->type == sapsim::DataType::Int2  ? QStringLiteral("RFCTYPE_INT2")
            : field.type->type == sapsim::DataType::Int8  ? QStringLiteral("RFCTYPE_INT8")
                                                          : QStringLiteral("RFCTYPE_INT");
    case Kind::Float:
        return QStringLiteral("RFCTYPE_FLOAT");
    case Kind::Packed:
        return QStringLiteral("RFCTYPE_BCD");
    case Kind::Raw:
        return QStringLiteral("RFCTYPE_BYTE");
    case Kind::String:
        return QStringLiteral("RFCTYPE_STRING");
    case Kind::RawString:
        return QStringLiteral("RFCTYPE_XSTRING");
    case Kind::DecFloat:
        return field.type->type == sapsim::DataType::DecFloat16 ? QStringLiteral("RFCTYPE_DECF16")
                                                                : QStringLiteral("RFCTYPE_DECF34");
    case Kind::UtcLong:
        return QStringLiteral("RFCTYPE_UTCLONG");
    }
    return QString();
}

// For a field whose type does not allow the access at all; CannotConvert is for a value that does
// not fit a type that does.
RFC_RC WrongType(const Field &field, RFC_ERROR_INFO *info)
{
    return ConversionFailure(info,
        QStringLiteral("Field %1 of type %2 cannot be accessed this way")
            .arg(field.name, RfcTypeName(field)));
}

RFC_RC CannotConvert(const Field &field, const QString &text, RFC_ERROR_INFO *info)
{
    return ConversionFailure(info,
        QStringLiteral("Cannot convert string value %1 at position 1 for the field %2 to type %3")
            .arg(text, field.name, RfcTypeName(field)));
}

// Takes a value in (about) internal form: normalised, or refused whole.
RFC_RC Store(Field &field, const QString &text, RFC_ERROR_INFO *info)
{
    // Every setter ends here. When normalisation refuses the text, the field keeps its old value
    // and its mark.
    const auto normalized = sapsim::normalizeInternal(*field.type, text);
    if (!normalized)
        return CannotConvert(field, text, info);
    *field.value = *normalized;
    // The pointer may be null, for a field without such a mark. Storing an initial value marks the
    // field too, which tells it apart from one never set.
    if (field.set)
        *field.set = true;
    return Ok(info);
}

// SAP's library writes and reads numbers as text with the decimal point of
// the process's locale (LC_NUMERIC) [U: measured by users, not documented].
QChar LocaleDecimalPoint()
{
    const std::lconv *conventions = std::localeconv();
    const char *point = conventions ? conventions->decimal_point : nullptr;
    return point && *point ? QChar::fromLatin1(*point) : QChar(u'.');
}

bool IsNumber(const Field &field)
{
    return KindOf(field) == Kind::Float || KindOf(field) == Kind::Packed || KindOf(field) == Kind::DecFloat;
}

// A number's text as the library reads it in the locale: up to the first
// character that is not part of a number there (so "1.2" is 1 where the
// point is ','), its decimal point taken as the point.
QString FromLocaleNumber(const QString &text)
{
    const QChar point = LocaleDecimalPoint();
    if (point == u'.')
        return text;
    const qsizetype stop = text.indexOf(u'.');
    QString read = stop < 0 ? text : text.left(stop);
    return read.replace(point, u'.');
}

// Empty text counts as blank. Only the plain space does, not a tab or a line break.
bool IsBlank(const QString &text)
{
    for (QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

} // namespace

RFC_RC Text(const Field &field, QString *text, RFC_ERROR_INFO *info)
{
    // The internal form is the text form of every type: CHAR without trailing
    // blanks, NUMC with its zeros, DATS YYYYMMDD, integers and BCD in decimal
    // with the sign first, floats as -3.14E2, BYTE as upper-case hex. (How
    // SAP's library writes a float as text is not confirmed.)
    *text = *field.value;
    if (IsNumber(field))
        text->replace(u'.', LocaleDecimalPoint());
    return Ok(info);
}

// Blanks around the value are dropped, and a blank field gives empty digits. An integer of -5
// fails at its sign; the output is left untouched then.
RFC_RC Digits(const Field &field, QString *digits, RFC_ERROR_INFO *info)
{
    switch (KindOf(field)) {
    case Kind::CharLike:
    case Kind::String:
    case Kind::Numc:
    case Kind::Date:
    case Kind::Time:
    case Kind::Integer: {
        const QString text = field.value->trimmed();
        for (QChar c : text) {
            // Compared with the ASCII range because QChar::isDigit would also accept digits of
            // other scripts.
            if (c < u'0' || c > u'9')
                return CannotConvert(field, text, info);
        }
        *digits = text;
        return Ok(info);
    }
    default:
        return WrongType(field, info);
    }
}

RFC_RC Integer(const Field &field, qint64 *number, RFC_ERROR_INFO *info)
{
    switch (KindOf(field)) {
    case Kind::Integer:
    case Kind::CharLike:
    case Kind::String:
    case Kind::Numc: {
        bool ok = false;
        // A blank field reads as 0. The text is parsed as decimal, so NUMC 0042 gives 42, while a
        // character field with 12.5 is refused.
        const QString text = field.value->trimmed();
        *number = text.isEmpty() ? 0 : text.toLongLong(&ok);
        if (!text.isEmpty() && !ok)
            return CannotConvert(field, text, info);
        return Ok(info);
    }
    case Kind::Raw:
    case Kind::RawString: {
        const QByteArray bytes = QByteArray::fromHex(field.value->toLatin1());
        // Counts the bytes, not the size of the number: five bytes are refused even when the first
        // is zero.
        if (bytes.size() > 4)
            return WrongType(field, info);
        // Unsigned while shifting, then turned into a signed 32-bit number. FFFFFFFE gives -2, but
        // the shorter FFFE gives 65534, as the sign is not extended. No bytes give 0.
        quint32 value = 0;
        for (char byte : bytes)
            value = (value << 8) | quint8(byte); // big-endian
        *number = qint32(value);
        return Ok(info);
    }
    default:
        return WrongType(field, info);
    }
}

RFC_RC Float(const Field &field, double *number, RFC_ERROR_INFO *info)
{
    // Narrower than SetFloat, which also writes character and NUMC fields. A packed number with
    // more digits than a double holds loses the last ones here.
    if (KindOf(field) != Kind::Float && KindOf(field) != Kind::Packed)
        return WrongType(field, info);
    *number = field.value->toDouble();
    return Ok(info);
}

RFC_RC DateOrTime(const Field &field, bool date, QString *text, RFC_ERROR_INFO *info)
{
    if (KindOf(field) != (date ? Kind::Date : Kind::Time))
        return WrongType(field, info);
    *text = *field.value;
    return Ok(info);
}

RFC_RC Bytes(const Field &field, QByteArray *bytes, RFC_ERROR_INFO *info)
{
    switch (KindOf(field)) {
    case Kind::Raw:
    case Kind::RawString:
        *bytes = QByteArray::fromHex(field.value->toLatin1());
        return Ok(info);
    case Kind::Integer: {
        const qint64 value = field.value->toLongLong();
        const int size = sapsim::internalLength(*field.type);
        const qint64 i8 = value;
        const qint32 i4 = qint32(value);
        const qint16 i2 = qint16(value);
        const quint8 i1 = quint8(value);
        const void *source = size == 8 ? static_cast<const void *>(&i8)
            : size == 4                ? static_cast<const void *>(&i4)
            : size == 2                ? static_cast<const void *>(&i2)
                                       : static_cast<const void *>(&i1);
        *bytes = QByteArray(static_cast<const char *>(source), size);
        return Ok(info);
    }
    case Kind::Float: {
        const double value = field.value->toDouble();
        *bytes = QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
        return Ok(info);
    }
    default:
        // Character fields as bytes, and BCD as its packed bytes, are more
        // than the workbench asks of the library.
        return WrongType(field, info);
    }
}

RFC_RC StringLength(const Field &field, unsigned *length, RFC_ERROR_INFO *info)
{
    // Byte fields are held as hex, two characters a byte: 0AFF has length 2.
    if (KindOf(field) == Kind::RawString || KindOf(field) == Kind::Raw)
        *length = unsigned(field.value->size() / 2);
    else
        *length = unsigned(field.value->size()); // other than STRING: the text form [not confirmed]
    return Ok(info);
}

RFC_RC SetText(Field &field, const QString &text, RFC_ERROR_INFO *info)
{
    switch (KindOf(field)) {
    case Kind::CharLike:
    case Kind::String:
        // Longer than the field: cut to its length, as the ABAP runtime
        // moves text. What SAP's library does is not confirmed.
        return Store(field, text, info);
    case Kind::Date:
    case Kind::Time:
        // Blanks are the initial value.
        return Store(field, IsBlank(text) ? QString() : text, info);
    case Kind::Raw:
    case Kind::RawString:
        return Store(field, text.trimmed().toUpper(), info);
    default:
        // Numbers are read in the process's locale, as SAP's library reads them.
        return Store(field, IsNumber(field) ? FromLocaleNumber(text.trimmed()) : text.trimmed(), info);
    }
}

RFC_RC SetDigits(Field &field, const QString &digits, RFC_ERROR_INFO *info)
{
    // Runs before the type is looked at, so text with a letter is reported as a conversion error
    // even for a field that takes no digits. Empty text passes.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return CannotConvert(field, digits, info);
    }
    // Too many digits are an error, not cut. The count includes leading zeros: 00042 does not fit
    // a NUMC of length 4.
    if (KindOf(field) == Kind::Numc && digits.size() > field.type->leng)
        return BufferTooSmall(info, field.name);
    switch (KindOf(field)) {
    case Kind::Numc:
    case Kind::CharLike:
    case Kind::String:
    case Kind::Integer:
        return Store(field, digits, info);
    default:
        return WrongType(field, info);
    }
}

RFC_RC SetInteger(Field &field, qint64 number, RFC_ERROR_INFO *info)
{
    switch (KindOf(field)) {
    case Kind::Integer:
    case Kind::CharLike:
    case Kind::String:
    case Kind::Numc:
    case Kind::Packed:
    case Kind::Float:
        // Goes through decimal text, sign included, so the normalisation in Store decides whether
        // the number suits the field.
        return Store(field, QString::number(number), info);
    default:
        return WrongType(field, info);
    }
}

RFC_RC SetFloat(Field &field, double number, RFC_ERROR_INFO *info)
{
    switch (KindOf(field)) {
    case Kind::Float:
        return Store(field, sapsim::formatFloat(number), info);
    case Kind::Packed:
        // Fixed notation with the field's own decimals, rounded: 2.678 becomes 2.68 with two.
        // There is no exponent, however large the number.
        return Store(field, QString::number(number, 'f', field.type->decimals), info);
    case Kind::CharLike:
    case Kind::String:
        // Sixteen decimals make 17 significant digits, enough to get the same double back. 0.5
        // becomes 5.0000000000000000E-01.
        return Store(field, QString::number(number, 'E', 16), info);
    case Kind::Numc:
        // NUMC holds digits only, so the sign is dropped and the fraction cut off: -12.7 is stored
        // from 12.
        return Store(field, QString::number(qint64(number < 0 ? -number : number)), info);
    default:
        return WrongType(field, info);
    }
}

RFC_RC SetDateOrTime(Field &field, bool date, const QString &text, RFC_ERROR_INFO *info)
{
    if (KindOf(field) != (date ? Kind::Date : Kind::Time))
        return WrongType(field, info);
    // As SAP's library: digits and blanks go to the system as they are, a
    // day or time that does not exist too (the system, not the library,
    // decides), and blanks come back as blanks.
    const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (IsBlank(text) || digits) {
        *field.value = text;
        if (field.set)
            *field.set = true;
        return Ok(info);
    }
    return Store(field, text, info);
}

RFC_RC SetBytes(Field &field, const QByteArray &bytes, RFC_ERROR_INFO *info)
{
    switch (KindOf(field)) {
    case Kind::Raw:
        // Longer than the field: cut without a word, as SAP's library does.
        return Store(field, QString::fromLatin1(bytes.left(field.type->leng).toHex().toUpper()), info);
    case Kind::RawString:
    case Kind::CharLike:
    case Kind::String:
        return Store(field, QString::fromLatin1(bytes.toHex().toUpper()), info);
    case Kind::Integer:
        if (bytes.size() != sapsim::internalLength(*field.type))
            return WrongType(field, info);
        if (bytes.size() == 4) {
            qint32 value = 0;
            std::memcpy(&value, bytes.constData(), 4);
            return Store(field, QString::number(value), info);
        }
        if (bytes.size() == 2) {
            qint16 value = 0;
            std::memcpy(&value, bytes.constData(), 2);
            return Store(field, QString::number(value), info);
        }
        return Store(field, QString::number(quint8(bytes.at(0))), info);
    case Kind::Float: {
        if (bytes.size() != 8)
            return WrongType(field, info);
        double value = 0;
        std::memcpy(&value, bytes.constData(), 8);
        return Store(field, sapsim::formatFloat(value), info);
    }
    default:
        return WrongType(field, info);
    }
}

} // namespace standin::values
