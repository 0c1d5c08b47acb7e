// SPDX-License-Identifier: MIT
#include "PlainRows.h"

#include <algorithm>
#include <array>

namespace sap::soap {

namespace {

constexpr QByteArrayView RowStart = "<item";
constexpr QByteArrayView RowEnd = "</item>";

// What a byte of text is to the scanner.
enum Kind : std::uint8_t { Plain, Markup, LineFeed, Multibyte, Refused };

constexpr std::array<Kind, 256> Kinds = [] {
    std::array<Kind, 256> kinds {};
    for (int c = 0; c < 256; ++c) {
        // CR (libxml2 normalises line ends) and characters XML forbids; a
        // reference, or "]]>" (refused in text): libxml2's to read.
        kinds[std::size_t(c)] = c >= 0x80 ? Multibyte : c >= 0x20 || c == '\t' ? Plain : Refused;
    }
    kinds['<'] = Markup;
    kinds['&'] = Refused;
    kinds['>'] = Refused;
    kinds['\n'] = LineFeed;
    return kinds;
}();

bool NameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool NameByte(char c)
{
    return NameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the UTF-8 character at at (all of its bytes present), or 0
// when it is not one XML allows: overlong, a surrogate, U+FFFE, U+FFFF, past U+10FFFF.
int Utf8Character(const unsigned char *at)
{
    const unsigned char lead = at[0];
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return Continuation(at[1]) ? 2 : 0;
    if (lead < 0xF0) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        if (at[1] < low || at[1] > high || !Continuation(at[2]))
            return 0;
        if (lead == 0xEF && at[1] == 0xBF && at[2] >= 0xBE)
            return 0;
        return 3;
    }
    if (lead < 0xF5) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        if (at[1] < low || at[1] > high || !Continuation(at[2]) || !Continuation(at[3]))
            return 0;
        return 4;
    }
    return 0;
}

int Utf8Length(unsigned char lead)
{
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Whether what is left of data could still begin with expected.
bool Begins(const char *at, const char *end, QByteArrayView expected)
{
    const qsizetype size = std::min(qsizetype(end - at), expected.size());
    for (qsizetype i = 0; i < size; ++i) {
        if (at[i] != expected[i])
            return false;
    }
    return true;
}

} // namespace

const char *PlainRows::text(const char *at, const char *end)
{
    for (;;) {
        while (at < end && Kinds[static_cast<unsigned char>(*at)] == Plain)
            ++at;
        if (at == end)
            return end;
        switch (Kinds[static_cast<unsigned char>(*at)]) {
        case Markup:
            return at;
        case LineFeed:
            ++m_lines;
            ++at;
            break;
        case Multibyte: {
            if (end - at < Utf8Length(static_cast<unsigned char>(*at)))
                return end;
            const int length = Utf8Character(reinterpret_cast<const unsigned char *>(at));
            if (length == 0)
                return nullptr;
            at += length;
            break;
        }
        default:
            return nullptr;
        }
    }
}

const char *PlainRows::name(const char *at, const char *end)
{
    const char *const start = at;
    if (at < end && !NameStart(*at))
        return nullptr;
    while (at < end && NameByte(*at)) {
        if (at - start >= MaxName)
            return nullptr;
        ++at;
    }
    // Names beginning with "xml" are reserved: libxml2 judges them.
    if (at - start >= 3 && (start[0] | 0x20) == 'x' && (start[1] | 0x20) == 'm' && (start[2] | 0x20) == 'l')
        return nullptr;
    return at;
}

PlainRows::Next PlainRows::next(const char *data, qsizetype size)
{
    m_count = 0;
    m_lines = 0;
    const char *at = data;
    const char *const end = data + size;
    const Step blank = blanks(at, end);
    m_used = at - data;
    const int blankLines = m_lines;
    const char *const row = at;
    if (blank == Step::More || at == end)
        return Next::More;
    bool ended = false;
    Step step = rowStart(at, end, ended);
    while (step == Step::Read && !ended)
        step = content(at, end, ended);
    if (step == Step::Read) {
        m_used = at - data;
        return Next::Row;
    }
    m_count = 0;
    m_lines = blankLines;
    // The bytes ended inside the row: it is waited for, unless it is too long.
    return step == Step::Other || end - row >= MaxRow ? Next::Other : Next::More;
}

PlainRows::Step PlainRows::blanks(const char *&at, const char *end)
{
    while (at < end) {
        if (*at == ' ' || *at == '\t') {
            ++at;
            continue;
        }
        const bool crlf = *at == '\r' && at + 1 < end && at[1] == '\n';
        if (*at == '\n' || crlf) {
            ++m_lines;
            at += crlf ? 2 : 1;
            continue;
        }
        // A CR last: the line feed after it may be still to come.
        return *at == '\r' && at + 1 == end ? Step::More : Step::Read;
    }
    return Step::Read;
}

// "<item>", or "<item/>" (then the row has ended too).
PlainRows::Step PlainRows::rowStart(const char *&at, const char *end, bool &ended)
{
    if (!Begins(at, end, RowStart))
        return Step::Other;
    if (end - at <= RowStart.size())
        return Step::More;
    at += RowStart.size();
    if (*at == '>') {
        ++at;
        return Step::Read;
    }
    if (*at != '/')
        return Step::Other; // attributes, blanks, or another name
    if (at + 1 == end)
        return Step::More;
    if (at[1] != '>')
        return Step::Other;
    at += 2;
    ended = true;
    return Step::Read;
}

// Text in the row, then a field or the row's end.
PlainRows::Step PlainRows::content(const char *&at, const char *end, bool &ended)
{
    const char *const stop = text(at, end);
    if (!stop)
        return Step::Other;
    if (stop == end)
        return Step::More;
    if (stop > at)
        add({}, QByteArrayView(at, stop), false);
    at = stop; // at a '<'
    if (at + 1 == end)
        return Step::More;
    if (at[1] != '/')
        return field(at, end);
    if (!Begins(at, end, RowEnd))
        return Step::Other;
    if (end - at < RowEnd.size())
        return Step::More;
    at += RowEnd.size();
    ended = true;
    return Step::Read;
}

// A field: "<NAME/>", or "<NAME>", its text and "</NAME>".
PlainRows::Step PlainRows::field(const char *&at, const char *end)
{
    const char *const nameEnd = name(at + 1, end);
    if (!nameEnd || nameEnd == at + 1)
        return Step::Other;
    if (nameEnd == end)
        return Step::More;
    const QByteArrayView field(at + 1, nameEnd);
    if (*nameEnd == '/') {
        if (nameEnd + 1 == end)
            return Step::More;
        if (nameEnd[1] != '>')
            return Step::Other;
        add(field, {}, true);
        at = nameEnd + 2;
        return Step::Read;
    }
    if (*nameEnd != '>')
        return Step::Other;
    const char *const value = nameEnd + 1;
    const char *const stop = text(value, end);
    if (!stop)
        return Step::Other;
    if (stop == end)
        return Step::More;
    const Step close = endTag(stop, end, field);
    if (close == Step::Read) {
        add(field, QByteArrayView(value, stop), true);
        at = stop + field.size() + 3;
    }
    return close;
}

// "</", the field's name, '>' at at.
PlainRows::Step PlainRows::endTag(const char *at, const char *end, QByteArrayView field)
{
    const qsizetype close = 2 + field.size() + 1;
    const qsizetype have = std::min(qsizetype(end - at), close);
    if (have >= 2 && at[1] != '/')
        return Step::Other; // an element inside the field
    if (have > 2 && !Begins(at + 2, at + have, field))
        return Step::Other;
    if (have < close)
        return Step::More;
    return at[close - 1] == '>' ? Step::Read : Step::Other;
}

} // namespace sap::soap
