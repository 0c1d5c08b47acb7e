// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// Most of a big answer is the rows of its tables, each an item of plain
// field elements: <item><F01>text</F01><F02/></item>. Read by libxml2, each
// such element costs many times what it takes to find its few bytes. The
// answer reader lets this scanner take a table's rows in their place, but
// only the rows it can read exactly as libxml2 would: one level of field
// elements, no attributes, no whitespace inside a tag, ASCII names, text
// of valid UTF-8 without references, CR or "]]>" (any '>' at all). Anything
// else ends the scan where it starts, and libxml2 reads on from there, so
// whatever libxml2 accepts or refuses still is, with the same outcome.
namespace sap::soap {

class PlainRows
{
public:
    // One part of a row: a field element and its text, or (name empty) text
    // directly in the row (blanks between fields, an elementary line's value).
    struct Piece
    {
        QByteArrayView name;
        QByteArrayView text;
        bool element = false;
    };
    enum class Next : std::uint8_t {
        Row, // a plain row (pieces()), after blanks
        More, // the bytes end before what follows is known
        Other, // what follows the blanks is not a plain row
    };
    // Rows longer than this are left to libxml2, so that a row being waited
    // for never holds more than this.
    static constexpr qsizetype MaxRow = qsizetype { 64 } * 1024;
    static constexpr qsizetype MaxName = 64;

    // Looks at what follows in data: blanks between rows (space, tab, line
    // feed, CR LF), then a row. used() is what was read: the blanks and the
    // row for Row, the blanks alone otherwise.
    Next next(const char *data, qsizetype size);
    qsizetype used() const { return m_used; }
    // Line feeds in what was read (libxml2 counts lines by them).
    int lines() const { return m_lines; }
    std::span<const Piece> pieces() const { return { m_pieces.data(), m_count }; }

private:
    // How far a step of the scan came: what it read is done, or the bytes
    // end too soon, or what it found is not for the scanner.
    enum class Step : std::uint8_t { Read, More, Other };
    Step blanks(const char *&at, const char *end);
    Step rowStart(const char *&at, const char *end, bool &ended);
    Step content(const char *&at, const char *end, bool &ended);
    Step field(const char *&at, const char *end);
    static Step endTag(const char *at, const char *end, QByteArrayView field);

    // Where the text from at ends (at its '<'), or nullptr when it holds
    // something only libxml2 may read; end when the bytes end first.
    const char *text(const char *at, const char *end);
    const char *name(const char *at, const char *end);
    // Member by member into its place (a whole Piece built first costs a
    // stall where its halves, stored apart, are read back as one).
    void add(QByteArrayView name, QByteArrayView text, bool element)
    {
        if (m_count == m_capacity) {
            m_capacity = std::max<std::size_t>(16, 2 * m_capacity);
            m_pieces.resize(m_capacity);
        }
        Piece &piece = m_pieces[m_count++];
        piece.name = name;
        piece.text = text;
        piece.element = element;
    }

    std::vector<Piece> m_pieces; // the first m_count are the row's
    std::size_t m_count = 0;
    std::size_t m_capacity = 0;
    qsizetype m_used = 0;
    int m_lines = 0;
};

} // namespace sap::soap
