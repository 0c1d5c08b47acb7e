// SPDX-License-Identifier: MIT
#include "AnswerParser.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include "ValueCodec.h"
#include "sap/SapComponents.h"

// Streams the answer with QXmlStreamReader. Elements of the envelope are
// matched by namespace URI and local name, whatever their prefix; parameter
// and field elements by local name, in any order.
namespace sap::soap {

namespace {

class AnswerParser
{
public:
    AnswerParser(QIODevice &device, const FunctionInfo &info)
        : m_xml(&device)
        , m_info(info)
    { }

    std::optional<Fault> parse(FunctionData &data);

private:
    bool isSoap(QStringView name) const
    {
        return m_xml.namespaceUri() == QStringView(SoapEnvelopeNamespace) && m_xml.name() == name;
    }
    [[noreturn]] void fail(const char *what) const;
    void checkReader() const;

    std::optional<Fault> readBody(FunctionData &received);
    void readResponse(FunctionData &received);
    Fault readFault();
    void readFaultDetail(Fault &fault);
    void readException(Fault &fault);
    void readLine(const StructureInfo &line, CellRows &rows);
    // Appends the text of the current element to text; child elements are skipped.
    void appendText(QString &text);
    QString elementText();

    QXmlStreamReader m_xml;
    const FunctionInfo &m_info;
    RowBuilder m_row;
    QString m_scratch;
};

void AnswerParser::fail(const char *what) const
{
    throw SapError(std::string("malformed SOAP answer: ") + what);
}

void AnswerParser::checkReader() const
{
    if (m_xml.hasError())
        throw SapError("malformed SOAP answer: " + m_xml.errorString().toStdString());
}

std::optional<Fault> AnswerParser::parse(FunctionData &data)
{
    FunctionData received = MakeFunctionData(m_info);
    std::optional<Fault> fault;
    bool body = false;
    // SOAP forbids a document type declaration: an answer with one is refused
    // before any of its entities could be declared, let alone expanded.
    while (!m_xml.atEnd() && m_xml.readNext() != QXmlStreamReader::StartElement) {
        if (m_xml.tokenType() == QXmlStreamReader::DTD)
            fail("the answer carries a document type declaration");
    }
    if (m_xml.tokenType() != QXmlStreamReader::StartElement || !isSoap(u"Envelope")) {
        checkReader();
        fail("no SOAP envelope");
    }
    while (m_xml.readNextStartElement()) {
        if (!body && isSoap(u"Body")) {
            body = true;
            fault = readBody(received);
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // Read to the end, so that a cut or trailing garbage is noticed too.
    while (!m_xml.atEnd())
        m_xml.readNext();
    checkReader();
    if (!body)
        fail("no SOAP body");
    if (!fault) {
        for (qsizetype i = 0; i < m_info.parameters.size(); ++i) {
            if (m_info.parameters[i].received())
                data[std::size_t(i)] = std::move(received[std::size_t(i)]);
        }
    }
    return fault;
}

std::optional<Fault> AnswerParser::readBody(FunctionData &received)
{
    if (!m_xml.readNextStartElement()) {
        checkReader();
        fail("empty SOAP body");
    }
    std::optional<Fault> fault;
    if (isSoap(u"Fault")) {
        fault = readFault();
    } else if (m_xml.namespaceUri() == QStringView(RfcNamespace) && m_xml.name().endsWith(u".Response")
        && m_xml.name().chopped(9).compare(m_info.wireName, Qt::CaseInsensitive) == 0) {
        readResponse(received);
    } else {
        checkReader();
        fail("the body holds no response of the function");
    }
    while (m_xml.readNextStartElement())
        m_xml.skipCurrentElement();
    return fault;
}

void AnswerParser::readResponse(FunctionData &received)
{
    while (m_xml.readNextStartElement()) {
        const int index = m_info.findWire(m_xml.name());
        if (index < 0 || !m_info.parameters[index].received()) {
            m_xml.skipCurrentElement();
            continue;
        }
        const ParameterInfo &parameter = m_info.parameters[index];
        ParameterData &values = received[std::size_t(index)];
        switch (parameter.shape) {
        case Shape::Scalar: {
            const QString wire = elementText();
            if (!wire.isEmpty())
                values.scalar = IsVerbatim(parameter.type.exid) ? wire : FromWire(parameter.type.exid, wire);
            else
                values.scalar.reset();
            break;
        }
        case Shape::Structure:
            values.rows.clear();
            readLine(*parameter.structure, values.rows);
            break;
        case Shape::Table:
            values.rows.clear();
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == u"item")
                    readLine(*parameter.structure, values.rows);
                else
                    m_xml.skipCurrentElement();
            }
            break;
        }
    }
}

void AnswerParser::readLine(const StructureInfo &line, CellRows &rows)
{
    const int columns = int(line.fields.size());
    m_row.start(columns);
    if (line.elementary) {
        const QChar exid = line.fields[0].exid;
        m_row.beginCell(0);
        if (IsVerbatim(exid)) {
            appendText(m_row.text());
        } else {
            m_scratch.clear();
            appendText(m_scratch);
            m_row.text() += FromWire(exid, m_scratch);
        }
        m_row.endCell(0);
        m_row.finish(rows);
        return;
    }
    int expected = 0;
    while (m_xml.readNextStartElement()) {
        const int column = line.column(m_xml.name(), expected);
        if (column < 0) {
            m_xml.skipCurrentElement();
            continue;
        }
        expected = column + 1;
        const QChar exid = line.fields[column].exid;
        m_row.beginCell(column);
        if (IsVerbatim(exid)) {
            appendText(m_row.text());
        } else {
            m_scratch.clear();
            appendText(m_scratch);
            m_row.text() += FromWire(exid, m_scratch);
        }
        m_row.endCell(column);
    }
    checkReader();
    m_row.finish(rows);
}

void AnswerParser::appendText(QString &text)
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += m_xml.text();
            break;
        case QXmlStreamReader::StartElement:
            m_xml.skipCurrentElement();
            break;
        case QXmlStreamReader::EndElement:
            return;
        default:
            break;
        }
    }
    checkReader();
}

QString AnswerParser::elementText()
{
    QString text;
    appendText(text);
    return text;
}

Fault AnswerParser::readFault()
{
    Fault fault;
    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        if (name == u"faultcode")
            fault.code = elementText().trimmed();
        else if (name == u"faultstring")
            fault.text = elementText().trimmed();
        else if (name == u"detail")
            readFaultDetail(fault);
        else
            m_xml.skipCurrentElement();
    }
    return fault;
}

// The exception may stand anywhere under detail; so may a system failure's
// rfc:Error. Walked with a depth count rather than recursion, so that a detail
// nested without end costs no stack, and refused beyond a depth no fault needs.
void AnswerParser::readFaultDetail(Fault &fault)
{
    constexpr int MaxDetailDepth = 32;
    int depth = 0;
    for (;;) {
        if (!m_xml.readNextStartElement()) {
            // The end of a wrapper element, or of the answer when it broke off.
            if (depth == 0 || m_xml.hasError() || m_xml.atEnd())
                break;
            --depth;
            continue;
        }
        const QStringView name = m_xml.name();
        if (name.endsWith(u".Exception")) {
            readException(fault);
        } else if (name == u"Error") {
            while (m_xml.readNextStartElement()) {
                if (m_xml.name().compare(u"message", Qt::CaseInsensitive) == 0 && fault.message.isEmpty())
                    fault.message = elementText().trimmed();
                else
                    m_xml.skipCurrentElement();
            }
        } else if (++depth > MaxDetailDepth) {
            fail("the fault detail is nested too deeply");
        }
    }
}

void AnswerParser::readException(Fault &fault)
{
    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        if (name == u"Name") {
            fault.exceptionName = elementText().trimmed();
        } else if (name == u"Text") {
            fault.message = elementText().trimmed();
        } else if (name == u"Message") {
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == u"Text" && fault.message.isEmpty())
                    fault.message = elementText().trimmed();
                else
                    m_xml.skipCurrentElement();
            }
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

} // namespace

std::optional<Fault> ParseAnswer(QIODevice &device, const FunctionInfo &info, FunctionData &data)
{
    AnswerParser parser(device, info);
    return parser.parse(data);
}

std::optional<Fault> ParseAnswer(const QByteArray &answer, const FunctionInfo &info, FunctionData &data)
{
    // Through a device, so the reader decodes in small chunks instead of
    // copying the whole answer to UTF-16 at once.
    QByteArray shared = answer;
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    return ParseAnswer(buffer, info, data);
}

} // namespace sap::soap
