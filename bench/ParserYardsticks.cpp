// SPDX-License-Identifier: MIT
#include "ParserYardsticks.h"

#include <QElapsedTimer>
#include <QXmlStreamReader>

#include <expat.h>
#include <libxml/parser.h>

#ifdef KOVALIN_BENCH_PUGIXML
#include <pugixml.hpp>
#endif

#include <algorithm>
#include <vector>

namespace {

// In slices, as the transport hands the parsers what libcurl delivers.
constexpr qsizetype Slice = qsizetype { 64 } * 1024;

// Keeps the compiler from dropping the parsers' work.
volatile long Seen = 0;

// Times several XML parsers on one answer held in memory, each function returning milliseconds.
// The libxml2 and expat runs are fed in slices and count creating and freeing the parser; pugixml
// and QXmlStreamReader get the whole buffer. Handlers add to Seen so that their work has a visible
// effect. ParserYardsticks() hands the functions out as a list for the caller to run.
double Elapsed(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

#ifdef KOVALIN_BENCH_PUGIXML
double Pugixml(const QByteArray &answer)
{
    std::vector<char> copy(answer.begin(), answer.end()); // in place: the parser writes into it
    QElapsedTimer timer;
    timer.start();
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer_inplace(copy.data(), copy.size());
    // Read before the document goes out of scope, so freeing the tree is not counted.
    const double ms = Elapsed(timer);
    Seen = Seen + long(bool(result)) + long(document.first_child().name()[0]);
    return ms;
}
#endif

double Libxml2Sax(const QByteArray &answer)
{
    xmlSAXHandler sax {};
    // Without this magic number libxml2 treats the handler as SAX1 and does not call the
    // namespace-aware element callbacks.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void *, const xmlChar *, const xmlChar *, const xmlChar *, int, const xmlChar **,
                             int, int, const xmlChar **) { Seen = Seen + 1; };
    sax.endElementNs = [](void *, const xmlChar *, const xmlChar *, const xmlChar *) {};
    sax.characters = [](void *, const xmlChar *, int length) { Seen = Seen + length; };
    QElapsedTimer timer;
    timer.start();
    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    xmlCtxtUseOptions(context, XML_PARSE_NONET);
    // The last slice is whatever remains: 150,000 bytes go in as 65,536, 65,536 and 18,928.
    for (qsizetype at = 0; at < answer.size(); at += Slice)
        xmlParseChunk(context, answer.constData() + at, int(std::min(Slice, answer.size() - at)), 0);
    xmlParseChunk(context, nullptr, 0, 1);
    xmlFreeParserCtxt(context);
    return Elapsed(timer);
}

double Expat(const QByteArray &answer)
{
    QElapsedTimer timer;
    timer.start();
    // The NS variant resolves namespaces, as the libxml2 run does, and joins URI and local name
    // with the given separator.
    XML_Parser parser = XML_ParserCreateNS(nullptr, '\n');
    XML_SetElementHandler(
        parser, [](void *, const XML_Char *, const XML_Char **) { Seen = Seen + 1; },
        [](void *, const XML_Char *) {});
    XML_SetCharacterDataHandler(parser, [](void *, const XML_Char *, int length) { Seen = Seen + length; });
    for (qsizetype at = 0; at < answer.size(); at += Slice)
        XML_Parse(parser, answer.constData() + at, int(std::min(Slice, answer.size() - at)), 0);
    XML_Parse(parser, nullptr, 0, 1);
    XML_ParserFree(parser);
    return Elapsed(timer);
}

double QtTokens(const QByteArray &answer)
{
    QElapsedTimer timer;
    timer.start();
    QXmlStreamReader reader(answer);
    // atEnd() also turns true after a parse error, so malformed input ends the loop.
    while (!reader.atEnd())
        reader.readNext();
    return Elapsed(timer);
}

} // namespace

QList<Yardstick> ParserYardsticks()
{
    // Done here so that the library's one-time setup is not charged to the first timed run.
    xmlInitParser();
    // The order matters: benchmark() in bench_call.cpp takes index 0 as pugixml and index 1 as
    // libxml2. The placeholder keeps these positions, and its -1 makes benchmark() print a dash
    // instead of a ratio.
    return {
#ifdef KOVALIN_BENCH_PUGIXML
        { QStringLiteral("pugixml (DOM, in place)"), &Pugixml },
#else
        { QStringLiteral("pugixml (not built: libpugixml-dev missing)"),
            [](const QByteArray &) { return -1.0; } },
#endif
        { QStringLiteral("libxml2 SAX push"), &Libxml2Sax },
        { QStringLiteral("expat"), &Expat },
        { QStringLiteral("QXmlStreamReader, tokens only"), &QtTokens },
    };
}
