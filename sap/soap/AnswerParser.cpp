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
#include "FaultReader.h"
#include "PlainRows.h"
#include "ValuesReader.h"
#include "sap/TransportInterface.h"

// The answer's elements arrive as SAX events and are matched against explicit
// stacks of what is being read, never by recursion. Envelope elements are
// matched by namespace URI and local name, whatever their prefix.
namespace sap::soap {

namespace {

constexpr char SoapNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char RfcNamespaceUtf8[] = "urn:sap-com:document:sap:rfc:functions";
// Pieces larger than this are handed to libxml2 in slices, so that its input
// buffer never holds more of the answer than one slice.
constexpr qsizetype Slice = qsizetype { 64 } * 1024;
// Where a table's row begins: the row scanner may take it from there.
constexpr QByteArrayView RowTag = "<item";

void InitialiseLibxml()
{
    // libxml2's own global set-up: once for the process.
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

// The row scanner asks whether libxml2 stands between two rows from the
// fields of its parser context, as the 2.9 releases lay them out; with any
// other release libxml2 reads every row itself.
constexpr bool ScannerKnowsLibxml = LIBXML_VERSION >= 20900 && LIBXML_VERSION < 21000;

} // namespace

// The envelope part: libxml2's push parser and the bounds on the answer as a
// whole, the elements down to the body's one child, which the fault or the
// values part reads.
class AnswerReader::Handler final : public Refusal
{
public:
    Handler(const FunctionInfo &info, FunctionData &data, RowReading rows)
        : m_info(info)
        , m_data(data)
        , m_values(info, *this)
        , m_scanRows(ScannerKnowsLibxml && rows == RowReading::Scanned)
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
        m_stack.push_back(Context::Document);
    }

    ~Handler() { xmlFreeParserCtxt(m_context); }
    Handler(const Handler &) = delete;
    Handler &operator=(const Handler &) = delete;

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
            qsizetype count = std::min(size, Slice);
            m_bytes += count;
            if (m_bytes > MaxAnswerBytes) {
                refuse("the answer is larger than " + std::to_string(MaxAnswerBytes >> 20) + " MiB");
                break;
            }
            while (count > 0 && !refused()) {
                const qsizetype used = m_plain ? readPlain(data, count) : readXml(data, count);
                data += used;
                size -= used;
                count -= used;
            }
        }
        return !refused();
    }

    // libxml2 reads up to the next row; the row scanner takes it from there
    // when libxml2 has stopped between the rows of a table.
    qsizetype readXml(const char *data, qsizetype count)
    {
        const qsizetype row
            = m_scanRows ? QByteArrayView(data, count).indexOf(RowTag, m_notThisRow ? 1 : 0) : -1;
        m_notThisRow = false;
        if (row < 0) {
            toLibxml(data, count);
            return count;
        }
        toLibxml(data, row);
        if (!refused() && betweenRows()) {
            m_plain = true;
            return row;
        }
        toLibxml(data + row, count - row);
        return count;
    }

    void toLibxml(const char *data, qsizetype count)
    {
        if (count == 0 || refused())
            return;
        if (!m_attributes.scan(data, count)) {
            refuse("an element has more than " + std::to_string(MaxAttributesPerElement) + " attributes");
            return;
        }
        if (xmlParseChunk(m_context, data, int(count), 0) != 0)
            refuseAsLibxml();
    }

    // Whether libxml2 stands between two rows of a table that is read, with
    // all it was given parsed (bar blanks), so that rows it never sees leave
    // it as it would be after reading them: inside the table, in its content,
    // the input UTF-8 as it came.
    bool betweenRows() const
    {
        if (m_skip > 0 || inFault() || m_stack.back() != Context::Inner || !m_values.betweenRows()
            || m_stack.size() + 2 > std::size_t(MaxAnswerDepth) || !m_attributes.inText())
            return false;
        const xmlParserCtxt &context = *m_context;
        if (context.instate != XML_PARSER_CONTENT || context.inputNr != 1 || !context.input
            || !context.input->buf || context.input->buf->encoder || context.disableSAX
            || !context.wellFormed)
            return false;
        // Blanks it holds back until it sees what follows them; a CR there
        // could pair with a line feed after the rows not given to it.
        const xmlChar *at = context.input->cur;
        const xmlChar *const end = context.input->end;
        if (at < end && end[-1] == '\r')
            return false;
        for (; at < end; ++at) {
            if (*at != ' ' && *at != '\t' && *at != '\n' && *at != '\r')
                return false;
        }
        return true;
    }

    // Rows read by the scanner, up to the first it leaves to libxml2.
    qsizetype readPlain(const char *data, qsizetype count)
    {
        if (!m_carry.isEmpty())
            return readCarried(data, count);
        qsizetype at = 0;
        while (!refused()) {
            const PlainRows::Next next = m_rows.next(data + at, count - at);
            at += m_rows.used();
            countLines();
            if (next == PlainRows::Next::Row) {
                readRow();
            } else if (next == PlainRows::Next::More) {
                m_carry.append(data + at, count - at);
                return count;
            } else {
                m_plain = false;
                m_notThisRow = true;
                return at;
            }
        }
        return count;
    }

    // A row that began in an earlier piece: its start was kept, the rest follows.
    qsizetype readCarried(const char *data, qsizetype count)
    {
        const qsizetype kept = m_carry.size();
        const qsizetype taken = std::min(count, PlainRows::MaxRow);
        m_carry.append(data, taken);
        const PlainRows::Next next = m_rows.next(m_carry.constData(), m_carry.size());
        countLines();
        if (next == PlainRows::Next::More) {
            m_carry.remove(0, m_rows.used()); // blanks: read, and counted once
            return taken;
        }
        qsizetype used = taken;
        if (next == PlainRows::Next::Row) {
            readRow();
            used = m_rows.used() - kept; // the kept bytes hold no whole row
        } else {
            m_plain = false;
            toLibxml(m_carry.constData() + m_rows.used(), m_carry.size() - m_rows.used());
        }
        m_carry.resize(0);
        return used;
    }

    // libxml2 counts lines for its messages; the scanner's count for what it read.
    void countLines() { m_context->input->line += m_rows.lines(); }

    // The scanner's row: the values part reads it as it would read libxml2's
    // events for it (the row and its fields, never as deep as the bound).
    void readRow()
    {
        try {
            m_values.readRow(m_rows.pieces());
        } catch (const std::exception &error) {
            refuse(error.what());
        }
    }

    std::optional<Fault> finish()
    {
        // An answer that ended inside its declaration: libxml2 refuses it.
        if (!m_encodingSettled && !refused()) {
            m_encodingSettled = true;
            const QByteArray head = std::exchange(m_head, QByteArray());
            feedXml(head.constData(), head.size());
        }
        // A row the answer broke off in: libxml2 says how it is incomplete.
        toLibxml(m_carry.constData(), m_carry.size());
        m_carry.clear();
        if (!refused() && xmlParseChunk(m_context, nullptr, 0, 1) != 0)
            refuseAsLibxml();
        if (!refused() && !m_sawBody)
            refuse("no SOAP body");
        if (refused())
            throw SapError(QCoreApplication::translate("sap", "SOAP 回答格式错误: %1")
                               .arg(QString::fromStdString(m_failure))
                               .toStdString());
        if (m_fault)
            return m_fault->take(m_info.exceptions);
        m_values.moveInto(m_data);
        return std::nullopt;
    }

    bool refused() const { return m_refused; }
    const std::string &failure() const { return m_failure; }

    void refuse(const std::string &why) override
    {
        if (m_refused)
            return;
        m_refused = true;
        m_failure = why;
        xmlStopParser(m_context);
    }

private:
    enum class Context : std::uint8_t {
        Document,
        Envelope,
        Body,
        Fault, // the body's child, read by the fault part
        Response, // the body's child, read by the values part
        Inner, // an element under either, read by its part
    };

    void start(const char *name, const xmlChar *uri)
    {
        if (m_skip > 0 || m_stack.size() >= std::size_t(MaxAnswerDepth)) {
            if (int(m_stack.size()) + ++m_skip > MaxAnswerDepth)
                refuse("elements nested deeper than " + std::to_string(MaxAnswerDepth));
            return;
        }
        const bool soap = Equal(uri, SoapNamespace);
        switch (m_stack.back()) {
        case Context::Document:
            if (!soap || std::strcmp(name, "Envelope") != 0)
                return refuse("no SOAP envelope");
            return m_stack.push_back(Context::Envelope);
        case Context::Envelope:
            if (m_sawBody || !soap || std::strcmp(name, "Body") != 0)
                return skip();
            m_sawBody = true;
            return m_stack.push_back(Context::Body);
        case Context::Body:
            return startInBody(name, uri, soap);
        case Context::Fault:
        case Context::Response:
        case Context::Inner:
            if (inFault() ? m_fault->start(name) == Element::Read
                          : m_values.start(QByteArrayView(name), name) == Element::Read)
                return m_stack.push_back(Context::Inner);
            return skip();
        }
    }

    bool inFault() const { return m_fault.has_value(); }

    // The body's one child: a fault or the function's response.
    void startInBody(const char *name, const xmlChar *uri, bool soap)
    {
        if (m_bodyHasChild)
            return skip();
        m_bodyHasChild = true;
        if (soap && std::strcmp(name, "Fault") == 0) {
            m_fault.emplace();
            return m_stack.push_back(Context::Fault);
        }
        if (Equal(uri, RfcNamespaceUtf8) && EndsWith(name, ".Response")) {
            const QString function = QString::fromUtf8(name, qsizetype(std::strlen(name)) - 9);
            if (function.compare(m_info.wireName, Qt::CaseInsensitive) == 0) {
                m_values.begin();
                return m_stack.push_back(Context::Response);
            }
        }
        refuse("the body holds no response of the function");
    }

    void end()
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        const Context context = m_stack.back();
        m_stack.pop_back();
        if (context == Context::Inner) {
            if (inFault())
                m_fault->end();
            else
                m_values.end();
        } else if (context == Context::Body && !m_bodyHasChild) {
            refuse("empty SOAP body");
        }
    }

    void text(const char *utf8, int size)
    {
        if (m_skip > 0)
            return;
        switch (m_stack.back()) {
        case Context::Fault:
        case Context::Response:
        case Context::Inner:
            if (inFault())
                m_fault->text(utf8, size);
            else
                m_values.text(utf8, size);
            break;
        default:
            break; // text between the envelope's elements is dropped
        }
    }

    void skip() { m_skip = 1; }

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
    ValuesReader m_values;
    std::optional<FaultReader> m_fault;
    xmlParserCtxtPtr m_context = nullptr;
    std::vector<Context> m_stack;
    int m_skip = 0; // depth inside an element that is read over
    qint64 m_bytes = 0;
    AttributeBound m_attributes;
    const bool m_scanRows;
    PlainRows m_rows;
    bool m_plain = false; // the row scanner reads, libxml2 waits
    bool m_notThisRow = false; // the scanner left the row that comes next to libxml2
    QByteArray m_carry; // the start of a row the scanner waits for the rest of
    bool m_encodingSettled = false;
    QByteArray m_head; // the answer's start, held until its encoding is settled
    bool m_sawBody = false;
    bool m_bodyHasChild = false;
    bool m_refused = false;
    std::string m_failure;
};

AnswerReader::AnswerReader(const FunctionInfo &info, FunctionData &data, RowReading rows)
    : m_handler(std::make_unique<Handler>(info, data, rows))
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

std::optional<Fault> ParseAnswer(
    const QByteArray &answer, const FunctionInfo &info, FunctionData &data, RowReading rows)
{
    AnswerReader reader(info, data, rows);
    reader.feed(answer.constData(), answer.size());
    return reader.finish();
}

} // namespace sap::soap
