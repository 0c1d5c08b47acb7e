// SPDX-License-Identifier: MIT
#include "AnswerParser.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>

#include <libxml/parser.h>

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "AttributeBound.h"
#include "RowBuilder.h"
#include "ValueCodec.h"
#include "platform/TextKind.h"
#include "sap/SapComponents.h"

// The answer's elements arrive as SAX events and are matched against an
// explicit stack of what is being read, never by recursion. Envelope elements
// are matched by namespace URI and local name, whatever their prefix;
// parameter and field elements by local name, in any order.
namespace sap::soap {

namespace {

constexpr char SoapNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char RfcNamespaceUtf8[] = "urn:sap-com:document:sap:rfc:functions";
// Fault texts are kept for the log up to this length; the rest is dropped.
constexpr qsizetype MaxFaultText = 4096;
// Pieces larger than this are handed to libxml2 in slices, so that its input
// buffer never holds more of the answer than one slice.
constexpr qsizetype Slice = qsizetype { 64 } * 1024;

void InitialiseLibxml()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

const char *Utf8(const xmlChar *text)
{
    return reinterpret_cast<const char *>(text);
}

bool Equal(const xmlChar *text, const char *expected)
{
    return text && std::strcmp(Utf8(text), expected) == 0;
}

bool EndsWith(const char *text, const char *suffix)
{
    const std::size_t length = std::strlen(text);
    const std::size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::memcmp(text + length - suffixLength, suffix, suffixLength) == 0;
}

void Append(QString &text, const char *utf8, qsizetype size)
{
    // Most answers are ASCII: Latin-1 is then the same and converts faster.
    if (platform::IsAscii(QLatin1StringView(utf8, size)))
        text.append(QLatin1StringView(utf8, size));
    else
        text.append(TextOfUtf8(utf8, size));
}

// What the start of an answer says of its encoding, once its XML declaration
// (if it has one) is complete.
struct DeclaredEncoding
{
    bool complete = false;
    QByteArray name = {}; // empty: none named
};

// An XML declaration is short: one that has not ended by then is left to
// libxml2 to refuse.
constexpr qsizetype MaxDeclaration = 1024;

DeclaredEncoding EncodingOf(QByteArrayView head)
{
    if (head.startsWith("\xef\xbb\xbf"))
        head = head.sliced(3);
    constexpr QByteArrayView Start("<?xml");
    if (head.size() < Start.size())
        return { !Start.startsWith(head) };
    if (!head.startsWith(Start))
        return { true };
    const qsizetype end = head.indexOf("?>");
    if (end < 0)
        return { head.size() > MaxDeclaration };
    const QByteArrayView declaration = head.first(end);
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return { true };
    qsizetype at = key + 8;
    const auto skipBlanks = [&] {
        while (at < declaration.size() && std::strchr(" \t\r\n", declaration[at]))
            ++at;
    };
    skipBlanks();
    if (at >= declaration.size() || declaration[at] != '=')
        return { true };
    ++at;
    skipBlanks();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return { true };
    const char quote = declaration[at++];
    const qsizetype close = declaration.indexOf(quote, at);
    return { true, declaration.sliced(at, (close < 0 ? declaration.size() : close) - at).toByteArray() };
}

} // namespace

class AnswerReader::Handler
{
public:
    Handler(const FunctionInfo &info, FunctionData &data)
        : m_info(info)
        , m_data(data)
        , m_received(MakeFunctionData(info))
    {
        InitialiseLibxml();
        // Some failures (a bad encoding) go to libxml2's generic channel,
        // which prints to stderr; they are read from the context instead.
        xmlSetGenericErrorFunc(nullptr, &Handler::quiet);
        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &Handler::onStart;
        sax.endElementNs = &Handler::onEnd;
        sax.characters = &Handler::onText;
        sax.cdataBlock = &Handler::onText;
        sax.ignorableWhitespace = &Handler::onText;
        // SOAP forbids a document type declaration: refused where it starts,
        // before any of its declarations is read.
        sax.internalSubset = &Handler::onDoctype;
        sax.externalSubset = &Handler::onDoctype;
        sax.entityDecl = &Handler::onEntity;
        sax.getEntity = &Handler::noEntity;
        sax.serror = &Handler::onError;
        m_context = xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr);
        if (!m_context)
            throw SapError(QCoreApplication::translate("sap", "libxml2 无法创建解析器").toStdString());
        // No XML_PARSE_NOENT (entities stay unexpanded), no DTD loading, no
        // network, no XML_PARSE_HUGE (libxml2's own limits stay on).
        // The encoding is settled before libxml2 sees a byte (settleEncoding):
        // it is never switched by what the declaration says.
        xmlCtxtUseOptions(m_context, XML_PARSE_NONET | XML_PARSE_NOXINCNODE | XML_PARSE_IGNORE_ENC);
        m_stack.reserve(MaxAnswerDepth + 1);
        m_stack.push_back(Frame { Context::Document });
    }

    ~Handler() { xmlFreeParserCtxt(m_context); }

    bool feed(const char *data, qsizetype size)
    {
        if (m_encodingSettled || refused())
            return feedXml(data, size);
        m_head.append(data, size);
        if (!settleEncoding())
            return !refused();
        const QByteArray head = std::exchange(m_head, QByteArray());
        return feedXml(head.constData(), head.size());
    }

    // SOAP-RFC answers are UTF-8. Whether this one says otherwise is decided
    // once its declaration is complete, whatever pieces it comes in, so that
    // the answer has one outcome however it is delivered. False while the
    // declaration is incomplete, and for an answer refused here.
    bool settleEncoding()
    {
        const DeclaredEncoding declared = EncodingOf(m_head);
        if (!declared.complete)
            return false;
        const QByteArray name = declared.name.toUpper();
        if (!name.isEmpty() && name != "UTF-8" && name != "UTF8") {
            refuse("the answer is not in UTF-8 (encoding \"" + declared.name.left(40).toStdString() + "\")");
            return false;
        }
        m_encodingSettled = true;
        return true;
    }

    bool feedXml(const char *data, qsizetype size)
    {
        while (size > 0 && !refused()) {
            const qsizetype count = std::min(size, Slice);
            m_bytes += count;
            if (m_bytes > MaxAnswerBytes) {
                refuse("the answer is larger than " + std::to_string(MaxAnswerBytes >> 20) + " MiB");
                break;
            }
            if (!m_attributes.scan(data, count)) {
                refuse("an element has more than " + std::to_string(MaxAttributesPerElement) + " attributes");
                break;
            }
            if (xmlParseChunk(m_context, data, int(count), 0) != 0)
                refuseAsLibxml();
            data += count;
            size -= count;
        }
        return !refused();
    }

    std::optional<Fault> finish()
    {
        // An answer that ended inside its declaration: libxml2 refuses it.
        if (!m_encodingSettled && !refused()) {
            m_encodingSettled = true;
            const QByteArray head = std::exchange(m_head, QByteArray());
            feedXml(head.constData(), head.size());
        }
        if (!refused() && xmlParseChunk(m_context, nullptr, 0, 1) != 0)
            refuseAsLibxml();
        if (!refused() && !m_sawBody)
            refuse("no SOAP body");
        if (refused())
            throw SapError(QCoreApplication::translate("sap", "SOAP 回答格式错误: %1")
                               .arg(QString::fromStdString(m_failure))
                               .toStdString());
        if (m_fault) {
            for (QString *text : { &m_fault->code, &m_fault->text, &m_fault->exceptionName, &m_fault->message,
                     &m_fault->errorType, &m_fault->detail })
                *text = text->trimmed();
            // Some systems name the exception only in faultstring, with no detail.
            if (m_fault->exceptionName.isEmpty()
                && m_info.exceptions.contains(m_fault->text, Qt::CaseInsensitive))
                m_fault->exceptionName = m_fault->text.toUpper();
            return m_fault;
        }
        for (qsizetype i = 0; i < m_info.parameters.size(); ++i) {
            if (m_info.parameters[i].received())
                m_data[std::size_t(i)] = std::move(m_received[std::size_t(i)]);
        }
        return std::nullopt;
    }

    bool refused() const { return m_refused; }
    const std::string &failure() const { return m_failure; }

private:
    enum class Context : std::uint8_t {
        Document,
        Envelope,
        Body,
        Response,
        Scalar, // a scalar parameter's value
        Table,
        Line, // a structure, or one item of a table
        Cell,
        Fault,
        FaultText, // faultcode, faultstring, or a text under detail
        Detail, // detail, or any element under it that is neither of the two below
        Exception, // <FUNC.Exception>
        ExceptionMessage, // its <Message>
        Error, // a system failure's rfc:Error
    };

    struct Frame
    {
        Context context;
        int index = -1; // the parameter (Scalar, Table, Line) or the column (Cell)
        QString *text = nullptr; // FaultText: where its text goes
    };

    // Where text goes while the innermost frame is read, and how much may come.
    void collectFor(const Frame &frame)
    {
        m_text = nullptr;
        m_textToRow = false;
        switch (frame.context) {
        case Context::Scalar:
        case Context::Cell:
            // A table inside the line is counted, not read: blanks between its items are dropped.
            if (m_valueExid != u'h')
                collectValue();
            break;
        case Context::Line:
            if (m_line->elementary)
                collectValue();
            break;
        case Context::FaultText:
            m_text = frame.text;
            m_valueLimit = MaxFaultText;
            m_valueStart = -1; // cut rather than refused
            break;
        case Context::Detail:
            // SAP's own fault classes write their text straight into detail.
            m_text = &m_fault->detail;
            m_valueLimit = MaxFaultText;
            m_valueStart = -1;
            break;
        default:
            break;
        }
    }

    // What reading a value of a type needs, worked out once per field rather than per cell.
    struct ValuePlan
    {
        QChar exid;
        bool verbatim = true;
        qsizetype limit = 0;
        int intLength = 0;
    };
    static ValuePlan Plan(QChar exid, int intLength)
    {
        return { exid, IsVerbatim(exid), MaxWireLength(exid, intLength), intLength };
    }

    void beginValue(const ValuePlan &plan)
    {
        m_nestedItems = 0;
        m_valueExid = plan.exid;
        m_valueIntLength = plan.intLength;
        m_valueVerbatim = plan.verbatim;
        m_valueLimit = plan.limit;
        m_valueUnits = 0;
        m_valueInRow = m_row.bytes();
        m_valueStart = 0;
        if (!plan.verbatim)
            m_scratch.resize(0);
    }

    // A value as it stands on the wire goes straight into the row; one that
    // is converted to its display form is gathered first.
    void collectValue()
    {
        if (m_valueVerbatim)
            m_textToRow = true;
        else
            m_text = &m_scratch;
    }

    void beginLine(int parameter)
    {
        m_line = m_info.parameters[parameter].structure.get();
        m_row.start(int(m_line->fields.size()));
        m_expected = 0;
        if (m_line->elementary) {
            m_row.beginCell(0);
            beginValue(m_plans[0]);
        }
    }

    // The wire names of the line's fields in UTF-8, to match elements without converting them.
    void indexLine(const StructureInfo &line)
    {
        m_fieldNames.clear();
        m_fieldNamesSeen.assign(line.fields.size(), nullptr);
        m_plans.clear();
        m_rowLimit = 0;
        for (const FieldInfo &field : line.fields) {
            m_fieldNames.push_back(field.wireName.toUtf8());
            m_plans.push_back(Plan(field.exid, field.intLength));
            // Display forms are at most twice their wire forms (base64 against hex).
            m_rowLimit += 2 * m_plans.back().limit;
        }
    }

    int column(const char *name)
    {
        if (m_expected < qsizetype(m_fieldNames.size())) {
            // libxml2 hands out each element name from its dictionary, so the
            // name seen last for this field is mostly the very same pointer.
            const char *&seen = m_fieldNamesSeen[std::size_t(m_expected)];
            if (name == seen)
                return int(m_expected);
            if (m_fieldNames[std::size_t(m_expected)] == name) {
                seen = name;
                return int(m_expected);
            }
        }
        return m_line->column(QString::fromUtf8(name), int(m_expected));
    }

    void start(const char *name, const xmlChar *uri)
    {
        if (m_skip > 0 || m_stack.size() >= std::size_t(MaxAnswerDepth)) {
            if (int(m_stack.size()) + ++m_skip > MaxAnswerDepth)
                refuse("elements nested deeper than " + std::to_string(MaxAnswerDepth));
            return;
        }
        const bool soap = Equal(uri, SoapNamespace);
        const Frame &top = m_stack.back();
        switch (top.context) {
        case Context::Document:
            if (!soap || std::strcmp(name, "Envelope") != 0)
                return refuse("no SOAP envelope");
            return push({ Context::Envelope });
        case Context::Envelope:
            if (m_sawBody || !soap || std::strcmp(name, "Body") != 0)
                return skip();
            m_sawBody = true;
            return push({ Context::Body });
        case Context::Body:
            return startInBody(name, uri, soap);
        case Context::Response:
            return startParameter(name);
        case Context::Table:
            if (std::strcmp(name, "item") != 0)
                return skip();
            beginLine(top.index);
            return push({ Context::Line, top.index });
        case Context::Line:
            return startInLine(name);
        case Context::Fault:
        case Context::Detail:
        case Context::Exception:
        case Context::ExceptionMessage:
        case Context::Error:
            return startInFault(top.context, name);
        case Context::Scalar:
        case Context::Cell:
            // A table inside the line (a deep component): what the workbench
            // shows of it is its row count.
            if (m_valueExid == u'h' && std::strcmp(name, "item") == 0)
                ++m_nestedItems;
            return skip();
        case Context::FaultText:
            // Markup inside a value: its text is not part of the value.
            return skip();
        }
    }

    // The body's one child: a fault or the function's response.
    void startInBody(const char *name, const xmlChar *uri, bool soap)
    {
        if (m_bodyHasChild)
            return skip();
        m_bodyHasChild = true;
        if (soap && std::strcmp(name, "Fault") == 0) {
            m_fault.emplace();
            return push({ Context::Fault });
        }
        if (Equal(uri, RfcNamespaceUtf8) && EndsWith(name, ".Response")) {
            const QString function = QString::fromUtf8(name, qsizetype(std::strlen(name)) - 9);
            if (function.compare(m_info.wireName, Qt::CaseInsensitive) == 0)
                return push({ Context::Response });
        }
        refuse("the body holds no response of the function");
    }

    // A field of a table's line.
    void startInLine(const char *name)
    {
        if (m_line->elementary)
            return skip();
        const int c = column(name);
        if (c < 0)
            return skip();
        m_expected = c + 1;
        m_row.beginCell(c);
        beginValue(m_plans[std::size_t(c)]);
        push({ Context::Cell, c });
    }

    // Inside a fault: its code and string, and what detail says of the exception.
    void startInFault(Context context, const char *name)
    {
        switch (context) {
        case Context::Fault:
            if (std::strcmp(name, "faultcode") == 0)
                return push({ Context::FaultText, -1, &m_fault->code });
            if (std::strcmp(name, "faultstring") == 0)
                return push({ Context::FaultText, -1, &m_fault->text });
            if (std::strcmp(name, "detail") == 0)
                return push({ Context::Detail });
            return skip();
        case Context::Detail:
            // The exception may stand anywhere under detail; so may a system failure's rfc:Error.
            if (EndsWith(name, ".Exception"))
                return push({ Context::Exception });
            if (std::strcmp(name, "Error") == 0)
                return push({ Context::Error });
            return push({ Context::Detail });
        case Context::Exception:
            return startInException(name);
        case Context::ExceptionMessage:
            return startInExceptionMessage(name);
        case Context::Error:
            if (qstricmp(name, "message") == 0 && m_fault->message.isEmpty())
                return push({ Context::FaultText, -1, &m_fault->message });
            if (qstricmp(name, "type") == 0 && m_fault->errorType.isEmpty())
                return push({ Context::FaultText, -1, &m_fault->errorType });
            return skip();
        default:
            return skip();
        }
    }

    // An exception's <Message>: its text, class (ID), number and type.
    void startInExceptionMessage(const char *name)
    {
        if (std::strcmp(name, "Text") == 0 && m_fault->message.isEmpty())
            return push({ Context::FaultText, -1, &m_fault->message });
        if (std::strcmp(name, "ID") == 0)
            return push({ Context::FaultText, -1, &m_fault->messageId });
        if (std::strcmp(name, "Number") == 0)
            return push({ Context::FaultText, -1, &m_fault->messageNumber });
        if (std::strcmp(name, "Type") == 0)
            return push({ Context::FaultText, -1, &m_fault->messageType });
        skip();
    }

    void startInException(const char *name)
    {
        if (std::strcmp(name, "Name") == 0)
            return push({ Context::FaultText, -1, &m_fault->exceptionName });
        if (std::strcmp(name, "Text") == 0)
            return push({ Context::FaultText, -1, &m_fault->message });
        if (std::strcmp(name, "Message") == 0)
            return push({ Context::ExceptionMessage });
        skip();
    }

    void startParameter(const char *name)
    {
        const int index = m_info.findWire(QString::fromUtf8(name));
        if (index < 0 || !m_info.parameters[index].received())
            return skip();
        const ParameterInfo &parameter = m_info.parameters[index];
        ParameterData &values = m_received[std::size_t(index)];
        switch (parameter.shape) {
        case Shape::Scalar:
            m_row.start(1);
            beginValue(Plan(parameter.type.exid, parameter.type.intLength));
            return push({ Context::Scalar, index });
        case Shape::Structure:
            values.rows.clear();
            indexLine(*parameter.structure);
            beginLine(index);
            return push({ Context::Line, index });
        case Shape::Table:
            values.rows.clear();
            indexLine(*parameter.structure);
            return push({ Context::Table, index });
        }
    }

    void end()
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        const Frame frame = m_stack.back();
        m_stack.pop_back();
        switch (frame.context) {
        case Context::Scalar: {
            auto &scalar = m_received[std::size_t(frame.index)].scalar;
            const QString wire = m_valueVerbatim ? m_row.text() : m_scratch;
            if (wire.isEmpty())
                scalar.reset();
            else
                scalar = m_valueVerbatim ? wire : FromWire(m_valueExid, wire, m_valueIntLength);
            break;
        }
        case Context::Cell:
            endCell(frame.index);
            break;
        case Context::Line:
            if (m_line->elementary)
                endCell(0);
            if (!m_row.finish(m_received[std::size_t(frame.index)].rows))
                refuse("more rows than the workbench can hold");
            break;
        case Context::Body:
            if (!m_bodyHasChild)
                refuse("empty SOAP body");
            break;
        default:
            break;
        }
        collectFor(m_stack.back());
    }

    void endCell(int column)
    {
        if (m_valueExid == u'h') {
            // Only the count stands in the cell, not the blanks between the items.
            m_row.truncate(m_valueInRow);
            m_row.append(QString::number(m_nestedItems));
        } else if (!m_valueVerbatim)
            m_row.append(FromWire(m_valueExid, m_scratch, m_valueIntLength));
        m_row.endCell(column);
        if (m_row.units() > m_rowLimit)
            refuse("a row longer than its line type allows");
    }

    void text(const char *utf8, int size)
    {
        if (m_skip > 0)
            return;
        if (m_textToRow) {
            m_valueUnits += m_row.append(utf8, size);
            if (m_valueUnits > m_valueLimit)
                refuse("a value longer than its type allows");
            return;
        }
        if (!m_text)
            return;
        if (m_valueStart < 0) {
            // A fault text: kept up to its bound, the rest dropped.
            if (m_text->size() < m_valueLimit)
                Append(*m_text, utf8, std::min(qsizetype(size), m_valueLimit - m_text->size()));
            return;
        }
        Append(*m_text, utf8, size);
        if (m_text->size() - m_valueStart > m_valueLimit)
            refuse("a value longer than its type allows");
    }

    void push(Frame frame)
    {
        m_stack.push_back(frame);
        collectFor(frame);
    }

    void skip() { m_skip = 1; }

    void refuse(const std::string &why)
    {
        if (m_refused)
            return;
        m_refused = true;
        m_failure = why;
        xmlStopParser(m_context);
    }

    // libxml2 calls these from C: nothing may be thrown through it.
    template <typename Step> static void guarded(void *self, Step step)
    {
        auto &handler = *static_cast<Handler *>(self);
        if (handler.m_refused)
            return;
        try {
            step(handler);
        } catch (const std::exception &error) {
            handler.refuse(error.what());
        }
    }

    static void onStart(void *self, const xmlChar *name, const xmlChar *, const xmlChar *uri, int,
        const xmlChar **, int, int, const xmlChar **)
    {
        guarded(self, [&](Handler &h) { h.start(Utf8(name), uri); });
    }
    static void onEnd(void *self, const xmlChar *, const xmlChar *, const xmlChar *)
    {
        guarded(self, [](Handler &h) { h.end(); });
    }
    static void onText(void *self, const xmlChar *text, int size)
    {
        guarded(self, [&](Handler &h) { h.text(Utf8(text), size); });
    }
    static void onDoctype(void *self, const xmlChar *, const xmlChar *, const xmlChar *)
    {
        static_cast<Handler *>(self)->refuse("the answer carries a document type declaration");
    }
    static void onEntity(void *self, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *)
    {
        static_cast<Handler *>(self)->refuse("the answer declares an entity");
    }
    static xmlEntityPtr noEntity(void *, const xmlChar *) { return nullptr; }
    // Errors are read from the context once a chunk failed; none is printed.
    static void onError(void *, xmlErrorPtr) { }
    static void quiet(void *, const char *, ...) { }

    void refuseAsLibxml()
    {
        const xmlError *error = xmlCtxtGetLastError(m_context);
        if (!error || !error->message)
            return refuse("not well-formed XML");
        refuse(QByteArray(error->message).trimmed().toStdString() + " (line " + std::to_string(error->line)
            + ")");
    }

    const FunctionInfo &m_info;
    FunctionData &m_data;
    FunctionData m_received; // until the whole answer is in
    std::optional<Fault> m_fault;
    xmlParserCtxtPtr m_context = nullptr;
    std::vector<Frame> m_stack;
    int m_skip = 0; // depth inside an element that is read over
    int m_nestedItems = 0; // items of the table inside the current cell
    qint64 m_bytes = 0;
    AttributeBound m_attributes;
    bool m_encodingSettled = false;
    QByteArray m_head; // the answer's start, held until its encoding is settled
    bool m_sawBody = false;
    bool m_bodyHasChild = false;
    bool m_refused = false;
    std::string m_failure;

    // The line being read.
    const StructureInfo *m_line = nullptr;
    std::vector<QByteArray> m_fieldNames;
    std::vector<const char *> m_fieldNamesSeen; // as libxml2 last handed them out
    std::vector<ValuePlan> m_plans; // per field
    qsizetype m_rowLimit = 0;
    qsizetype m_expected = 0;
    RowBuilder m_row;

    // The value being read, and where its text goes.
    QString *m_text = nullptr; // a fault text or a value to convert (m_scratch)
    bool m_textToRow = false; // or else straight into the row
    QString m_scratch;
    qsizetype m_valueInRow = 0; // where the value starts in the row, in bytes
    qsizetype m_valueUnits = 0; // its UTF-16 length so far, when in the row
    QChar m_valueExid;
    int m_valueIntLength = 0; // bytes, for the length of a RAW
    bool m_valueVerbatim = true;
    qsizetype m_valueStart = 0; // -1 for a fault text
    qsizetype m_valueLimit = 0;
};

AnswerReader::AnswerReader(const FunctionInfo &info, FunctionData &data)
    : m_handler(std::make_unique<Handler>(info, data))
{ }

AnswerReader::~AnswerReader() = default;

bool AnswerReader::feed(const char *data, qsizetype size)
{
    return m_handler->feed(data, size);
}

bool AnswerReader::refused() const
{
    return m_handler->refused();
}

const std::string &AnswerReader::failure() const
{
    return m_handler->failure();
}

std::optional<Fault> AnswerReader::finish()
{
    return m_handler->finish();
}

QString FaultSummary(const Fault &fault)
{
    if (fault.code == u"HTTP") // a status without a SOAP fault
        return fault.message.isEmpty() ? QStringLiteral("HTTP ") + fault.text : fault.message;
    QString message = fault.message;
    // As SAP's own tools write a message: "SV 029 E: Table T008X is not available".
    if (!fault.messageId.isEmpty()) {
        const QString head
            = QStringList { fault.messageId, fault.messageNumber, fault.messageType }.join(u' ').simplified();
        message = message.isEmpty() ? head : head + QStringLiteral(": ") + message;
    }
    if (!fault.errorType.isEmpty())
        message
            = message.isEmpty() ? fault.errorType : message + QStringLiteral(" (") + fault.errorType + u')';
    QStringList parts;
    for (const QString *part :
        { &fault.exceptionName, &std::as_const(message), &fault.text, &fault.detail }) {
        if (!part->isEmpty() && !parts.contains(*part))
            parts << *part;
    }
    if (parts.isEmpty())
        parts << fault.code;
    return parts.join(QStringLiteral(": "));
}

std::optional<Fault> ParseAnswer(const QByteArray &answer, const FunctionInfo &info, FunctionData &data)
{
    AnswerReader reader(info, data);
    reader.feed(answer.constData(), answer.size());
    return reader.finish();
}

} // namespace sap::soap
