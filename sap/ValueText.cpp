// SPDX-License-Identifier: MIT
#include "ValueText.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "TransportInterface.h"

namespace sap {

namespace {

// The digits of "YYYY-MM-DD" or "HH:MM:SS" without their separators, or the plain digits.
std::optional<QString> CompactDigits(
    QStringView text, int digits, QChar separator, std::initializer_list<int> at)
{
    if (text.size() == digits)
        return AllDigits(text) ? std::optional<QString>(text.toString()) : std::nullopt;
    if (text.size() != digits + qsizetype(at.size()))
        return std::nullopt;
    QString compact;
    compact.reserve(digits);
    qsizetype from = 0;
    for (int position : at) {
        if (text[position] != separator)
            return std::nullopt;
        compact += text.sliced(from, position - from);
        from = position + 1;
    }
    compact += text.sliced(from);
    return AllDigits(compact) ? std::optional<QString>(compact) : std::nullopt;
}

// Takes a leading sign or ABAP's trailing minus off body; true when negative.
bool TakeSign(QStringView &body)
{
    if (!body.isEmpty() && (body.front() == u'-' || body.front() == u'+')) {
        const bool negative = body.front() == u'-';
        body = body.sliced(1);
        return negative;
    }
    if (!body.isEmpty() && body.back() == u'-') {
        body.chop(1);
        return true;
    }
    return false;
}

// "E", "e" with an optionally signed power of digits.
bool IsExponent(QStringView text)
{
    if (text.isEmpty() || (text.front() != u'E' && text.front() != u'e'))
        return false;
    QStringView power = text.sliced(1);
    if (!power.isEmpty() && (power.front() == u'+' || power.front() == u'-'))
        power = power.sliced(1);
    return !power.isEmpty() && AllDigits(power);
}

// Decimal text with a period: "-1.23", "1.23-" (ABAP's trailing sign), "+.5";
// with an exponent for decimal floating point. Returns the sign-first form.
std::optional<QString> ParseDecimal(QStringView text, bool exponent)
{
    QStringView body = text.trimmed();
    const bool negative = TakeSign(body);
    int digits = 0;
    bool period = false;
    qsizetype i = 0;
    for (; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !period)
            period = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < body.size() && (!exponent || !IsExponent(body.sliced(i))))
        return std::nullopt;
    return negative ? QStringLiteral("-") + body.toString() : body.toString();
}

bool IntegerInRange(QChar exid, std::int64_t number)
{
    switch (exid.unicode()) {
    case u'b':
        return number >= 0 && number <= 255;
    case u's':
        return number >= std::numeric_limits<std::int16_t>::min()
            && number <= std::numeric_limits<std::int16_t>::max();
    case u'I':
        return number >= std::numeric_limits<std::int32_t>::min()
            && number <= std::numeric_limits<std::int32_t>::max();
    default:
        return true;
    }
}

QString IntegerForm(QChar exid, QStringView text)
{
    const auto number = ParseInteger(text);
    if (!number)
        RejectText(exid, QT_TRANSLATE_NOOP("sap", "不是整数"));
    if (!IntegerInRange(exid, *number))
        RejectText(exid, QT_TRANSLATE_NOOP("sap", "整数超出范围"));
    return QString::number(*number);
}

QString HexForm(QChar exid, QStringView typed)
{
    const QStringView hex = typed.trimmed();
    for (QChar c : hex) {
        if (c.unicode() > 0x7f || !std::isxdigit(c.unicode()))
            RejectText(exid, QT_TRANSLATE_NOOP("sap", "不是十六进制文本"));
    }
    if (hex.size() % 2 != 0)
        RejectText(exid, QT_TRANSLATE_NOOP("sap", "十六进制数字个数为奇数"));
    return hex.toString().toUpper();
}

QString CharForm(QStringView typed)
{
    // Trailing blanks are not part of a CHAR value.
    qsizetype size = typed.size();
    while (size > 0 && typed[size - 1] == u' ')
        --size;
    return typed.first(size).toString();
}

QString NumcForm(QStringView typed)
{
    const QStringView digits = typed.trimmed();
    if (!AllDigits(digits))
        RejectText(u'N', QT_TRANSLATE_NOOP("sap", "不全是数字"));
    return digits.toString();
}

QString DateForm(QStringView typed)
{
    const auto digits = DateDigits(typed.trimmed());
    if (!digits)
        RejectText(u'D', QT_TRANSLATE_NOOP("sap", "不是日期 YYYYMMDD"));
    return *digits;
}

QString TimeForm(QStringView typed)
{
    const auto digits = TimeDigits(typed.trimmed());
    if (!digits)
        RejectText(u'T', QT_TRANSLATE_NOOP("sap", "不是时间 HHMMSS"));
    return *digits;
}

QString FloatForm(QStringView typed)
{
    const auto number = ParseFloat(typed);
    if (!number)
        RejectText(u'F', QT_TRANSLATE_NOOP("sap", "不是浮点数"));
    return FloatText(*number);
}

QString DecimalForm(QChar exid, QStringView typed)
{
    const auto number = ParseDecimal(typed, exid != u'P');
    if (!number)
        RejectText(exid, QT_TRANSLATE_NOOP("sap", "不是十进制数"));
    return *number;
}

} // namespace

void RejectText(QChar exid, const char *why)
{
    throw SapError(QCoreApplication::translate("sap", "不是 ABAP 类型 %1 的值: %2")
                       .arg(exid, QCoreApplication::translate("sap", why))
                       .toStdString());
}

bool IsIntegerType(QChar exid)
{
    return exid == u'I' || exid == u's' || exid == u'b' || exid == u'8';
}

bool AllDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<QString> DateDigits(QStringView text)
{
    return CompactDigits(text, 8, u'-', { 4, 7 });
}

std::optional<QString> TimeDigits(QStringView text)
{
    return CompactDigits(text, 6, u':', { 2, 5 });
}

IntegerReading ReadInteger(QStringView text)
{
    const QByteArray latin = text.toLatin1();
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    if (begin != end && *begin == '+')
        ++begin;
    IntegerReading reading;
    const auto [ptr, ec] = std::from_chars(begin, end, reading.number);
    reading.outOfRange = ec == std::errc::result_out_of_range;
    reading.isInteger = begin != end && ec == std::errc() && ptr == end;
    return reading;
}

std::optional<std::int64_t> ParseInteger(QStringView text)
{
    const IntegerReading reading = ReadInteger(text.trimmed());
    if (!reading.isInteger)
        return std::nullopt;
    return reading.number;
}

std::optional<double> ParseFloat(QStringView text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    if (begin != end && *begin == '+')
        ++begin;
    double number = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, number, std::chars_format::general);
    if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QString FloatText(double number)
{
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString HexText(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex().toUpper());
}

QByteArray HexBytes(QStringView hex)
{
    return QByteArray::fromHex(hex.toLatin1());
}

QString TextForm(QChar exid, QStringView typed)
{
    if (IsIntegerType(exid))
        return IntegerForm(exid, typed);
    switch (exid.unicode()) {
    case u'C':
        return CharForm(typed);
    case u'N':
        return NumcForm(typed);
    case u'D':
        return DateForm(typed);
    case u'T':
        return TimeForm(typed);
    case u'X':
    case u'y':
        return HexForm(exid, typed);
    case u'F':
        return FloatForm(typed);
    case u'P':
    case u'a':
    case u'e':
        return DecimalForm(exid, typed);
    default:
        return typed.toString();
    }
}

} // namespace sap
