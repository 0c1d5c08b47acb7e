// SPDX-License-Identifier: MIT
#include "sapsim/Soap.h"

#include <QSet>
#include <QXmlStreamReader>

#include "sapsim/Database.h"

namespace sapsim {

namespace {

// Turns the bytes of a SOAP request into a ModuleCall with its parameters filled, in one forward
// pass of a pull parser. readRequest walks the envelope, readBody creates the call once the
// function is known, and readParameters picks the reader for each parameter by its kind, down to
// readTable and the recursive readRecord. All of them share one reader, so each loop relies on the
// step before it having consumed its element. Content that does not fit ends in a SystemFailure
// thrown here. The set of given names travels along and is used at the very end, when defaults are
// applied.
[[noreturn]] void fail(const QString &message)
{
    throw SystemFailure { message };
}

// Reads the text up to the end tag. A child element counts as a reader error here and so becomes a
// failure naming the parameter or component; an empty element gives the empty text without an
// error.
QString elementText(QXmlStreamReader &xml, const QString &what)
{
    const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml.hasError())
        fail(QStringLiteral("%1: %2").arg(what, xml.errorString()));
    return text;
}

// The type's own conversion decides what is valid; this only puts the place in front of its error
// text, so the message reads "<place>: <reason>".
QString wireValue(const ScalarType &type, const QString &text, const QString &what)
{
    QString error;
    const auto value = fromWire(type, text, &error);
    if (!value)
        fail(QStringLiteral("%1: %2").arg(what, error));
    return *value;
}

Record readRecord(QXmlStreamReader &xml, const Structure &type, const QString &what)
{
    if (type.elementaryLine) // <item>value</item>
        return Record(&type, { wireValue(type.fields.constFirst().type, elementText(xml, what), what) });
    Record record(&type);
    Row values = record.values();
    while (xml.readNextStartElement()) {
        const QString name = abapName(xml.name());
        const qsizetype index = type.indexOf(name);
        if (index < 0)
            fail(QStringLiteral("%1: %2 has no component %3").arg(what, type.name, name));
        const QString where = what + u'-' + name;
        const Field &field = type.fields.at(index);
        if (field.nested) {
            QStringList rows;
            while (xml.readNextStartElement()) {
                if (xml.name() != u"item")
                    fail(QStringLiteral("%1: <item> expected instead of <%2>").arg(where, xml.name()));
                rows << readRecord(xml, *field.nested, where).values().join(NestedFieldSeparator);
            }
            values[index] = rows.join(NestedRowSeparator);
            continue;
        }
        values[index] = wireValue(field.type, elementText(xml, where), where);
    }
    return Record(&type, values);
}

void readTable(QXmlStreamReader &xml, ModuleCall &call, const Parameter &p, const QString &name)
{
    TableValue &table = call.table(name);
    // Clearing first makes a table element that is sent twice replace the earlier rows instead of
    // adding to them.
    table.clear();
    // Marked before the rows are read, so an empty table element counts as sent too.
    // ResponseWriter asks for this mark when it decides which tables a captured answer contains.
    call.markSent(name);
    while (xml.readNextStartElement()) {
        if (xml.name() != u"item")
            fail(QStringLiteral("%1: <item> expected instead of <%2>").arg(name, xml.name()));
        table.append(readRecord(xml, *p.type.structure, name));
    }
}

void readParameters(QXmlStreamReader &xml, ModuleCall &call, QSet<QString> &given)
{
    const Module &module = call.module();
    while (xml.readNextStartElement()) {
        const QString name = abapName(xml.name());
        const Parameter *p = module.param(name);
        if (!p)
            fail(QStringLiteral("%1 has no parameter %2").arg(module.decl.name, name));
        switch (p->decl.kind) {
        case ParamKind::Export:
            xml.skipCurrentElement(); // a client may send exports along; they carry nothing in
            break;
        case ParamKind::Import:
        case ParamKind::Changing:
            // Only import and changing parameters are noted; the set later tells
            // applyImportDefaults what the request supplied.
            given.insert(name);
            // The table test has to come first: a table parameter carries a structure as well, its
            // row type, and would otherwise be read as a single record.
            if (p->isTable())
                readTable(xml, call, *p, name);
            else if (p->type.structure)
                call.setStructure(name, readRecord(xml, *p->type.structure, name));
            else
                call.setScalar(name, wireValue(p->type.scalar, elementText(xml, name), name));
            break;
        case ParamKind::Tables:
            readTable(xml, call, *p, name);
            break;
        case ParamKind::Exception:
            break;
        }
    }
}

// Where readBody tells the function's name and its element's prefix (either may be null).
struct CallName
{
    QString *function;
    QString *prefix;
};

// The function call of a SOAP body into call, which must stay the only one;
// the reader is at <Body>.
void readBody(QXmlStreamReader &xml, const Dictionary &dictionary, const Database &database,
    const CallContext &context, CallName named, std::unique_ptr<ModuleCall> &call, QSet<QString> &given)
{
    while (xml.readNextStartElement()) {
        // The call is owned by readRequest and outlives one run of this function, so a second call
        // is refused even when it stands in a second Body element.
        if (call)
            fail(QStringLiteral("More than one function call in the SOAP body"));
        if (xml.namespaceUri() != QStringView(RfcNamespace))
            fail(QStringLiteral("<%1> is no function call of namespace %2")
                     .arg(xml.qualifiedName(), QStringView(RfcNamespace)));
        const QString name = abapName(xml.name());
        // Name and prefix are handed out before the lookup and before any parameter is read, so
        // the caller has them for its fault answer when one of these steps throws.
        if (named.function)
            *named.function = name;
        if (named.prefix)
            *named.prefix = xml.prefix().toString();
        const Module *module = dictionary.module(name);
        if (!module)
            fail(QStringLiteral("Function module \"%1\" not found").arg(name));
        call = std::make_unique<ModuleCall>(*module, dictionary, database, context);
        readParameters(xml, *call, given);
    }
}

} // namespace

QString wireName(const QString &abapName)
{
    // A slash is not allowed in an XML name. "/ABC/READ" becomes "_-ABC_-READ"; the replacement
    // works in place, hence the copy.
    return QString(abapName).replace(u'/', QStringLiteral("_-"));
}

QString abapName(QStringView wireName)
{
    // Undoes wireName for names that have no "_-" of their own.
    return wireName.toString().replace(QStringLiteral("_-"), QStringLiteral("/"));
}

std::unique_ptr<ModuleCall> readRequest(const QByteArray &body, const Dictionary &dictionary,
    const Database &database, const CallContext &context, QString *function, QString *prefix)
{
    QXmlStreamReader xml(body);
    // The error flag is looked at only after one of the tests failed, to tell broken XML from a
    // sound document with another root element.
    if (!xml.readNextStartElement() || xml.namespaceUri() != QStringView(SoapEnvelopeNamespace)
        || xml.name() != u"Envelope")
        fail(xml.hasError() ? QStringLiteral("Request is no XML: %1").arg(xml.errorString())
                            : QStringLiteral("Request is no SOAP envelope"));

    std::unique_ptr<ModuleCall> call;
    QSet<QString> given;
    while (xml.readNextStartElement()) {
        const bool soap = xml.namespaceUri() == QStringView(SoapEnvelopeNamespace);
        // Header content is skipped unread, whatever it holds.
        if (soap && xml.name() == u"Header") {
            xml.skipCurrentElement();
            continue;
        }
        if (!soap || xml.name() != u"Body")
            fail(QStringLiteral("Unexpected element <%1> in the SOAP envelope").arg(xml.qualifiedName()));
        readBody(xml, dictionary, database, context, { function, prefix }, call, given);
    }
    // readNextStartElement returns false on a parser error just as it does at an end tag, so the
    // loops above also end quietly on a truncated request. Reading on to the end brings such an
    // error, or one behind the envelope, to light; without this check a table cut off halfway
    // would pass as a shorter one.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    if (xml.hasError())
        fail(QStringLiteral("Request is no well-formed XML: %1").arg(xml.errorString()));
    // Comes after the XML check, so that a broken document is reported as broken and not as one
    // without a call.
    if (!call)
        fail(QStringLiteral("No function call in the SOAP body"));

    // Has to wait until the whole body is read, because only then is the set of given names
    // complete.
    call->applyImportDefaults(given);
    return call;
}

} // namespace sapsim
