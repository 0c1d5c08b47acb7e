// SPDX-License-Identifier: MIT
#include "AttributeBound.h"

#include <cstring>

namespace sap::soap {

bool AttributeBound::scan(const char *data, qsizetype size)
{
    const char *at = data;
    const char *const end = data + size;
    while (at < end) {
        if (m_state != State::Text) {
            if (!step(*at++))
                return false;
            continue;
        }
        // Text: straight to the next markup.
        const void *next = std::memchr(at, '<', std::size_t(end - at));
        if (!next)
            return true;
        at = static_cast<const char *>(next) + 1;
        m_state = State::Open;
    }
    return true;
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
