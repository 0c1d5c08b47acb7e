// SPDX-License-Identifier: MIT
#include "sapsim/Soap.h"

#include <functional>

namespace sapsim {

namespace {

constexpr char Declaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

QString soapNamespace()
{
    return QString::fromUtf16(SoapEnvelopeNamespace);
}

QString rfcNamespace()
{
    return QString::fromUtf16(RfcNamespace);
}

void startEnvelope(QXmlStreamWriter &xml)
{
    xml.writeNamespace(soapNamespace(), QStringLiteral("soap-env"));
    xml.writeStartElement(soapNamespace(), QStringLiteral("Envelope"));
    xml.writeStartElement(soapNamespace(), QStringLiteral("Body"));
}

QByteArray fault(
    const QString &code, const QString &text, const std::function<void(QXmlStreamWriter &)> &detail)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    startEnvelope(xml);
    xml.writeStartElement(soapNamespace(), QStringLiteral("Fault"));
    xml.writeTextElement(QStringLiteral("faultcode"), code);
    xml.writeTextElement(QStringLiteral("faultstring"), text);
    xml.writeStartElement(QStringLiteral("detail"));
    detail(xml);
    xml.writeEndDocument();
    return Declaration + body;
}

} // namespace

ResponseWriter::ResponseWriter(std::unique_ptr<ModuleCall> call)
    : m_call(std::move(call))
    , m_xml(&m_text)
{
    for (const Parameter &p : m_call->module().params) {
        if (p.decl.kind == ParamKind::Export || p.decl.kind == ParamKind::Changing
            || p.decl.kind == ParamKind::Tables)
            m_outputs.append(&p);
    }
    startEnvelope(m_xml);
    // The prefix is declared on the response element itself, as SAP writes it.
    m_xml.writeStartElement(
        QStringLiteral("rfc:") + wireName(m_call->module().decl.name) + QStringLiteral(".Response"));
    m_xml.writeNamespace(rfcNamespace(), QStringLiteral("rfc"));
}

ResponseWriter::~ResponseWriter() = default;

const QStringList &ResponseWriter::wireNames(const Structure &type)
{
    auto found = m_wireNames.find(&type);
    if (found == m_wireNames.end()) {
        QStringList names;
        for (const Field &field : type.fields)
            names << wireName(field.name);
        found = m_wireNames.insert(&type, names);
    }
    return *found;
}

void ResponseWriter::writeRecord(const Structure &type, const Row &row)
{
    const QStringList &names = wireNames(type);
    for (qsizetype i = 0; i < type.fields.size(); ++i)
        m_xml.writeTextElement(names.at(i), toWire(type.fields.at(i).type, row.at(i)));
}

void ResponseWriter::writeParameter(const Parameter &p)
{
    const QString name = wireName(p.decl.name);
    if (p.type.structure) {
        m_xml.writeStartElement(name);
        writeRecord(*p.type.structure, m_call->structure(p.decl.name).values());
        m_xml.writeEndElement();
    } else {
        m_xml.writeTextElement(name, toWire(p.type.scalar, m_call->scalar(p.decl.name)));
    }
}

QByteArray ResponseWriter::take()
{
    QByteArray piece = m_text.toUtf8();
    m_text.resize(0); // keeps its capacity for the next piece
    if (!m_declared) {
        m_declared = true;
        piece.prepend(Declaration);
    }
    return piece;
}

QByteArray ResponseWriter::next(qsizetype budget)
{
    while (!m_done && m_text.size() < budget) {
        if (m_output == m_outputs.size()) {
            m_xml.writeEndDocument();
            m_done = true;
            break;
        }
        const Parameter &p = *m_outputs.at(m_output);
        if (!p.isTable()) {
            writeParameter(p);
            ++m_output;
            continue;
        }
        const TableValue &table = m_call->table(p.decl.name);
        const QString name = wireName(p.decl.name);
        if (m_row < 0) {
            if (table.size() == 0) {
                m_xml.writeEmptyElement(name);
                ++m_output;
                continue;
            }
            m_xml.writeStartElement(name);
            m_row = 0;
        }
        while (m_row < table.size() && m_text.size() < budget) {
            m_xml.writeStartElement(QStringLiteral("item"));
            writeRecord(*table.type(), table.row(m_row));
            m_xml.writeEndElement();
            ++m_row;
        }
        if (m_row == table.size()) {
            m_xml.writeEndElement();
            m_row = -1;
            ++m_output;
        }
    }
    return take();
}

QByteArray ResponseWriter::all()
{
    QByteArray body;
    while (!m_done)
        body += next();
    return body;
}

QByteArray abapFault(const QString &function, const AbapException &exception)
{
    return fault(QStringLiteral("soap-env:Client"), exception.name, [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("rfc:") + wireName(function) + QStringLiteral(".Exception"));
        xml.writeNamespace(rfcNamespace(), QStringLiteral("rfc"));
        xml.writeTextElement(QStringLiteral("Name"), exception.name);
        if (!exception.text.isEmpty())
            xml.writeTextElement(QStringLiteral("Text"), exception.text);
        if (!exception.messageId.isEmpty()) {
            xml.writeStartElement(QStringLiteral("Message"));
            xml.writeTextElement(QStringLiteral("ID"), exception.messageId);
            xml.writeTextElement(QStringLiteral("Number"), exception.messageNumber);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

QByteArray systemFault(const QString &message)
{
    return fault(QStringLiteral("soap-env:Server"), message, [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("rfc:Error"));
        xml.writeNamespace(rfcNamespace(), QStringLiteral("rfc"));
        xml.writeTextElement(QStringLiteral("message"), message);
        xml.writeEndElement();
    });
}

} // namespace sapsim
