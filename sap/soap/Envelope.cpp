// SPDX-License-Identifier: MIT
#include "Envelope.h"

#include <QByteArrayView>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>

#include "ValueCodec.h"

namespace sap::soap {

FunctionData MakeFunctionData(const FunctionInfo &info)
{
    FunctionData data;
    data.reserve(std::size_t(info.parameters.size()));
    for (const auto &parameter : info.parameters) {
        ParameterData values;
        if (parameter.shape != Shape::Scalar) {
            values.rows.clear(int(parameter.structure->fields.size()));
            if (parameter.shape == Shape::Structure)
                values.rows.appendRow();
        }
        data.push_back(std::move(values));
    }
    return data;
}

namespace {

// Counts the bytes of a request without writing them: the first pass over
// the values, which gives the request's length before any byte is sent.
class ByteCount
{
public:
    void put(const char *, qsizetype count) { m_size += count; }
    void put(char) { ++m_size; }
    qsizetype size() const { return m_size; }

private:
    qsizetype m_size = 0;
};

// Bytes written through a pointer into a buffer grown by doubling and never
// filled in between: one piece of a request (QByteArray::append checks and
// grows per call). Emptied, it keeps its room for the next piece.
class ByteBuffer
{
public:
    void put(const char *bytes, qsizetype count)
    {
        std::memcpy(room(count), bytes, std::size_t(count));
        m_size += count;
    }
    void put(char byte)
    {
        *room(1) = byte;
        ++m_size;
    }
    const char *data() const { return m_data; }
    qsizetype size() const { return m_size; }
    void clear() { m_size = 0; }

private:
    char *room(qsizetype count)
    {
        if (m_size + count > m_bytes.size()) {
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + count + 4096));
            m_data = m_bytes.data();
        }
        return m_data + m_size;
    }

    QByteArray m_bytes;
    char *m_data = nullptr;
    qsizetype m_size = 0;
};

// XML written straight as UTF-8 bytes into a sink (counted or kept): no text
// object per value and no encoder between the writer and what libcurl sends.
// Text is escaped as QXmlStreamWriter does, and a carriage return is written
// as a reference, which a reader cannot turn into a line feed.
template <typename Sink> class XmlOut
{
public:
    void raw(QByteArrayView bytes) { m_sink.put(bytes.data(), bytes.size()); }
    void text(QAnyStringView text)
    {
        text.visit([this](auto view) { escape(view); });
    }
    void element(const QByteArray &open, const QByteArray &close, QAnyStringView value)
    {
        raw(open);
        text(value);
        raw(close);
    }
    Sink &sink() { return m_sink; }

private:
    void put(const char *bytes, qsizetype count) { m_sink.put(bytes, count); }
    void put(char byte) { m_sink.put(byte); }

    // The references of the characters that need one; null for the rest.
    static const char *reference(char32_t c)
    {
        switch (c) {
        case u'<':
            return "&lt;";
        case u'>':
            return "&gt;";
        case u'&':
            return "&amp;";
        case u'"':
            return "&quot;";
        case u'\r':
            return "&#13;";
        default:
            return nullptr;
        }
    }
    // Characters XML cannot carry (other control characters, U+FFFE, U+FFFF)
    // are left out, as QXmlStreamWriter leaves them out.
    static bool writable(char32_t c)
    {
        return c >= 0x20 ? c != 0xfffe && c != 0xffff : c == u'\t' || c == u'\n';
    }
    static bool plain(char32_t c)
    {
        return c >= 0x20 && c < 0x80 && c != u'<' && c != u'>' && c != u'&' && c != u'"';
    }

    // The bytes each Latin-1 character becomes (1 where it goes as it is).
    struct Latin1Widths
    {
        std::array<std::uint8_t, 256> width {};
        Latin1Widths()
        {
            for (char32_t c = 0; c < 256; ++c) {
                const char *ref = reference(c);
                width[c] = ref ? std::uint8_t(std::strlen(ref)) : !writable(c) ? 0 : c < 0x80 ? 1 : 2;
            }
        }
    };
    static const std::uint8_t *latin1Widths()
    {
        static const Latin1Widths widths;
        return widths.width.data();
    }

    void escape(QLatin1StringView view)
    {
        const auto *at = reinterpret_cast<const unsigned char *>(view.data());
        const auto *const end = at + view.size();
        if constexpr (std::is_same_v<Sink, ByteCount>) {
            // Counted only: the sum of the widths, with no test per character.
            const std::uint8_t *const width = latin1Widths();
            qsizetype count = 0;
            for (; at < end; ++at)
                count += width[*at];
            m_sink.put(nullptr, count);
        } else {
            while (at < end) {
                const auto *run = at;
                while (at < end && plain(char32_t(*at)))
                    ++at;
                put(reinterpret_cast<const char *>(run), at - run);
                if (at < end)
                    character(*at++);
            }
        }
    }
    void escape(QUtf8StringView view) { escape(QString::fromUtf8(view.data(), view.size())); }
    void escape(QStringView view)
    {
        const char16_t *at = view.utf16();
        const char16_t *const end = at + view.size();
        while (at < end) {
            char32_t c = *at++;
            if (QChar::isHighSurrogate(c) && at < end && QChar::isLowSurrogate(*at))
                c = QChar::surrogateToUcs4(char16_t(c), *at++);
            else if (QChar::isSurrogate(c))
                c = 0xfffd; // a half pair, as QString::toUtf8 writes it
            if (plain(c))
                put(char(c));
            else
                character(c);
        }
    }
    void character(char32_t c)
    {
        if (const char *ref = reference(c)) {
            put(ref, qsizetype(std::strlen(ref)));
            return;
        }
        if (!writable(c))
            return;
        char utf8[4];
        int n = 0;
        if (c < 0x80) {
            utf8[n++] = char(c);
        } else if (c < 0x800) {
            utf8[n++] = char(0xc0 | (c >> 6));
            utf8[n++] = char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            utf8[n++] = char(0xe0 | (c >> 12));
            utf8[n++] = char(0x80 | ((c >> 6) & 0x3f));
            utf8[n++] = char(0x80 | (c & 0x3f));
        } else {
            utf8[n++] = char(0xf0 | (c >> 18));
            utf8[n++] = char(0x80 | ((c >> 12) & 0x3f));
            utf8[n++] = char(0x80 | ((c >> 6) & 0x3f));
            utf8[n++] = char(0x80 | (c & 0x3f));
        }
        put(utf8, n);
    }

    Sink m_sink;
};

// "<NAME>" and "</NAME>" of an element, made once for all its rows.
struct Tags
{
    explicit Tags(const QString &name)
        : open('<' + name.toUtf8() + '>')
        , close("</" + name.toUtf8() + '>')
        , empty('<' + name.toUtf8() + "/>")
    { }
    QByteArray open;
    QByteArray close;
    QByteArray empty;
};

// A cell as it goes on the wire: CHAR without its trailing blanks, the
// types written as the workbench shows them unchanged, the others converted.
template <typename Sink> void WriteValue(XmlOut<Sink> &xml, QChar exid, QAnyStringView cell)
{
    if (exid == u'C') {
        cell.visit([&xml](auto view) {
            qsizetype size = view.size();
            while (size > 0 && view[size - 1] == u' ')
                --size;
            xml.text(view.first(size));
        });
    } else if (IsVerbatim(exid)) {
        xml.text(cell);
    } else {
        xml.text(ToWire(exid, cell.toString()));
    }
}

// A row's cells, each that is set as an element of its field (an elementary
// line: its one value alone); false, nothing written, when none is set.
template <typename Sink>
bool WriteLine(XmlOut<Sink> &xml, const StructureInfo &line, const std::vector<Tags> &tags,
    const platform::CellStore &rows, int row, const QByteArray &open, const QByteArray &close)
{
    QVarLengthArray<QAnyStringView, 64> cells(rows.fieldCount());
    rows.rowText(row, cells.data());
    if (std::all_of(cells.cbegin(), cells.cend(), [](QAnyStringView cell) { return cell.isEmpty(); }))
        return false;
    xml.raw(open);
    if (line.elementary) {
        WriteValue(xml, line.fields[0].exid, cells[0]);
    } else {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (cells[c].isEmpty())
                continue;
            xml.raw(tags[std::size_t(c)].open);
            WriteValue(xml, line.fields[c].exid, cells[c]);
            xml.raw(tags[std::size_t(c)].close);
        }
    }
    xml.raw(close);
    return true;
}

std::vector<Tags> FieldTags(const StructureInfo &line)
{
    std::vector<Tags> tags;
    tags.reserve(std::size_t(line.fields.size()));
    for (const FieldInfo &field : line.fields)
        tags.emplace_back(field.wireName.isEmpty() ? WireName(field.name) : field.wireName);
    return tags;
}

// One parameter the request sends, with the tags its values go in.
struct SentParameter
{
    const ParameterInfo *parameter;
    const ParameterData *values;
    Tags tags;
    std::vector<Tags> fields; // of a structure or a table's line
};

// Where the writing stands: the head (part 0), a parameter (1 to n), the
// tail (n + 1); within a table, the row next (-1: its opening tag).
struct Cursor
{
    std::size_t part = 0;
    int row = -1;
};

// Pieces of a request big enough to send in few system calls and small
// enough to stay in the processor's cache while they are.
constexpr qsizetype PieceBytes = qsizetype(256) << 10;
// How many pieces a request written ahead may have ready at most, and from
// which size on it is: a thread then writes while the pieces before go.
constexpr int Slots = 4;
constexpr qsizetype AheadBytes = qsizetype(1) << 20;

} // namespace

struct Request::Writer
{
    Writer(const FunctionInfo &info, const FunctionData &data)
        : function(QStringLiteral("rfc:") + info.wireName)
    {
        for (qsizetype i = 0; i < info.parameters.size(); ++i) {
            const ParameterInfo &parameter = info.parameters[i];
            if (!parameter.sent())
                continue;
            parameters.push_back({ &parameter, &data[std::size_t(i)], Tags(parameter.wireName),
                parameter.structure ? FieldTags(*parameter.structure) : std::vector<Tags>() });
        }
        // Every value is converted once here: one its type cannot take fails before a byte goes.
        XmlOut<ByteCount> count;
        Cursor at;
        while (next(count, at)) { }
        size = count.sink().size();
    }

    // Writes the next piece of the request: the head, a scalar or a
    // structure, a table's opening tag, one of its rows or its closing tag,
    // the tail. False once everything is written.
    template <typename Sink> bool next(XmlOut<Sink> &xml, Cursor &at) const
    {
        if (at.part == 0) {
            xml.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
            xml.raw("<soap-env:Envelope xmlns:soap-env=\"");
            xml.text(QStringView(SoapEnvelopeNamespace));
            xml.raw("\"><soap-env:Body>");
            xml.raw(function.open.first(function.open.size() - 1));
            xml.raw(" xmlns:rfc=\"");
            xml.text(QStringView(RfcNamespace));
            xml.raw("\">");
            ++at.part;
            return true;
        }
        if (at.part == parameters.size() + 1) {
            xml.raw(function.close);
            xml.raw("</soap-env:Body></soap-env:Envelope>\n");
            ++at.part;
            return true;
        }
        if (at.part > parameters.size() + 1)
            return false;
        const SentParameter &sent = parameters[at.part - 1];
        const ParameterInfo &parameter = *sent.parameter;
        const ParameterData &values = *sent.values;
        if (parameter.shape == Shape::Table) {
            nextOfTable(xml, sent, at);
            return true;
        }
        if (parameter.shape == Shape::Structure) {
            WriteLine(
                xml, *parameter.structure, sent.fields, values.rows, 0, sent.tags.open, sent.tags.close);
        } else if (values.scalar && !values.scalar->isEmpty()) {
            xml.element(sent.tags.open, sent.tags.close, ToWire(parameter.type.exid, *values.scalar));
        }
        ++at.part;
        return true;
    }

    template <typename Sink> static void nextOfTable(XmlOut<Sink> &xml, const SentParameter &sent, Cursor &at)
    {
        const platform::CellStore &rows = sent.values->sentRows();
        if (at.row < 0) {
            // Sent even when empty: a table the request leaves out comes back empty.
            if (rows.rowCount() == 0) {
                xml.raw(sent.tags.empty);
                ++at.part;
                return;
            }
            xml.raw(sent.tags.open);
            at.row = 0;
            return;
        }
        if (at.row == rows.rowCount()) {
            xml.raw(sent.tags.close);
            ++at.part;
            at.row = -1;
            return;
        }
        static const QByteArray Open = QByteArrayLiteral("<item>");
        static const QByteArray Close = QByteArrayLiteral("</item>");
        if (!WriteLine(xml, *sent.parameter->structure, sent.fields, rows, at.row, Open, Close))
            xml.raw("<item/>");
        ++at.row;
    }

    ~Writer() { stopAhead(); }

    // Writes the next piece into slot; false once the request has nothing more
    // (the slot may hold its last bytes then).
    bool writePiece(XmlOut<ByteBuffer> &slot)
    {
        slot.sink().clear();
        bool more = true;
        while (slot.sink().size() < PieceBytes && (more = next(slot, at))) { }
        return more;
    }

    // The writer's thread: pieces written into the free slots, in turn.
    void writeAhead()
    {
        for (;;) {
            XmlOut<ByteBuffer> *slot = nullptr;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return stopping || written - read < Slots; });
                if (stopping)
                    return;
                slot = &pieces[std::size_t(written % Slots)];
            }
            bool more = false;
            std::exception_ptr failed;
            try {
                more = writePiece(*slot);
            } catch (...) {
                failed = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            if (!failed && slot->sink().size() > 0)
                ++written;
            failure = failed;
            finished = failed || !more;
            changed.notify_all();
            if (finished)
                return;
        }
    }

    // Makes the next piece the one read from; false once all has been read.
    bool nextPiece()
    {
        taken = 0;
        if (size < AheadBytes) {
            // Small: written as it is read, in the one slot.
            current = nullptr;
            if (finished)
                return false;
            finished = !writePiece(pieces[0]);
            if (pieces[0].sink().size() > 0)
                current = &pieces[0];
            return current;
        }
        std::unique_lock lock(mutex);
        if (current) {
            current = nullptr;
            ++read;
            changed.notify_all();
        }
        if (!ahead.joinable() && !finished)
            ahead = std::thread([this] { writeAhead(); });
        changed.wait(lock, [this] { return written > read || finished; });
        if (written == read) {
            if (failure)
                std::rethrow_exception(failure);
            return false;
        }
        current = &pieces[std::size_t(read % Slots)];
        return true;
    }

    void stopAhead()
    {
        if (!ahead.joinable())
            return;
        {
            const std::lock_guard lock(mutex);
            stopping = true;
            changed.notify_all();
        }
        ahead.join();
        stopping = false;
    }

    void rewind()
    {
        stopAhead();
        at = Cursor();
        written = read = 0;
        finished = false;
        failure = nullptr;
        current = nullptr;
        taken = 0;
    }

    const Tags function;
    std::vector<SentParameter> parameters;
    qsizetype size = 0;
    // The writing: where it stands, and the pieces written.
    Cursor at;
    std::array<XmlOut<ByteBuffer>, Slots> pieces;
    XmlOut<ByteBuffer> *current = nullptr; // the piece being read
    qsizetype taken = 0; // bytes of it already read
    // A request from AheadBytes on is written on a thread of its own while
    // the bytes before go: its pieces are then taken in turn, written and read
    // counting the pieces so far.
    std::thread ahead;
    std::mutex mutex;
    std::condition_variable changed;
    qint64 written = 0;
    qint64 read = 0;
    bool finished = false;
    bool stopping = false;
    std::exception_ptr failure;
};

Request::Request(const FunctionInfo &info, const FunctionData &data)
    : m_writer(std::make_unique<Writer>(info, data))
{ }

Request::~Request() = default;

qsizetype Request::size() const
{
    return m_writer->size;
}

qsizetype Request::read(char *into, qsizetype room)
{
    Writer &writer = *m_writer;
    qsizetype done = 0;
    while (done < room) {
        if ((!writer.current || writer.taken == writer.current->sink().size()) && !writer.nextPiece())
            break;
        const ByteBuffer &piece = writer.current->sink();
        const qsizetype count = std::min(room - done, piece.size() - writer.taken);
        std::memcpy(into + done, piece.data() + writer.taken, std::size_t(count));
        writer.taken += count;
        done += count;
    }
    return done;
}

void Request::rewind()
{
    m_writer->rewind();
}

QByteArray BuildRequest(const FunctionInfo &info, const FunctionData &data)
{
    Request request(info, data);
    QByteArray bytes(request.size(), Qt::Uninitialized);
    bytes.truncate(request.read(bytes.data(), bytes.size()));
    return bytes;
}

} // namespace sap::soap
