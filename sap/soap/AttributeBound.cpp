// SPDX-License-Identifier: MIT
#include "AttributeBound.h"

#include <cstring>

namespace sap::soap {

namespace {

// The bytes that change a tag's state: quotes, '=' and its end.
constexpr bool TagMark(char c)
{
    return c == '"' || c == '\'' || c == '=' || c == '>';
}

// The spans passed over are mostly a few bytes long: a loop beats a call of memchr.
const char *Find(const char *at, const char *end, char c)
{
    while (at < end && *at != c)
        ++at;
    return at;
}

} // namespace

// Text, the inside of a tag and a quoted value are passed over to the next
// byte that matters (most of an answer is short text and short tags); only
// the rest goes byte by byte.
bool AttributeBound::scan(const char *data, qsizetype size)
{
    const char *at = data;
    const char *const end = data + size;
    while (at < end) {
        switch (m_state) {
        case State::Tag:
            if (!passTag(at, end))
                return false;
            break;
        case State::Text:
        case State::Quoted:
        case State::Skip:
            passToMark(at, end);
            break;
        default:
            if (!step(*at++))
                return false;
        }
    }
    return true;
}

// Text to its next '<', a quoted value to its quote, what is skipped to its '>'.
void AttributeBound::passToMark(const char *&at, const char *end)
{
    const char mark = m_state == State::Text ? '<' : m_state == State::Quoted ? m_quote : '>';
    at = Find(at, end, mark);
    if (at == end)
        return;
    ++at;
    m_state = m_state == State::Text ? State::Open : m_state == State::Quoted ? State::Tag : State::Text;
}

bool AttributeBound::passTag(const char *&at, const char *end)
{
    while (at < end && !TagMark(*at))
        ++at;
    return at == end || inTag(*at++);
}

bool AttributeBound::step(char c)
{
    switch (m_state) {
    case State::Open:
        m_attributes = 0;
        m_state = c == '!'         ? State::Bang
            : c == '?' || c == '/' ? State::Skip
            : c == '>'             ? State::Text
                                   : State::Tag;
        break;
    case State::Bang:
        // "<!--" a comment, "<![CDATA[" a section; anything else (a
        // declaration, refused by the reader) ends at its '>'.
        m_state = c == '-' ? State::Comment : c == '[' ? State::CData : State::Skip;
        m_last[0] = m_last[1] = 0;
        break;
    case State::Tag:
        return inTag(c);
    case State::Quoted:
        if (c == m_quote)
            m_state = State::Tag;
        break;
    case State::Comment:
    case State::CData:
        inSection(c, m_state == State::Comment ? '-' : ']');
        break;
    case State::Skip:
        if (c == '>')
            m_state = State::Text;
        break;
    case State::Text:
        break;
    }
    return true;
}

bool AttributeBound::inTag(char c)
{
    if (c == '"' || c == '\'') {
        m_quote = c;
        m_state = State::Quoted;
    } else if (c == '=') {
        return ++m_attributes <= MaxAttributesPerElement;
    } else if (c == '>') {
        m_state = State::Text;
    }
    return true;
}

void AttributeBound::inSection(char c, char mark)
{
    // A comment ends at "-->", a CDATA section at "]]>".
    if (c == '>' && m_last[0] == mark && m_last[1] == mark)
        m_state = State::Text;
    m_last[0] = m_last[1];
    m_last[1] = c;
}

} // namespace sap::soap
