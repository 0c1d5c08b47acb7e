// SPDX-License-Identifier: MIT
#include "ValueRule.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "DictionaryCatalog.h"
#include "TransportInterface.h"
#include "ValueText.h"
#include "ValueTextCore.h"

namespace sap {

namespace {

bool AllHex(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

QString CodePoint(char32_t unit)
{
    return QStringLiteral("U+") + QString::number(unsigned(unit), 16).rightJustified(4, u'0').toUpper();
}

// The first character XML 1.0 cannot hold (SOAP-RFC cannot send it).
QString UncarriedCharacter(QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < value.size()
            && QChar::isLowSurrogate(value[i + 1].unicode())) {
            ++i;
            continue;
        }
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        if (control || c == 0xfffe || c == 0xffff || QChar::isSurrogate(c))
            return QCoreApplication::translate("sap", "不能含字符 %1").arg(CodePoint(c));
    }
    return QString();
}

QString CharProblem(const ValueType &type, QStringView value)
{
    // A Unicode system keeps LENG characters of two bytes (INTLEN = 2 * LENG).
    const int characters = type.leng > 0 ? type.leng : type.intLen / 2;
    while (!value.isEmpty() && value.back() == u' ')
        value.chop(1); // not part of a CHAR value
    if (characters > 0 && value.size() > characters)
        return QCoreApplication::translate("sap", "最多 %1 个字符").arg(characters);
    return QString();
}

QString NumcProblem(const ValueType &type, QStringView value)
{
    if (!AllDigits(value))
        return QCoreApplication::translate("sap", "只能是数字");
    if (type.leng > 0 && value.size() > type.leng)
        return QCoreApplication::translate("sap", "最多 %1 位数字").arg(type.leng);
    return QString();
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

QString DateProblem(QStringView value)
{
    const auto digits = DateDigits(value);
    if (!digits)
        return QCoreApplication::translate("sap", "应为日期 YYYYMMDD");
    if (*digits == u"00000000")
        return QString(); // the initial date
    const int year = digits->first(4).toInt();
    const int month = digits->sliced(4, 2).toInt();
    const int day = digits->sliced(6, 2).toInt();
    static constexpr int DaysIn[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return QCoreApplication::translate("sap", "日期不存在");
    const int days = DaysIn[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    return day > days ? QCoreApplication::translate("sap", "日期不存在") : QString();
}

QString TimeProblem(QStringView value)
{
    const auto digits = TimeDigits(value);
    if (!digits)
        return QCoreApplication::translate("sap", "应为时间 HHMMSS");
    const int hours = digits->first(2).toInt();
    const int minutes = digits->sliced(2, 2).toInt();
    const int seconds = digits->sliced(4, 2).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        return QCoreApplication::translate("sap", "时间不存在 (000000 到 235959)");
    return QString();
}

// UTCLONG as SAP's library writes it: 2024-02-29T23:59:59.9999999, a day of
// the calendar and a time of the day to 100 ns, or the initial value.
QString UtcLongProblem(QStringView value)
{
    if (value == u"0000-00-00T00:00:00.0000000")
        return QString();
    const bool shape = value.size() == 27 && value[4] == u'-' && value[7] == u'-' && value[10] == u'T'
        && value[13] == u':' && value[16] == u':' && value[19] == u'.' && AllDigits(value.first(4))
        && AllDigits(value.sliced(20));
    if (!shape)
        return QCoreApplication::translate("sap", "应为时间戳 YYYY-MM-DDTHH:MM:SS.fffffff");
    const QString day = value.first(10).toString();
    const QString time = value.sliced(11, 8).toString();
    if (!DateProblem(day).isEmpty() || day == u"0000-00-00" || !TimeProblem(time).isEmpty())
        return QCoreApplication::translate("sap", "时间戳不存在");
    return QString();
}

QString IntegerProblem(QChar intType, QStringView value)
{
    const IntegerReading reading = ReadInteger(value);
    const valuetext::IntegerRange range = valuetext::IntegerRangeOf(intType.unicode());
    const QString outside
        = QCoreApplication::translate("sap", "超出范围 %1 到 %2").arg(range.low).arg(range.high);
    if (reading.outOfRange)
        return outside;
    if (!reading.isInteger)
        return QCoreApplication::translate("sap", "应为整数");
    return reading.number < range.low || reading.number > range.high ? outside : QString();
}

// A decimal number as text: sign, digits with at most one period, exponent.
struct Decimal
{
    QString digits; // every digit written, the period taken out
    qsizetype point = 0; // digits before the period
    int exponent = 0;
};

std::optional<int> Exponent(QStringView text)
{
    if (text.isEmpty())
        return 0;
    if (text.front() != u'E' && text.front() != u'e')
        return std::nullopt;
    QStringView power = text.sliced(1);
    const bool negative = !power.isEmpty() && power.front() == u'-';
    if (!power.isEmpty() && (power.front() == u'+' || power.front() == u'-'))
        power = power.sliced(1);
    if (power.isEmpty() || !AllDigits(power) || power.size() > 6)
        return std::nullopt;
    const int magnitude = power.toInt();
    return negative ? -magnitude : magnitude;
}

// Sign first or ABAP's trailing minus; an exponent only where allowed.
std::optional<Decimal> ParseDecimal(QStringView text, bool exponent)
{
    QStringView body = text;
    if (!body.isEmpty() && (body.front() == u'-' || body.front() == u'+'))
        body = body.sliced(1);
    else if (!body.isEmpty() && body.back() == u'-')
        body.chop(1);
    Decimal decimal;
    bool period = false;
    qsizetype i = 0;
    for (; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c >= u'0' && c <= u'9') {
            decimal.digits += c;
        } else if (c == u'.' && !period) {
            period = true;
            decimal.point = decimal.digits.size();
        } else {
            break;
        }
    }
    if (!period)
        decimal.point = decimal.digits.size();
    const auto power
        = exponent ? Exponent(body.sliced(i)) : (i == body.size() ? std::optional<int>(0) : std::nullopt);
    if (decimal.digits.isEmpty() || !power)
        return std::nullopt;
    decimal.exponent = *power;
    return decimal;
}

// Index of the first and one past the last digit that is not zero (equal when all are zero).
std::pair<qsizetype, qsizetype> SignificantDigits(const QString &digits)
{
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    qsizetype last = digits.size();
    while (last > first && digits[last - 1] == u'0')
        --last;
    return { first, last };
}

QString PackedProblem(const ValueType &type, QStringView value)
{
    const auto decimal = ParseDecimal(value, false);
    if (!decimal)
        return QCoreApplication::translate("sap", "应为数字");
    const auto [first, last] = SignificantDigits(decimal->digits);
    // Zeros after the last digit that counts change nothing; any other decimal would be rounded.
    const qsizetype decimals = std::max<qsizetype>(0, last - decimal->point);
    if (decimals > type.decimals)
        return type.decimals == 0 ? QCoreApplication::translate("sap", "不能有小数")
                                  : QCoreApplication::translate("sap", "最多 %1 位小数").arg(type.decimals);
    const int digits = type.leng > 0 ? type.leng : 2 * type.intLen - 1;
    const qsizetype whole = std::max<qsizetype>(0, decimal->point - first);
    if (digits > 0 && whole > digits - type.decimals)
        return QCoreApplication::translate("sap", "整数部分最多 %1 位")
            .arg(std::max(0, digits - type.decimals));
    return QString();
}

QString FloatProblem(QStringView value)
{
    const QByteArray latin = value.toLatin1();
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    if (begin != end && *begin == '+')
        ++begin;
    double number = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, number, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        return QCoreApplication::translate("sap", "超出浮点数范围");
    if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(number) || latin.contains('n')
        || latin.contains('N'))
        return QCoreApplication::translate("sap", "应为数字");
    return QString();
}

// DECFLOAT16 (a) and DECFLOAT34 (e): their digits and exponent range (IEEE 754 decimal64, decimal128).
QString DecFloatProblem(QChar intType, QStringView value)
{
    const auto decimal = ParseDecimal(value, true);
    if (!decimal)
        return QCoreApplication::translate("sap", "应为数字");
    const bool wide = intType == u'e';
    const int precision = wide ? 34 : 16;
    const int highest = wide ? 6144 : 384; // exponent of the first digit
    const int lowest = wide ? -6176 : -398; // exponent of the last digit
    const auto [first, last] = SignificantDigits(decimal->digits);
    if (first == last)
        return QString(); // zero
    if (last - first > precision)
        return QCoreApplication::translate("sap", "最多 %1 位有效数字").arg(precision);
    const qsizetype top = decimal->point - first - 1 + decimal->exponent;
    const qsizetype bottom = decimal->point - last + decimal->exponent;
    if (top > highest || bottom < lowest)
        return QCoreApplication::translate("sap", "超出范围");
    return QString();
}

QString BytesProblem(const ValueType &type, QStringView value)
{
    if (!AllHex(value))
        return QCoreApplication::translate("sap", "应为十六进制数字");
    if (value.size() % 2 != 0)
        return QCoreApplication::translate("sap", "十六进制数字个数应为偶数");
    const int bytes = type.leng > 0 ? type.leng : type.intLen;
    if (type.intType == u'X' && bytes > 0 && value.size() / 2 > bytes)
        return QCoreApplication::translate("sap", "最多 %1 字节").arg(bytes);
    return QString();
}

QString TypeProblem(const ValueType &type, QStringView value)
{
    switch (type.intType.unicode()) {
    case u'C':
        return CharProblem(type, value);
    case u'N':
        return NumcProblem(type, value);
    case u'D':
        return DateProblem(value);
    case u'T':
        return TimeProblem(value);
    case u'b':
    case u's':
    case u'I':
    case u'8':
        return IntegerProblem(type.intType, value);
    case u'P':
        return PackedProblem(type, value);
    case u'F':
        return FloatProblem(value);
    case u'a':
    case u'e':
        return DecFloatProblem(type.intType, value);
    case u'X':
    case u'y':
        return BytesProblem(type, value);
    case u'p':
        return UtcLongProblem(value);
    default:
        return QString(); // STRING and what else holds any text
    }
}

} // namespace

ValueType ValueTypeOf(const Component &component)
{
    return { component.intType, component.leng, component.decimals, component.intLen };
}

QString ValueProblem(const ValueType &type, QStringView value)
{
    if (value.isEmpty())
        return QString();
    if (QString problem = UncarriedCharacter(value); !problem.isEmpty())
        return problem;
    return TypeProblem(type, value);
}

QString ValueNotice(const QString &field, const QString &problem)
{
    return field + QStringLiteral(": ") + problem;
}

void RequireValue(const ValueType &type, const QString &place, QStringView value)
{
    if (const QString problem = ValueProblem(type, value); !problem.isEmpty())
        throw SapError(ValueNotice(place, problem).toStdString());
}

} // namespace sap
