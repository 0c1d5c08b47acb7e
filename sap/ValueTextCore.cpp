// SPDX-License-Identifier: MIT
#include "ValueTextCore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <system_error>

namespace sap::valuetext {

namespace {

// The blanks QChar::isSpace knows, so a trimmed text is what QStringView::trimmed gives.
bool IsBlank(char16_t c)
{
    if (c == u' ' || (c >= u'\t' && c <= u'\r'))
        return true;
    if (c < 0x80)
        return false;
    return c == 0x85 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029
        || c == 0x202f || c == 0x205f || c == 0x3000;
}

// The text as narrow characters for the standard number readers: anything
// beyond ASCII becomes a character no reader accepts.
std::string Narrow(std::u16string_view text)
{
    std::string narrow(text.size(), '?');
    std::transform(
        text.begin(), text.end(), narrow.begin(), [](char16_t c) { return c < 0x80 ? char(c) : '?'; });
    return narrow;
}

std::u16string Widened(const char *begin, const char *end)
{
    return std::u16string(begin, end);
}

// The digits of "YYYY-MM-DD" or "HH:MM:SS" without their separators, or the plain digits.
std::optional<std::u16string> CompactDigits(
    std::u16string_view text, std::size_t digits, char16_t separator, std::initializer_list<std::size_t> at)
{
    if (text.size() == digits)
        return AllDigits(text) ? std::optional<std::u16string>(text) : std::nullopt;
    if (text.size() != digits + at.size())
        return std::nullopt;
    std::u16string compact;
    compact.reserve(digits);
    std::size_t from = 0;
    for (std::size_t position : at) {
        if (text[position] != separator)
            return std::nullopt;
        compact += text.substr(from, position - from);
        from = position + 1;
    }
    compact += text.substr(from);
    return AllDigits(compact) ? std::optional<std::u16string>(std::move(compact)) : std::nullopt;
}

// Takes a leading sign or ABAP's trailing minus off body; true when negative.
bool TakeSign(std::u16string_view &body)
{
    if (!body.empty() && (body.front() == u'-' || body.front() == u'+')) {
        const bool negative = body.front() == u'-';
        body.remove_prefix(1);
        return negative;
    }
    if (!body.empty() && body.back() == u'-') {
        body.remove_suffix(1);
        return true;
    }
    return false;
}

// "E", "e" with an optionally signed power of digits.
bool IsExponent(std::u16string_view text)
{
    if (text.empty() || (text.front() != u'E' && text.front() != u'e'))
        return false;
    std::u16string_view power = text.substr(1);
    if (!power.empty() && (power.front() == u'+' || power.front() == u'-'))
        power.remove_prefix(1);
    return !power.empty() && AllDigits(power);
}

// Decimal text with a period: "-1.23", "1.23-" (ABAP's trailing sign), "+.5";
// with an exponent for decimal floating point. Returns the sign-first form.
std::optional<std::u16string> ParseDecimal(std::u16string_view text, bool exponent)
{
    std::u16string_view body = Trimmed(text);
    const bool negative = TakeSign(body);
    int digits = 0;
    bool period = false;
    std::size_t i = 0;
    for (; i < body.size(); ++i) {
        const char16_t c = body[i];
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !period)
            period = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < body.size() && (!exponent || !IsExponent(body.substr(i))))
        return std::nullopt;
    return negative ? u"-" + std::u16string(body) : std::u16string(body);
}

bool IntegerInRange(char16_t exid, std::int64_t number)
{
    const IntegerRange range = IntegerRangeOf(exid);
    return number >= range.low && number <= range.high;
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int HexValue(char16_t c)
{
    if (c <= u'9')
        return c - u'0';
    return (c | 0x20) - u'a' + 10;
}

// The shortest digits that read back as the number, and the power of ten of the first.
struct ShortestDigits
{
    bool negative = false;
    std::string digits;
    int power = 0;
};

ShortestDigits Shortest(double number)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    std::string_view scientific(buffer, std::size_t(result.ptr - buffer));
    ShortestDigits shortest;
    shortest.negative = scientific.front() == '-';
    if (shortest.negative)
        scientific.remove_prefix(1);
    const std::size_t e = scientific.find('e');
    for (char c : scientific.substr(0, e)) {
        if (c != '.')
            shortest.digits += c;
    }
    std::string_view power = scientific.substr(e + 1);
    if (power.front() == '+')
        power.remove_prefix(1);
    std::from_chars(power.data(), power.data() + power.size(), shortest.power);
    return shortest;
}

// 0.000ddd, dd.dd or ddd000, point being the number of digits before the decimal point.
void AppendDecimal(std::string &text, const std::string &digits, int point)
{
    const int count = int(digits.size());
    if (point <= 0)
        text.append("0.").append(std::size_t(-point), '0').append(digits);
    else if (point < count)
        text.append(digits, 0, std::size_t(point)).append(1, '.').append(digits, std::size_t(point));
    else
        text.append(digits).append(std::size_t(point - count), '0');
}

// d.ddde+XX: at least two digits of power, as C's printf writes them.
void AppendExponent(
    std::string &text, const std::string &digits, bool negativePower, const std::string &power)
{
    text.append(1, digits.front());
    if (digits.size() > 1)
        text.append(1, '.').append(digits, 1);
    text.append(negativePower ? "e-" : "e+");
    text.append(power.size() < 2 ? 1 : 0, '0').append(power);
}

Form Rejected(Reason reason)
{
    return Form { {}, reason };
}

Form IntegerForm(char16_t exid, std::u16string_view typed)
{
    const auto number = ParseInteger(typed);
    if (!number)
        return Rejected(Reason::NotInteger);
    if (!IntegerInRange(exid, *number))
        return Rejected(Reason::IntegerOutOfRange);
    return Form { IntegerText(*number), {} };
}

Form HexForm(std::u16string_view typed)
{
    const std::u16string_view hex = Trimmed(typed);
    if (!std::all_of(hex.begin(), hex.end(), IsHexDigit))
        return Rejected(Reason::NotHex);
    if (hex.size() % 2 != 0)
        return Rejected(Reason::OddHexDigits);
    std::u16string upper(hex);
    for (char16_t &c : upper) {
        if (c >= u'a' && c <= u'f')
            c = char16_t(c - u'a' + u'A');
    }
    return Form { std::move(upper), {} };
}

Form CharForm(std::u16string_view typed)
{
    // Trailing blanks are not part of a CHAR value.
    const std::size_t end = typed.find_last_not_of(u' ');
    return Form { std::u16string(typed.substr(0, end == std::u16string_view::npos ? 0 : end + 1)), {} };
}

Form NumcForm(std::u16string_view typed)
{
    const std::u16string_view digits = Trimmed(typed);
    if (!AllDigits(digits))
        return Rejected(Reason::NotAllDigits);
    return Form { std::u16string(digits), {} };
}

Form DigitsForm(std::optional<std::u16string> digits, Reason reason)
{
    if (!digits)
        return Rejected(reason);
    return Form { std::move(*digits), {} };
}

Form FloatForm(std::u16string_view typed)
{
    const auto number = ParseFloat(typed);
    if (!number)
        return Rejected(Reason::NotFloat);
    return Form { FloatText(*number), {} };
}

Form DecimalForm(char16_t exid, std::u16string_view typed)
{
    auto number = ParseDecimal(typed, exid != u'P');
    if (!number)
        return Rejected(Reason::NotDecimal);
    return Form { std::move(*number), {} };
}

} // namespace

bool IsIntegerType(char16_t exid)
{
    return exid == u'I' || exid == u's' || exid == u'b' || exid == u'8';
}

IntegerRange IntegerRangeOf(char16_t exid)
{
    switch (exid) {
    case u'b':
        return { 0, 255 };
    case u's':
        return { std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max() };
    case u'I':
        return { std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max() };
    default:
        return { std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max() };
    }
}

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool AllDigits(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

std::optional<std::u16string> DateDigits(std::u16string_view text)
{
    return CompactDigits(text, 8, u'-', { 4, 7 });
}

std::optional<std::u16string> TimeDigits(std::u16string_view text)
{
    return CompactDigits(text, 6, u':', { 2, 5 });
}

std::u16string DateText(int year, int month, int day)
{
    const int parts[] = { year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10, month / 10 % 10,
        month % 10, day / 10 % 10, day % 10 };
    std::u16string text;
    for (int part : parts)
        text += char16_t(u'0' + part);
    return text;
}

IntegerReading ReadInteger(std::u16string_view text)
{
    const std::string narrow = Narrow(text);
    const char *begin = narrow.data();
    const char *end = begin + narrow.size();
    if (begin != end && *begin == '+')
        ++begin;
    IntegerReading reading;
    const auto [ptr, ec] = std::from_chars(begin, end, reading.number);
    reading.outOfRange = ec == std::errc::result_out_of_range;
    reading.isInteger = begin != end && ec == std::errc() && ptr == end;
    return reading;
}

std::optional<std::int64_t> ParseInteger(std::u16string_view text)
{
    const IntegerReading reading = ReadInteger(Trimmed(text));
    if (!reading.isInteger)
        return std::nullopt;
    return reading.number;
}

std::u16string IntegerText(std::int64_t number)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return Widened(buffer, result.ptr);
}

std::optional<double> ParseFloat(std::u16string_view text)
{
    const std::string narrow = Narrow(Trimmed(text));
    const char *begin = narrow.data();
    const char *end = begin + narrow.size();
    if (begin != end && *begin == '+')
        ++begin;
    double number = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, number, std::chars_format::general);
    if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::u16string FloatText(double number)
{
    if (number == 0)
        return u"0";
    const ShortestDigits shortest = Shortest(number);
    // The lengths of 0.000ddd / dd.dd / ddd000 and of d.ddde±XX; the shorter is written.
    const int count = int(shortest.digits.size());
    const int point = shortest.power + 1; // digits before the decimal point
    const std::string power = std::to_string(std::abs(shortest.power));
    const int exponentLength = count + (count > 1 ? 1 : 0) + 2 + int(std::max<std::size_t>(2, power.size()));
    const int decimalLength = point <= 0 ? 2 - point + count : point < count ? count + 1 : point;
    std::string text = shortest.negative ? "-" : "";
    if (decimalLength <= exponentLength)
        AppendDecimal(text, shortest.digits, point);
    else
        AppendExponent(text, shortest.digits, shortest.power < 0, power);
    return Widened(text.data(), text.data() + text.size());
}

std::u16string HexText(const std::uint8_t *bytes, std::size_t size)
{
    static constexpr char16_t Hex[] = u"0123456789ABCDEF";
    std::u16string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        text += Hex[bytes[i] >> 4];
        text += Hex[bytes[i] & 0xf];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> HexBytes(std::u16string_view hex)
{
    if (hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), IsHexDigit))
        return std::nullopt;
    std::vector<std::uint8_t> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(HexValue(hex[2 * i]) << 4 | HexValue(hex[2 * i + 1]));
    return bytes;
}

Form TextForm(char16_t exid, std::u16string_view typed)
{
    if (IsIntegerType(exid))
        return IntegerForm(exid, typed);
    switch (exid) {
    case u'C':
        return CharForm(typed);
    case u'N':
        return NumcForm(typed);
    case u'D':
        return DigitsForm(DateDigits(Trimmed(typed)), Reason::NotDate);
    case u'T':
        return DigitsForm(TimeDigits(Trimmed(typed)), Reason::NotTime);
    case u'X':
    case u'y':
        return HexForm(typed);
    case u'F':
        return FloatForm(typed);
    case u'P':
    case u'a':
    case u'e':
        return DecimalForm(exid, typed);
    default:
        return Form { std::u16string(typed), {} };
    }
}

} // namespace sap::valuetext
