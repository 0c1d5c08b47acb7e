// SPDX-License-Identifier: MIT
#include "ValueCodec.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "sap/SapComponents.h"

namespace sap::soap {

namespace {

[[noreturn]] void Reject(QChar exid, const char *what)
{
    // The value itself stays out of the text: it may be anything the user typed.
    throw SapError(QCoreApplication::translate("sap", "不是 ABAP 类型 %1 的值: %2")
                       .arg(exid, QCoreApplication::translate("sap", what))
                       .toStdString());
}

bool AllDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// "YYYYMMDD" or "YYYY-MM-DD" -> the eight digits; "HHMMSS" or "HH:MM:SS" likewise.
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

QString Separated(const QString &digits, QChar separator, std::initializer_list<int> after)
{
    QString text;
    text.reserve(digits.size() + qsizetype(after.size()));
    qsizetype from = 0;
    for (int position : after) {
        text += QStringView(digits).sliced(from, position - from);
        text += separator;
        from = position;
    }
    text += QStringView(digits).sliced(from);
    return text;
}

std::optional<std::int64_t> ParseInteger(QStringView text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    if (begin != end && *begin == '+')
        ++begin;
    std::int64_t number = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, number);
    if (begin == end || ec != std::errc() || ptr != end)
        return std::nullopt;
    return number;
}

std::optional<double> ParseDouble(QStringView text)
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

// Decimal text with a period: "-1.23", "1.23-" (ABAP's trailing sign), "+.5";
// with an exponent for decimal floating point. Returns the sign-first form.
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

bool IsInteger(QChar exid)
{
    return exid == u'I' || exid == u's' || exid == u'b' || exid == u'8';
}

QString Integer(QChar exid, QStringView text)
{
    const auto number = ParseInteger(text);
    if (!number)
        Reject(exid, QT_TRANSLATE_NOOP("sap", "不是整数"));
    if (!IntegerInRange(exid, *number))
        Reject(exid, QT_TRANSLATE_NOOP("sap", "整数超出范围"));
    return QString::number(*number);
}

// Hexadecimal display text as the wire's base64.
QString HexToWire(QChar exid, QStringView display)
{
    const QByteArray hex = display.trimmed().toLatin1();
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不是十六进制文本"));
    }
    if (hex.size() % 2 != 0)
        Reject(exid, QT_TRANSLATE_NOOP("sap", "十六进制数字个数为奇数"));
    return QString::fromLatin1(QByteArray::fromHex(hex).toBase64());
}

// Padded base64 of the standard alphabet, as SAP writes it: anything else
// would decode to bytes the system did not send.
bool IsStrictBase64(QLatin1StringView text)
{
    if (text.size() % 4 != 0)
        return false;
    qsizetype end = text.size();
    for (int pad = 0; pad < 2 && end > 0 && text[end - 1] == '='; ++pad)
        --end;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = text[i].toLatin1();
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/')
            return false;
    }
    return true;
}

QString BytesFromWire(QChar exid, QStringView wire, int intLength)
{
    const QByteArray latin = wire.trimmed().toLatin1();
    if (!IsStrictBase64(QLatin1StringView(latin)))
        Reject(exid, QT_TRANSLATE_NOOP("sap", "不是带填充的 base64 文本"));
    auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        Reject(exid, QT_TRANSLATE_NOOP("sap", "不是 base64 文本"));
    if (exid == u'X' && intLength > 0 && decoded.decoded.size() > intLength)
        Reject(exid, QT_TRANSLATE_NOOP("sap", "字节数超出字段长度"));
    return QString::fromLatin1(decoded.decoded.toHex().toUpper());
}

// A floating point number in ABAP's own form: -3.14E2.
QString FloatToWire(QChar exid, QStringView display)
{
    const auto number = ParseDouble(display);
    if (!number)
        Reject(exid, QT_TRANSLATE_NOOP("sap", "不是浮点数"));
    QString text = QString::number(*number, 'E', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(u'E');
    QString power = text.mid(e + 1);
    const bool negative = power.startsWith(u'-');
    power.remove(0, power.startsWith(u'+') || negative ? 1 : 0);
    while (power.size() > 1 && power.startsWith(u'0'))
        power.remove(0, 1);
    return text.left(e + 1) + (negative ? QStringLiteral("-") : QString()) + power;
}

} // namespace

qsizetype MaxWireLength(QChar exid, int intLength)
{
    // Room for blanks around a value and for forms a system may choose
    // (a sign, an exponent), on top of the longest canonical form.
    constexpr qsizetype Slack = 16;
    const qsizetype bytes = intLength;
    switch (exid.unicode()) {
    case u'D':
        return 10 + Slack; // 2002-02-04
    case u'T':
        return 8 + Slack; // 20:15:01
    case u'I':
    case u's':
    case u'b':
    case u'8':
        return 20 + Slack;
    case u'F':
        return 24 + Slack; // -1.7976931348623157E+308
    case u'a':
    case u'e':
        return 48 + Slack;
    case u'g':
    case u'y':
        return MaxStringWireLength;
    default:
        break;
    }
    if (bytes <= 0)
        return MaxStringWireLength;
    switch (exid.unicode()) {
    case u'C':
    case u'N':
        return bytes; // a character takes at least one byte of the field
    case u'P':
        return 2 * bytes + Slack; // two digits a byte, less the sign's half
    case u'X':
        return 4 * ((bytes + 2) / 3) + Slack; // base64
    default:
        return std::min(MaxStringWireLength, 2 * bytes + Slack);
    }
}

bool IsVerbatim(QChar exid)
{
    // The types listed are written differently on the wire than the workbench shows them.
    return !QStringView(u"NDTXyFPaeIsb8").contains(exid);
}

QString ToWire(QChar exid, QStringView display)
{
    if (IsInteger(exid))
        return Integer(exid, display);
    switch (exid.unicode()) {
    case u'C': {
        // Trailing blanks are not part of a CHAR value.
        qsizetype size = display.size();
        while (size > 0 && display[size - 1] == u' ')
            --size;
        return display.first(size).toString();
    }
    case u'N': {
        const QStringView digits = display.trimmed();
        if (!AllDigits(digits))
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不全是数字"));
        return digits.toString();
    }
    case u'D': {
        const auto digits = CompactDigits(display.trimmed(), 8, u'-', { 4, 7 });
        if (!digits)
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不是日期 YYYYMMDD"));
        return Separated(*digits, u'-', { 4, 6 });
    }
    case u'T': {
        const auto digits = CompactDigits(display.trimmed(), 6, u':', { 2, 5 });
        if (!digits)
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不是时间 HHMMSS"));
        return Separated(*digits, u':', { 2, 4 });
    }
    case u'X':
    case u'y':
        return HexToWire(exid, display);
    case u'F':
        return FloatToWire(exid, display);
    case u'P':
    case u'a':
    case u'e': {
        const auto number = ParseDecimal(display, exid != u'P');
        if (!number)
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不是十进制数"));
        return *number;
    }
    default:
        return display.toString();
    }
}

QString FromWire(QChar exid, QStringView wire, int intLength)
{
    if (wire.isEmpty())
        return QString();
    if (IsInteger(exid))
        return Integer(exid, wire);
    switch (exid.unicode()) {
    case u'N': {
        // Only what could be sent back: digits (blanks around them dropped).
        const QStringView digits = wire.trimmed();
        if (!AllDigits(digits))
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不全是数字"));
        return digits.toString();
    }
    case u'D': {
        const auto digits = CompactDigits(wire.trimmed(), 8, u'-', { 4, 7 });
        if (!digits)
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不是日期 YYYY-MM-DD"));
        return *digits;
    }
    case u'T': {
        const auto digits = CompactDigits(wire.trimmed(), 6, u':', { 2, 5 });
        if (!digits)
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不是时间 HH:MM:SS"));
        return *digits;
    }
    case u'X':
    case u'y':
        return BytesFromWire(exid, wire, intLength);
    case u'F': {
        const auto number = ParseDouble(wire);
        if (!number)
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不是浮点数"));
        return QString::number(*number, 'g', QLocale::FloatingPointShortest);
    }
    case u'P':
    case u'a':
    case u'e': {
        const auto number = ParseDecimal(wire, exid != u'P');
        if (!number)
            Reject(exid, QT_TRANSLATE_NOOP("sap", "不是十进制数"));
        return *number;
    }
    default:
        return wire.toString();
    }
}

} // namespace sap::soap
