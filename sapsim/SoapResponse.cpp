// SPDX-License-Identifier: MIT
#include "sapsim/Soap.h"

#include <algorithm>

namespace sapsim {

namespace {

// Writes the answers to a call: a response delivered in pieces by ResponseWriter, or a fault built
// whole by one of the three functions at the end. Both go through XmlText, which appends to a
// string its creator owns and spells prefixes, empty elements and ampersands according to the
// AnswerStyle. The ResponseWriter constructor picks the outputs and writes the opening tags; each
// call of next then adds parameters and rows until its budget is reached, and take hands the text
// over as UTF-8. The current output and row are kept between calls, so a long table can span many
// pieces.
constexpr char Declaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char16_t EncodingNamespace[] = u"http://schemas.xmlsoap.org/soap/encoding/";

bool captured(AnswerStyle style)
{
    return style == AnswerStyle::Captured;
}

// The start of an element of the function's namespace, declared on itself as SAP writes it.
QString qualifiedStart(const QString &qualified, const QString &prefix)
{
    return u'<' + qualified + QStringLiteral(" xmlns:") + prefix + QStringLiteral("=\"")
        + QString::fromUtf16(RfcNamespace) + QStringLiteral("\">");
}

// The frame that all faults share. The callback fills the detail element and gets both the XmlText
// and the string behind it, because qualifiedStart returns ready markup that has to be appended
// raw. It must close every element it opens.
template <typename Detail>
QByteArray fault(const AnswerForm &form, const char *code, const QString &text, Detail detail)
{
    QString body;
    XmlText xml(body, form.style);
    xml.startEnvelope();
    xml.start(xml.soap("Fault"));
    // The code takes the envelope's prefix, so "Client" is written as "SOAP-ENV:Client" in the
    // captured style and as "soap-env:Client" otherwise.
    xml.element(QStringLiteral("faultcode"), xml.soap(code));
    xml.element(QStringLiteral("faultstring"), text);
    xml.start(QStringLiteral("detail"));
    detail(xml, body);
    xml.end(QStringLiteral("detail"));
    xml.end(xml.soap("Fault"));
    xml.endEnvelope();
    return Declaration + body.toUtf8();
}

} // namespace

AnswerForm AnswerForm::of(AnswerStyle style, const QString &requestPrefix)
{
    AnswerForm form;
    form.style = style;
    // Only the captured style takes over the request's prefix, and only when it is exactly "urn";
    // in all other cases the form keeps its default prefix.
    if (captured(style) && requestPrefix == u"urn")
        form.prefix = requestPrefix;
    return form;
}

// An empty element X is written as "<X></X>" in the captured style and as "<X/>" otherwise.
void XmlText::empty(const QString &name)
{
    if (captured(m_style))
        m_out += u'<' + name + QStringLiteral("></") + name + u'>';
    else
        m_out += u'<' + name + QStringLiteral("/>");
}

void XmlText::element(const QString &name, const QString &text)
{
    if (text.isEmpty()) {
        empty(name);
        return;
    }
    start(name);
    characters(text);
    end(name);
}

// Escapes element content only: quotes stay as they are, so the result does not suit an attribute
// value. The loop runs over UTF-16 units, and surrogate pairs pass through unchanged.
void XmlText::characters(const QString &text)
{
    const QString ampersand = captured(m_style) ? QStringLiteral("&#38;") : QStringLiteral("&amp;");
    m_out.reserve(m_out.size() + text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            m_out += ampersand;
            break;
        case u'<':
            m_out += QStringLiteral("&lt;");
            break;
        case u'>':
            m_out += QStringLiteral("&gt;");
            break;
        case u'\r': // kept: a parser would turn it into a line feed
            m_out += QStringLiteral("&#13;");
            break;
        default:
            m_out += c;
        }
    }
}

// These prefixes must stay the ones that startEnvelope declares, or the elements would have no
// namespace.
QString XmlText::soap(const char *name) const
{
    return (captured(m_style) ? QStringLiteral("SOAP-ENV:") : QStringLiteral("soap-env:"))
        + QLatin1String(name);
}

void XmlText::startEnvelope()
{
    const QString envelope = QString::fromUtf16(SoapEnvelopeNamespace);
    if (captured(m_style)) {
        // SOAP-ENC is declared first, as the captured answers have it.
        m_out += QStringLiteral("<SOAP-ENV:Envelope xmlns:SOAP-ENC=\"")
            + QString::fromUtf16(EncodingNamespace) + QStringLiteral("\" xmlns:SOAP-ENV=\"") + envelope
            + QStringLiteral("\">");
    } else {
        m_out += QStringLiteral("<soap-env:Envelope xmlns:soap-env=\"") + envelope + QStringLiteral("\">");
    }
    // The body is opened together with the envelope, so callers start right inside it; endEnvelope
    // closes both in reverse order.
    start(soap("Body"));
}

void XmlText::endEnvelope()
{
    end(soap("Body"));
    end(soap("Envelope"));
}

// The writer takes over the call and keeps it until it is destroyed. m_xml writes into m_text and
// is given the style from m_form, so both members must be declared before it.
ResponseWriter::ResponseWriter(std::unique_ptr<ModuleCall> call, AnswerForm form)
    : m_call(std::move(call))
    , m_form(std::move(form))
    , m_xml(m_text, m_form.style)
{
    const bool capturedStyle = captured(m_form.style);
    for (const Parameter &p : m_call->module().params) {
        const bool output = p.decl.kind == ParamKind::Export || p.decl.kind == ParamKind::Changing
            || p.decl.kind == ParamKind::Tables;
        // A real system leaves out the tables that the request did not carry.
        if (output && !(capturedStyle && p.decl.kind == ParamKind::Tables && !m_call->sent(p.decl.name)))
            m_outputs.append(&p);
    }
    if (capturedStyle) {
        // Sorted by the name on the wire, which is not the order of the ABAP names: "/A/X" becomes
        // "_-A_-X", and since "_" comes after the capital letters it moves behind "ZX", although
        // "/" comes before them.
        std::stable_sort(m_outputs.begin(), m_outputs.end(), [](const Parameter *a, const Parameter *b) {
            return wireName(a->decl.name) < wireName(b->decl.name);
        });
    }
    m_xml.startEnvelope();
    m_response = m_form.prefix + u':' + wireName(m_call->module().decl.name) + QStringLiteral(".Response");
    // Appended to the string directly; m_xml writes to the same one, so the order of the calls is
    // the order of the text.
    m_text += qualifiedStart(m_response, m_form.prefix);
}

ResponseWriter::~ResponseWriter() = default;

// The names are converted once per structure and looked up by its address afterwards, which saves
// the conversion for each row of a table.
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
    if (type.elementaryLine) {
        m_xml.characters(toWire(type.fields.constFirst().type, row.constFirst()));
        return;
    }
    const QStringList &names = wireNames(type);
    for (qsizetype i = 0; i < type.fields.size(); ++i) {
        const Field &field = type.fields.at(i);
        if (!field.nested) {
            m_xml.element(names.at(i), toWire(field.type, row.at(i)));
            continue;
        }
        m_xml.start(names.at(i));
        if (!row.at(i).isEmpty()) {
            const QString item = QStringLiteral("item");
            for (const QString &line : row.at(i).split(NestedRowSeparator)) {
                m_xml.start(item);
                Row values = line.split(NestedFieldSeparator);
                values.resize(field.nested->fields.size());
                writeRecord(*field.nested, values);
                m_xml.end(item);
            }
        }
        m_xml.end(names.at(i));
    }
}

// For structures and scalars only; tables are written by next, which may have to stop between two
// rows.
void ResponseWriter::writeParameter(const Parameter &p)
{
    const QString name = wireName(p.decl.name);
    if (p.type.structure) {
        m_xml.start(name);
        writeRecord(*p.type.structure, m_call->structure(p.decl.name).values());
        m_xml.end(name);
    } else {
        m_xml.element(name, toWire(p.type.scalar, m_call->scalar(p.decl.name)));
    }
}

QByteArray ResponseWriter::take()
{
    QByteArray piece = m_text.toUtf8();
    m_text.resize(0); // keeps its capacity for the next piece
    // The declaration goes before the first piece only. It is added to the bytes after the
    // conversion and does not count towards the budget.
    if (!m_declared) {
        m_declared = true;
        piece.prepend(Declaration);
    }
    return piece;
}

// The budget counts UTF-16 units of the text, not bytes, and is checked only between parameters
// and rows, so a piece may exceed it by a whole row or parameter. It must be above zero, as
// otherwise nothing new is written and the answer never ends. No character is torn apart between
// two pieces.
QByteArray ResponseWriter::next(qsizetype budget)
{
    while (!m_done && m_text.size() < budget) {
        // The closing tags need room in the budget too: if the last output used it up, they follow
        // with the next call. Only m_done tells that the answer is complete.
        if (m_output == m_outputs.size()) {
            m_xml.end(m_response);
            m_xml.endEnvelope();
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
        // A negative row means that the table's start tag is still to be written. If the budget
        // stops a table of five rows after two, m_row stays at 2, and the next call goes on with
        // the third row without a second start tag.
        if (m_row < 0) {
            if (table.size() == 0) {
                m_xml.empty(name);
                ++m_output;
                continue;
            }
            m_xml.start(name);
            m_row = 0;
        }
        const QString item = QStringLiteral("item");
        while (m_row < table.size() && m_text.size() < budget) {
            m_xml.start(item);
            writeRecord(*table.type(), table.row(m_row));
            m_xml.end(item);
            ++m_row;
        }
        // Tested after the loop and not through the budget, so a table whose last row fills the
        // piece is still closed in it. Resetting the row prepares for the next table.
        if (m_row == table.size()) {
            m_xml.end(name);
            m_row = -1;
            ++m_output;
        }
    }
    return take();
}

// Collects what is left: pieces that next has already delivered are not repeated.
QByteArray ResponseWriter::all()
{
    QByteArray body;
    while (!m_done)
        body += next();
    return body;
}

QByteArray abapFault(const QString &function, const AbapException &exception, const AnswerForm &form)
{
    // The exception's name serves as the fault string and is repeated in the detail. Text is left
    // out when empty, and the message number is written only together with a message ID.
    return fault(form, "Client", exception.name, [&](XmlText &xml, QString &out) {
        const QString element = form.prefix + u':' + wireName(function) + QStringLiteral(".Exception");
        out += qualifiedStart(element, form.prefix);
        xml.element(QStringLiteral("Name"), exception.name);
        if (!exception.text.isEmpty())
            xml.element(QStringLiteral("Text"), exception.text);
        if (!exception.messageId.isEmpty()) {
            xml.start(QStringLiteral("Message"));
            xml.element(QStringLiteral("ID"), exception.messageId);
            xml.element(QStringLiteral("Number"), exception.messageNumber);
            xml.end(QStringLiteral("Message"));
        }
        xml.end(element);
    });
}

QByteArray systemFault(const QString &message, const AnswerForm &form)
{
    // The same message stands in the fault string and in the detail.
    return fault(form, "Server", message, [&](XmlText &xml, QString &out) {
        const QString element = form.prefix + QStringLiteral(":Error");
        out += qualifiedStart(element, form.prefix);
        xml.element(QStringLiteral("message"), message);
        xml.end(element);
    });
}

QByteArray plainTextFault(
    const QString &code, const QString &text, const QString &detail, const AnswerForm &form)
{
    // The detail is plain escaped text here, without an element of its own. The temporary byte
    // array behind the code pointer lives until the call of fault has returned.
    return fault(
        form, code.toLatin1().constData(), text, [&](XmlText &xml, QString &) { xml.characters(detail); });
}

} // namespace sapsim
