// SPDX-License-Identifier: MIT
// Answers built to crash, exhaust or mislead the answer reader, from a loopback
// peer that lets the logon pass and answers every later request so: each one
// ends in the usual notice, within bounded memory, and the workbench goes on.
#include <QElapsedTimer>
#include <QTest>

#include <zlib.h>

#include "platform/ClientDataSet.h"
#include "sap/FunctionInvocation.h"
#include "sap/SapLogon.h"
#include "store/Notices.h"
#include "store/TableFrame.h"
#include "support/ProcessMemory.h"
#include "support/SapSimProfile.h"
#include "support/ScriptedNotices.h"
#include "support/ScriptedServer.h"
#include "support/TenFieldRowsPage.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/TestWorkbench.h"

namespace {

// Each table row carries a finished Reply and the MiB that one action may add to the process.
// Helpers build the rows from small parts: Envelope and Response wrap the XML, Head announces a
// length apart from the body, and Whole, Gzipped and WithBlanks turn these into a Reply. The test
// starts a server, writes its port into a SAP profile, selects that profile in a workbench and
// then calls the function twice. The first call meets the hostile reply and the second a plain
// fault, and both have to end in the same single notice.
constexpr auto Profile = "HOSTILE";

// The length is passed in because the body may be compressed or not made yet. Text in more goes
// before the blank line that ends the header, so each line in it has to bring its own CRLF.
QByteArray Head(const char *status, qint64 length, const QByteArray &more = QByteArray())
{
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: text/xml; charset=utf-8\r\n"
        + "Content-Length: " + QByteArray::number(length) + "\r\n" + more + "\r\n";
}

QByteArray Envelope(const QByteArray &body)
{
    return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
        + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

QByteArray Response(const char *function, const QByteArray &content)
{
    return Envelope(QByteArray("<rfc:") + function
        + ".Response xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\">" + content + "</rfc:" + function
        + ".Response>");
}

Reply Whole(const QByteArray &body, const char *status = "200 OK")
{
    return { { Head(status, body.size()) + body } };
}

const QByteArray Ping = Response("RFC_PING", QByteArray());

// Bits of a deflate stream, least significant first.
class BitWriter
{
public:
    // A new zero byte is appended when m_used is 0, so back() has a byte to work on and only the
    // one bits need setting. For example, bits(1, 1) and then bits(1, 2) leave 0x03: bits 0 and 1
    // set, bit 2 clear.
    void bits(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (m_used == 0)
                m_bytes.append('\0');
            if (value & (1u << i))
                m_bytes.back() = char(m_bytes.back() | (1 << m_used));
            m_used = (m_used + 1) % 8;
        }
    }
    // Huffman codes go most significant bit first.
    void code(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            bits((value >> i) & 1u, 1);
    }
    // In the fixed code the byte values 0 to 143 take eight bits, starting at 0x30, so a blank
    // (0x20) becomes 0x50. Higher values have nine-bit codes, which this does not write.
    void literal(char c) { code(0x30u + quint32(static_cast<unsigned char>(c)), 8); } // ASCII only
    QByteArray &bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
    // Bits taken in the last byte; 0 means that the next bit opens a new one.
    int m_used = 0;
};

// A gzip body that inflates to head, blanks and tail: one fixed-code deflate
// block where every 258 blanks take 13 bits, so a GiB costs 6.5 MB.
QByteArray GzipWithBlanks(const QByteArray &head, qint64 blanks, const QByteArray &tail)
{
    BitWriter deflate;
    deflate.bits(1, 1); // the last block
    deflate.bits(1, 2); // fixed codes
    for (const char c : head)
        deflate.literal(c);
    // The first blank is a literal, because a match at distance 1 copies the byte before it. One
    // blank is therefore written in any case, and blanks must be at least 1.
    deflate.literal(' ');
    qint64 left = blanks - 1;
    // For 1.5 GiB, 1,610,612,735 blanks are left here: 6,242,685 matches of 258 and then 5
    // literals, about 10 MB of deflate data.
    for (; left >= 258; left -= 258) {
        deflate.code(0xC5, 8); // length 258
        deflate.code(0, 5); // distance 1
    }
    for (; left > 0; --left)
        deflate.literal(' ');
    for (const char c : tail)
        deflate.literal(c);
    deflate.code(0, 7); // end of block

    // The checksum has to cover the inflated bytes, which are never held in memory as a whole. The
    // CRC of one MiB of blanks is computed once and joined on for each full MiB; the remainder is
    // taken from the same buffer.
    const QByteArray mebibyte(1 << 20, ' ');
    const uLong blanksCrc
        = crc32(0, reinterpret_cast<const Bytef *>(mebibyte.constData()), uInt(mebibyte.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(head.constData()), uInt(head.size()));
    qint64 counted = 0;
    for (; counted + mebibyte.size() <= blanks; counted += mebibyte.size())
        crc = crc32_combine(crc, blanksCrc, mebibyte.size());
    crc = crc32(crc, reinterpret_cast<const Bytef *>(mebibyte.constData()), uInt(blanks - counted));
    crc = crc32(crc, reinterpret_cast<const Bytef *>(tail.constData()), uInt(tail.size()));
    const quint32 size = quint32(head.size() + blanks + tail.size());

    // The explicit length keeps the zero bytes of the header, at which a plain C string would end.
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    gzip += deflate.bytes();
    // A gzip stream ends with the CRC and then the inflated size, both with the low byte first.
    for (const quint32 word : { quint32(crc), size }) {
        for (int i = 0; i < 4; ++i)
            gzip += char((word >> (8 * i)) & 0xFF);
    }
    return gzip;
}

// Content-Length counts the compressed bytes, so the header gives no hint of the inflated size.
Reply Gzipped(const QByteArray &gzip)
{
    return { { Head("200 OK", gzip.size(), "Content-Encoding: gzip\r\n") + gzip } };
}

// A plain body with blanks between its head and tail, made while it is sent.
Reply WithBlanks(const QByteArray &head, qint64 blanks, const QByteArray &tail)
{
    Reply reply { { Head("200 OK", head.size() + blanks + tail.size()) + head } };
    // Sends the blanks in pieces of at most 1 MiB, then the tail once, then empty arrays. A body
    // of 256 MiB built in advance would sit in the very process whose memory is measured.
    reply.stream = [blanks, tail, sent = qint64(0), done = false]() mutable {
        constexpr qint64 Piece = 1 << 20;
        if (sent < blanks) {
            const qint64 count = std::min(Piece, blanks - sent);
            sent += count;
            return QByteArray(count, ' ');
        }
        if (done)
            return QByteArray();
        done = true;
        return tail;
    };
    return reply;
}

// The interface of Z_ROWS: one table, ET_ROWS, of ten CHAR 20 fields F01 to F10.
std::optional<Reply> RowsInterface(const QByteArray &request)
{
    if (request.contains("RFC_GET_FUNCTION_INTERFACE"))
        return Whole(Response("RFC_GET_FUNCTION_INTERFACE",
            "<PARAMS><item><PARAMCLASS>T</PARAMCLASS><PARAMETER>ET_ROWS</PARAMETER><TABNAME>ZROW</TABNAME>"
            "<EXID>h</EXID></item></PARAMS>"));
    if (request.contains("RFC_GET_STRUCTURE_DEFINITION")) {
        QByteArray fields;
        for (int f = 1; f <= 10; ++f)
            fields += "<item><TABNAME>ZROW</TABNAME><FIELDNAME>F"
                + QByteArray::number(f).rightJustified(2, '0') + "</FIELDNAME><POSITION>"
                + QByteArray::number(f) + "</POSITION><INTLENGTH>40</INTLENGTH>" + "<EXID>C</EXID></item>";
        return Whole(Response("RFC_GET_STRUCTURE_DEFINITION", "<FIELDS>" + fields + "</FIELDS>"));
    }
    return std::nullopt;
}

// Executes Z_ROWS against a loopback peer that answers its call with rows,
// through the real transport, into a table page.
struct RowsCall
{
    explicit RowsCall(const QByteArray &rows)
        : answer(Response("Z_ROWS", "<ET_ROWS>" + rows + "</ET_ROWS>"))
        , server([this](const QByteArray &request) -> std::optional<Reply> {
            if (request.contains("RFC_PING"))
                return Whole(Ping);
            if (auto interface = RowsInterface(request))
                return interface;
            return Whole(answer);
        })
    {
        AddSapSimProfile(database, QString::fromLatin1(Profile),
            QStringLiteral("http://127.0.0.1:%1").arg(server.start()));
        workbench.setCurrentProfile(QString::fromLatin1(Profile));
        store::DeclareWorkbenchFields(imp, store::WorkbenchDataSet::Imp);
        store::DeclareWorkbenchFields(imps, store::WorkbenchDataSet::Imps);
        store::DeclareWorkbenchFields(exp, store::WorkbenchDataSet::Exp);
        store::DeclareWorkbenchFields(exps, store::WorkbenchDataSet::Exps);
        for (auto *dataset : { &imp, &imps, &exp, &exps })
            dataset->createDataSet();
    }
    ~RowsCall() { sap::SapLogoff(); }

    void call(int shownRows = sap::MaxShownRows)
    {
        failure = sap::CallFunction(imp, imps, exp, exps, QStringLiteral("Z_ROWS"),
            store::TableFrameList { &page }, store::ShowNotice, &notes, shownRows)
                      .failure();
    }

    const QByteArray answer;
    ScriptedServer server;
    TestDatabase database;
    TestWorkbench workbench { database.connectionString() };
    ScriptedNotices notices;
    platform::ClientDataSet imp, imps, exp, exps;
    TenFieldRowsPage page;
    QString failure;
    QStringList notes;
};

} // namespace

// Reply is a column type for addColumn and QFETCH; the macro has to stand at global scope, hence
// after the unnamed namespace.
Q_DECLARE_METATYPE(Reply)

class TestSoapHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileAnswers_data();
    void hostileAnswers();
    void everyRowShapeCostsAtMostTwiceItsBytes_data();
    void everyRowShapeCostsAtMostTwiceItsBytes();
    void aTablePastTheRowLimitIsCutAndSaysSo();
};

void TestSoapHostile::hostileAnswers_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("peakMiB"); // what the action may add to the process at most
    QTest::addColumn<QString>("why"); // in the execution's failure, where it says more than the notice

    const QByteArray deep = QByteArray("<a>").repeated(75000) + QByteArray("</a>").repeated(75000);
    QTest::newRow("fault detail nesting 75,000 elements") << Whole(
        Envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>x</faultstring>"
                 "<detail>"
            + deep + "</detail></SOAP-ENV:Fault>"),
        "500 Internal Server Error") << 16 << QString();
    const QByteArray entity = "<!DOCTYPE SOAP-ENV:Envelope [<!ENTITY e \"ENTITY\">]>"
        + Response("RFC_GET_FUNCTION_INTERFACE",
            "<PARAMS><item><PARAMCLASS>I</PARAMCLASS><PARAMETER>SMALL-&e;</PARAMETER><EXID>C</EXID>"
            "<INTLENGTH>20</INTLENGTH></item></PARAMS>");
    QTest::newRow("internal entity") << Whole(entity) << 16 << QString();
    constexpr qint64 GiB = qint64(1) << 30;
    const QByteArray interface = Response("RFC_GET_FUNCTION_INTERFACE", "<PARAMS>BLANKS</PARAMS>");
    const QByteArray head = interface.left(interface.indexOf("BLANKS"));
    const QByteArray tail = interface.mid(interface.indexOf("BLANKS") + 6);
    // Past the limit (counted as inflated) wherever the blanks stand: after the envelope.
    QTest::newRow("gzip bomb: 1.5 GiB of blanks after the envelope")
        << Gzipped(GzipWithBlanks(head + tail, GiB + GiB / 2, QByteArray())) << 16 << QString();
    QTest::newRow("256 MiB of blanks between elements")
        << WithBlanks(head, 256 << 20, tail) << 16 << QString();
    QTest::newRow("a value longer than any type allows") << Gzipped(
        GzipWithBlanks(interface.left(interface.indexOf("<PARAMS>")) + "<PARAMS><item><PARAMETER>", 256 << 20,
            "</PARAMETER></item></PARAMS>" + tail)) << 16 << QString();
    // libxml2 checks each attribute against those before it: n² work (44 s
    // for these 200,000, 0.46 MB as gzip).
    QByteArray attributes;
    for (int i = 0; i < 200000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("200,000 attributes on one element")
        << Whole(Response("RFC_GET_FUNCTION_INTERFACE", "<PARAMS><item" + attributes + "/></PARAMS>")) << 16
        << QStringLiteral("more than 64 attributes");
    QTest::newRow("external entity") << Whole("<!DOCTYPE x SYSTEM \"http://127.0.0.1:9/x.dtd\">"
        + Response("RFC_GET_FUNCTION_INTERFACE", "<PARAMS/>"))
                                     << 16 << QString();
}

void TestSoapHostile::hostileAnswers()
{
    QFETCH(Reply, reply);
    QFETCH(int, peakMiB);
    QFETCH(QString, why);
    // The hostile reply once; later requests get a plain fault, quickly.
    const Reply fault = Whole(Envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                       "<faultstring>dump</faultstring></SOAP-ENV:Fault>"),
        "500 Internal Server Error");
    bool hostile = true;
    ScriptedServer server([&](const QByteArray &request) -> std::optional<Reply> {
        if (request.contains("RFC_PING"))
            return Whole(Ping);
        return std::exchange(hostile, false) ? reply : fault;
    });
    const quint16 port = server.start();

    TestDatabase database;
    AddSapSimProfile(database, QString::fromLatin1(Profile), QStringLiteral("http://127.0.0.1:%1").arg(port));
    TestWorkbench workbench(database.connectionString());
    workbench.setCurrentProfile(QString::fromLatin1(Profile));
    ScriptedNotices notices;
    platform::ClientDataSet imp, imps, exp, exps;
    store::DeclareWorkbenchFields(imp, store::WorkbenchDataSet::Imp);
    store::DeclareWorkbenchFields(imps, store::WorkbenchDataSet::Imps);
    store::DeclareWorkbenchFields(exp, store::WorkbenchDataSet::Exp);
    store::DeclareWorkbenchFields(exps, store::WorkbenchDataSet::Exps);
    for (auto *dataset : { &imp, &imps, &exp, &exps })
        dataset->createDataSet();

    const ProcessMemory::PeakGrowth growth;
    QElapsedTimer timer;
    timer.start();
    const QString failure
        = sap::CallFunction(imp, imps, exp, exps, QStringLiteral("Z_HOSTILE"), {}, store::ShowNotice)
              .failure();
    const long addedKiB = growth.kib();

    qInfo("%lld ms, peak memory added: %.1f MiB", timer.elapsed(), double(addedKiB) / 1024.0);
    QVERIFY2(failure.contains(why), qPrintable(failure));
    QCOMPARE(notices.notices, QStringList { sap::CallFailedText() });
    QCOMPARE(exp.recordCount(), 0);
    if (ProcessMemory::Measurable)
        QVERIFY2(addedKiB <= peakMiB * 1024L, qPrintable(QStringLiteral("%1 KiB added").arg(addedKiB)));

    // The workbench goes on: the next action reads its answer.
    notices.clear();
    sap::CallFunction(imp, imps, exp, exps, QStringLiteral("Z_HOSTILE"), {}, store::ShowNotice);
    QCOMPARE(notices.notices, QStringList { sap::CallFailedText() });
    sap::SapLogoff();
}

void TestSoapHostile::everyRowShapeCostsAtMostTwiceItsBytes_data()
{
    QTest::addColumn<QByteArray>("row");
    QByteArray emptyCells, oneOfTen, alternate, full;
    for (int f = 1; f <= 10; ++f) {
        const QByteArray name = "F" + QByteArray::number(f).rightJustified(2, '0');
        const QByteArray empty = "<" + name + "/>";
        const QByteArray filled = "<" + name + ">x</" + name + ">";
        emptyCells += empty;
        oneOfTen += f == 1 ? filled : empty;
        if (f % 2)
            alternate += filled;
        full += filled;
    }
    QTest::newRow("empty rows") << QByteArray("<item/>");
    QTest::newRow("ten empty cells") << "<item>" + emptyCells + "</item>";
    QTest::newRow("first of ten filled, no others") << QByteArray("<item><F01>x</F01></item>");
    QTest::newRow("last of ten filled, no others") << QByteArray("<item><F10>x</F10></item>");
    QTest::newRow("first of ten filled, nine empty") << "<item>" + oneOfTen + "</item>";
    QTest::newRow("every other filled") << "<item>" + alternate + "</item>";
    QTest::newRow("all ten filled, one letter each") << "<item>" + full + "</item>";
    QTest::newRow("one Chinese character") << QByteArray("<item><F05>\xe4\xb8\xad</F05></item>");
    QTest::newRow("one long value") << "<item><F03>" + QByteArray(20, 'y') + "</F03></item>";
}

// A server's rows of any shape, read into the page: what the page then holds
// stays below twice the answer's bytes (empty rows share one record, runs of
// empty cells cost nothing).
void TestSoapHostile::everyRowShapeCostsAtMostTwiceItsBytes()
{
    QFETCH(QByteArray, row);
    constexpr int Rows = 200000;
    RowsCall call(row.repeated(Rows));
    call.call();
    QVERIFY2(call.failure.isEmpty(), qPrintable(call.failure));
    QCOMPARE(call.notices.notices, QStringList());
    platform::ClientDataSet &page = call.page.ClientDataSet_Fra();
    QCOMPARE(page.recordCount(), Rows);
    const qsizetype held = page.heldBytes();
    qInfo("%d rows of %lld bytes: the page holds %lld bytes, %.2f x the answer (%lld bytes)", Rows,
        qsizetype(row.size()) + 0LL, held + 0LL, double(held) / double(call.answer.size()),
        qsizetype(call.answer.size()) + 0LL);
    QVERIFY2(held <= 2 * call.answer.size(),
        qPrintable(QStringLiteral("%1 bytes held for an answer of %2").arg(held).arg(call.answer.size())));
    // The values themselves arrived, in their fields.
    const QString last = page.value(Rows - 1, 0) + page.value(Rows - 1, 2) + page.value(Rows - 1, 4)
        + page.value(Rows - 1, 9);
    QCOMPARE(last.isEmpty(),
        !row.contains("</F01>") && !row.contains("</F03>") && !row.contains("</F05>")
            && !row.contains("</F10>"));
}

void TestSoapHostile::aTablePastTheRowLimitIsCutAndSaysSo()
{
    // The limit made small for the test: the first rows are shown, the
    // rest is counted, and the log is told.
    QByteArray rows;
    for (int r = 1; r <= 1001; ++r)
        rows += "<item><F01>" + QByteArray::number(r) + "</F01></item>";
    RowsCall call(rows);
    call.call(1000);
    QVERIFY2(call.failure.isEmpty(), qPrintable(call.failure));
    QCOMPARE(call.notes, QStringList { QStringLiteral("表 ET_ROWS: 超过 1000 行, 未全部显示") });
    platform::ClientDataSet &page = call.page.ClientDataSet_Fra();
    QCOMPARE(page.recordCount(), 1000);
    QCOMPARE(page.value(999, 0), QStringLiteral("1000"));
    QCOMPARE(sap::TableCutText(QStringLiteral("ET_ROWS")),
        QStringLiteral("表 ET_ROWS: 超过 1000000 行, 未全部显示"));

    // At the limit: nothing is cut, nothing said.
    call.notes.clear();
    call.call(1001);
    QCOMPARE(call.notes, QStringList());
    QCOMPARE(page.recordCount(), 1001);
}

KOVALIN_TEST_MAIN(TestSoapHostile)
#include "tst_sap_soap_hostile.moc"
