// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <cstdint>

// libxml2 checks each attribute of an element against all before it, so one
// element with n attributes costs n² (200,000 of them: 44 s). The answer's
// bytes are looked through before libxml2 reads them, and an element with
// more attributes than any SOAP answer has is refused there, so that what
// an answer costs stays a fixed multiple of its size.
namespace sap::soap {

// More than any SOAP-RFC element carries (an envelope declares a few namespaces).
inline constexpr int MaxAttributesPerElement = 64;

class AttributeBound
{
public:
    // Looks through the next bytes of the document; false once an element
    // has had more than MaxAttributesPerElement attributes.
    bool scan(const char *data, qsizetype size);
    // Between markup: what was looked through so far ended outside any tag,
    // comment or section.
    bool inText() const { return m_state == State::Text; }

private:
    bool step(char c); // one byte of markup
    void passToMark(const char *&at, const char *end);
    bool passTag(const char *&at, const char *end);
    bool inTag(char c);
    void inSection(char c, char mark);

    enum class State : std::uint8_t { Text, Open, Bang, Tag, Quoted, Comment, CData, Skip };
    State m_state = State::Text;
    char m_quote = 0;
    char m_last[2] = { 0, 0 }; // the two bytes before, for "-->" and "]]>"
    int m_attributes = 0;
};

} // namespace sap::soap
