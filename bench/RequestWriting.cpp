// SPDX-License-Identifier: MIT
#include "RequestWriting.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sap/soap/Envelope.h"

namespace {

using namespace sap::soap;

std::shared_ptr<const FunctionInfo> bigTableInterface()
{
    auto line = std::make_shared<StructureInfo>();
    line->name = QStringLiteral("ZKOV_BIG");
    for (int i = 1; i <= 10; ++i)
        line->fields.append({ QStringLiteral("F%1").arg(i, 2, 10, QChar(u'0')), QString(), u'C', 20, 0 });
    line->index();
    auto function = std::make_shared<FunctionInfo>();
    function->name = QStringLiteral("Z_KOV_BIG_TABLE");
    ParameterInfo rows;
    rows.kind = ParameterClass::Import;
    rows.name = QStringLiteral("IV_ROWS");
    rows.type = { QString(), QString(), u'I', 4, 0 };
    ParameterInfo table;
    table.kind = ParameterClass::Table;
    table.shape = Shape::Table;
    table.name = QStringLiteral("ET_ROWS");
    table.typeName = line->name;
    table.structure = line;
    function->parameters = { rows, table };
    function->index();
    return function;
}

// Row r, column c holds "rrrrrrr-cc", as the simulator's answer does.
FunctionData bigTableData(const FunctionInfo &info, int rows)
{
    FunctionData data = MakeFunctionData(info);
    data[0].scalar = QString::number(rows);
    platform::CellStore &cells = data[1].rows;
    char text[10 * 10];
    std::uint32_t ends[10];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 10; ++c) {
            const QByteArray cell = QByteArray::number(r + 1).rightJustified(7, '0') + '-'
                + QByteArray::number(c + 1).rightJustified(2, '0');
            std::memcpy(text + std::ptrdiff_t { c } * 10, cell.constData(), 10);
            ends[c] = std::uint32_t((c + 1) * 10);
        }
        cells.appendRow(QLatin1StringView(text, 100), ends);
    }
    return data;
}

struct Buffer
{
    char *data;
    std::size_t size = 0;
    void put(const char *text, std::size_t length)
    {
        std::memcpy(data + size, text, length);
        size += length;
    }
};

void putEscaped(Buffer &out, const unsigned char *text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        switch (c) {
        case '<':
            out.put("&lt;", 4);
            break;
        case '>':
            out.put("&gt;", 4);
            break;
        case '&':
            out.put("&amp;", 5);
            break;
        default:
            if (c < 0x80) {
                out.data[out.size++] = char(c);
            } else {
                out.data[out.size++] = char(0xc0 | (c >> 6));
                out.data[out.size++] = char(0x80 | (c & 0x3f));
            }
        }
    }
}

// The same XML as the envelope, from the same Latin-1 cells, into one buffer.
qsizetype plainWriter(const platform::CellStore &cells)
{
    // At most six bytes a character (escaped) and the tags around each cell.
    const std::size_t capacity = std::size_t(cells.rowCount()) * (10 * (6 * 10 + 11) + 13) + 1024;
    Buffer out { static_cast<char *>(std::malloc(capacity)) };
    const char head[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap-env:Envelope "
                        "xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap-env:Body>"
                        "<rfc:Z_KOV_BIG_TABLE xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\">"
                        "<IV_ROWS>100000</IV_ROWS><ET_ROWS>";
    out.put(head, sizeof head - 1);
    static const char *const open[10]
        = { "<F01>", "<F02>", "<F03>", "<F04>", "<F05>", "<F06>", "<F07>", "<F08>", "<F09>", "<F10>" };
    static const char *const close[10] = { "</F01>", "</F02>", "</F03>", "</F04>", "</F05>", "</F06>",
        "</F07>", "</F08>", "</F09>", "</F10>" };
    for (int r = 0; r < cells.rowCount(); ++r) {
        out.put("<item>", 6);
        for (int c = 0; c < 10; ++c) {
            const QAnyStringView cell = cells.text(r, c);
            out.put(open[c], 5);
            putEscaped(out, static_cast<const unsigned char *>(cell.data()), std::size_t(cell.size()));
            out.put(close[c], 6);
        }
        out.put("</item>", 7);
    }
    const char tail[] = "</ET_ROWS></rfc:Z_KOV_BIG_TABLE></soap-env:Body></soap-env:Envelope>\n";
    out.put(tail, sizeof tail - 1);
    const auto size = qsizetype(out.size);
    std::free(out.data);
    return size;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

RequestWriting measureRequestWriting(int rows, int runs)
{
    const auto info = bigTableInterface();
    const FunctionData data = bigTableData(*info, rows);
    RequestWriting figures;
    QList<double> envelope, plain;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        figures.envelopeBytes = BuildRequest(*info, data).size();
        envelope << double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        figures.plainBytes = plainWriter(data[1].rows);
        plain << double(timer.nsecsElapsed()) / 1e6;
    }
    figures.envelopeMs = median(envelope);
    figures.plainMs = median(plain);
    return figures;
}
