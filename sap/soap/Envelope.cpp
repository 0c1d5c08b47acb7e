// SPDX-License-Identifier: MIT
#include "Envelope.h"

#include <QXmlStreamWriter>

#include "ValueCodec.h"

namespace sap::soap {

// Prepares the holders for a function's values and writes filled ones out as a SOAP request.
// MakeFunctionData gives one entry per parameter, in the order of info.parameters, and
// BuildRequest pairs the two by index. The data must therefore come from the same FunctionInfo and
// keep its length and order.
FunctionData MakeFunctionData(const FunctionInfo &info)
{
    FunctionData data;
    data.reserve(std::size_t(info.parameters.size()));
    for (const auto &parameter : info.parameters) {
        ParameterData values;
        if (parameter.shape != Shape::Scalar) {
            values.rows = CellRows(int(parameter.structure->fields.size()));
            // The one row must exist from the start, as BuildRequest reads row 0 of a structure
            // without asking for the row count.
            if (parameter.shape == Shape::Structure)
                values.rows.appendRow();
        }
        data.push_back(std::move(values));
    }
    return data;
}

namespace {

bool AnyCell(const CellRows &rows, int row)
{
    for (int c = 0; c < rows.columns(); ++c) {
        if (!rows.cell(row, c).isEmpty())
            return true;
    }
    return false;
}

// Writes only the content of a row; the caller has opened the element around it. Column c of the
// rows is described by line.fields[c], so both must have the same order.
void WriteLine(QXmlStreamWriter &xml, const StructureInfo &line, const CellRows &rows, int row)
{
    if (line.elementary) {
        const QString value = rows.text(row, 0);
        // An empty value still leaves its empty item element in a table, so the number of rows is
        // kept.
        if (!value.isEmpty())
            xml.writeCharacters(ToWire(line.fields[0].exid, value));
        return;
    }
    for (int c = 0; c < rows.columns(); ++c) {
        if (rows.cell(row, c).isEmpty())
            continue;
        const QString value = rows.text(row, c);
        const FieldInfo &field = line.fields[c];
        xml.writeTextElement(field.wireName, ToWire(field.exid, value));
    }
}

} // namespace

QByteArray BuildRequest(const FunctionInfo &info, const FunctionData &data)
{
    const QString soap = QString::fromUtf16(SoapEnvelopeNamespace);
    const QString rfc = QString::fromUtf16(RfcNamespace);
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeNamespace(soap, QStringLiteral("soap-env"));
    xml.writeStartElement(soap, QStringLiteral("Envelope"));
    xml.writeStartElement(soap, QStringLiteral("Body"));
    // The start tag of Body is still open here, so the prefix is declared on Body and holds for
    // the function element inside.
    xml.writeNamespace(rfc, QStringLiteral("rfc"));
    xml.writeStartElement(rfc, info.wireName);
    for (qsizetype i = 0; i < info.parameters.size(); ++i) {
        const ParameterInfo &parameter = info.parameters[i];
        const ParameterData &values = data[std::size_t(i)];
        if (!parameter.sent())
            continue;
        if (parameter.shape == Shape::Table) {
            // Sent even when empty: a table the request leaves out comes back empty.
            xml.writeStartElement(parameter.wireName);
            for (int r = 0; r < values.rows.rowCount(); ++r) {
                xml.writeStartElement(QStringLiteral("item"));
                WriteLine(xml, *parameter.structure, values.rows, r);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        } else if (parameter.shape == Shape::Structure) {
            if (!AnyCell(values.rows, 0))
                continue;
            xml.writeStartElement(parameter.wireName);
            WriteLine(xml, *parameter.structure, values.rows, 0);
            xml.writeEndElement();
        } else if (values.scalar && !values.scalar->isEmpty()) {
            xml.writeTextElement(parameter.wireName, ToWire(parameter.type.exid, *values.scalar));
        }
    }
    // Also closes the function element, Body and Envelope, which are still open.
    xml.writeEndDocument();
    return body;
}

} // namespace sap::soap
