// SPDX-License-Identifier: MIT
#include "Envelope.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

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

bool AnyCell(const platform::CellStore &rows, int row)
{
    for (int c = 0; c < rows.fieldCount(); ++c) {
        if (!rows.text(row, c).isEmpty())
            return true;
    }
    return false;
}

// XML written straight into the request's bytes as UTF-8: no text object per
// value and no encoder between the writer and the body handed to libcurl.
// Text is escaped as QXmlStreamWriter does, and a carriage return is written
// as a reference, which a reader cannot turn into a line feed.
class XmlOut
{
public:
    void raw(QByteArrayView bytes) { put(bytes.data(), bytes.size()); }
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
    QByteArray take()
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    // The bytes go straight into the buffer, grown by doubling and never
    // filled in between: a request of tens of megabytes is written at the
    // speed of copying it. (QByteArray::append checks and grows per call.)
    char *room(qsizetype count)
    {
        if (m_size + count > m_bytes.size()) {
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + count + 4096));
            m_data = m_bytes.data();
        }
        return m_data + m_size;
    }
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
    static bool plain(char32_t c) { return c >= 0x20 && c < 0x80 && !reference(c); }

    void escape(QLatin1StringView view)
    {
        const char *at = view.data();
        const char *const end = at + view.size();
        while (at < end) {
            const char *run = at;
            while (at < end && plain(char32_t(static_cast<unsigned char>(*at))))
                ++at;
            put(run, at - run);
            if (at < end)
                character(static_cast<unsigned char>(*at++));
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

    QByteArray m_bytes;
    char *m_data = nullptr;
    qsizetype m_size = 0;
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
void WriteValue(XmlOut &xml, QChar exid, QAnyStringView cell)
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
// line: its one value alone).
void WriteLine(XmlOut &xml, const StructureInfo &line, const std::vector<Tags> &tags,
    const platform::CellStore &rows, int row)
{
    if (line.elementary) {
        const QAnyStringView value = rows.text(row, 0);
        if (!value.isEmpty())
            WriteValue(xml, line.fields[0].exid, value);
        return;
    }
    for (int c = 0; c < rows.fieldCount(); ++c) {
        const QAnyStringView value = rows.text(row, c);
        if (value.isEmpty())
            continue;
        xml.raw(tags[std::size_t(c)].open);
        WriteValue(xml, line.fields[c].exid, value);
        xml.raw(tags[std::size_t(c)].close);
    }
}

std::vector<Tags> FieldTags(const StructureInfo &line)
{
    std::vector<Tags> tags;
    tags.reserve(std::size_t(line.fields.size()));
    for (const FieldInfo &field : line.fields)
        tags.emplace_back(field.wireName.isEmpty() ? WireName(field.name) : field.wireName);
    return tags;
}

void WriteTable(XmlOut &xml, const ParameterInfo &parameter, const platform::CellStore &rows)
{
    // Sent even when empty: a table the request leaves out comes back empty.
    const Tags table(parameter.wireName);
    if (rows.rowCount() == 0) {
        xml.raw(table.empty);
        return;
    }
    const std::vector<Tags> tags = FieldTags(*parameter.structure);
    xml.raw(table.open);
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (!AnyCell(rows, r)) {
            xml.raw("<item/>");
            continue;
        }
        xml.raw("<item>");
        WriteLine(xml, *parameter.structure, tags, rows, r);
        xml.raw("</item>");
    }
    xml.raw(table.close);
}

} // namespace

QByteArray BuildRequest(const FunctionInfo &info, const FunctionData &data)
{
    XmlOut xml;
    const Tags function(QStringLiteral("rfc:") + info.wireName);
    xml.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    xml.raw("<soap-env:Envelope xmlns:soap-env=\"");
    xml.text(QStringView(SoapEnvelopeNamespace));
    xml.raw("\"><soap-env:Body>");
    xml.raw(function.open.first(function.open.size() - 1));
    xml.raw(" xmlns:rfc=\"");
    xml.text(QStringView(RfcNamespace));
    xml.raw("\">");
    for (qsizetype i = 0; i < info.parameters.size(); ++i) {
        const ParameterInfo &parameter = info.parameters[i];
        const ParameterData &values = data[std::size_t(i)];
        if (!parameter.sent())
            continue;
        if (parameter.shape == Shape::Table) {
            WriteTable(xml, parameter, values.rows);
        } else if (parameter.shape == Shape::Structure) {
            if (!AnyCell(values.rows, 0))
                continue;
            const Tags structure(parameter.wireName);
            xml.raw(structure.open);
            WriteLine(xml, *parameter.structure, FieldTags(*parameter.structure), values.rows, 0);
            xml.raw(structure.close);
        } else if (values.scalar && !values.scalar->isEmpty()) {
            const Tags scalar(parameter.wireName);
            xml.element(scalar.open, scalar.close, ToWire(parameter.type.exid, *values.scalar));
        }
    }
    xml.raw(function.close);
    xml.raw("</soap-env:Body></soap-env:Envelope>\n");
    return xml.take();
}

} // namespace sap::soap
