// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

#include "sapsim/ModuleCall.h"

namespace sapsim {

class Database;

inline constexpr char16_t SoapEnvelopeNamespace[] = u"http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char16_t RfcNamespace[] = u"urn:sap-com:document:sap:rfc:functions";

// A '/' in an ABAP name is written "_-" on the wire.
QString wireName(const QString &abapName);
QString abapName(QStringView wireName);

// Reads a SOAP-RFC request into a call of the module it names: imports,
// changing parameters and the tables it carries (converted from the wire
// forms), defaults for the imports left out. Throws SystemFailure for an
// unknown function, an unknown parameter or field, an unparseable value or
// XML that is not well-formed; *function is the function's name as soon as it
// is known.
// *prefix, when given, is the prefix the request wrote the function with.
std::unique_ptr<ModuleCall> readRequest(const QByteArray &body, const Dictionary &dictionary,
    const Database &database, const CallContext &context, QString *function, QString *prefix = nullptr);

// How one answer is written: the style, and the prefix of the function's
// namespace (rfc, or urn when the request used it and the style echoes it).
struct AnswerForm
{
    AnswerStyle style = AnswerStyle::Captured;
    QString prefix = QStringLiteral("rfc");

    static AnswerForm of(AnswerStyle style, const QString &requestPrefix);
};

// Appends XML to a text, escaped as the style writes it.
class XmlText
{
public:
    XmlText(QString &out, AnswerStyle style)
        : m_out(out)
        , m_style(style)
    { }
    void start(const QString &name) { m_out += u'<' + name + u'>'; }
    void end(const QString &name) { m_out += QStringLiteral("</") + name + u'>'; }
    void empty(const QString &name); // <X></X> or <X/>
    void element(const QString &name, const QString &text); // empty text as empty()
    void characters(const QString &text);
    void startEnvelope(); // declaration excluded
    void endEnvelope();
    QString soap(const char *name) const; // qualified name in the envelope's namespace

private:
    QString &m_out;
    AnswerStyle m_style;
};

// Writes the answer of a finished call piece by piece, so that large (or
// generated) tables stream out without being held as text.
class ResponseWriter
{
public:
    explicit ResponseWriter(std::unique_ptr<ModuleCall> call, AnswerForm form = {});
    ~ResponseWriter();
    ResponseWriter(const ResponseWriter &) = delete;
    ResponseWriter &operator=(const ResponseWriter &) = delete;

    bool atEnd() const { return m_done; }
    // At least `budget` bytes unless the answer ends first.
    QByteArray next(qsizetype budget = qsizetype { 256 } * 1024);
    QByteArray all();

private:
    void writeParameter(const Parameter &p);
    void writeRecord(const Structure &type, const Row &row);
    const QStringList &wireNames(const Structure &type);
    QByteArray take();

    std::unique_ptr<ModuleCall> m_call;
    AnswerForm m_form;
    QList<const Parameter *> m_outputs;
    QHash<const Structure *, QStringList> m_wireNames;
    QString m_text; // written as text and encoded per piece: cheaper than a device
    XmlText m_xml;
    QString m_response; // the qualified name of FUNC.Response
    qsizetype m_output = 0;
    qsizetype m_row = -1; // -1: the current table's start tag is not written yet
    bool m_done = false;
    bool m_declared = false;
};

QByteArray abapFault(const QString &function, const AbapException &exception, const AnswerForm &form = {});
QByteArray systemFault(const QString &message, const AnswerForm &form = {});
// The form SAP's own fault classes write: the text straight in <detail>.
QByteArray plainTextFault(
    const QString &code, const QString &text, const QString &detail, const AnswerForm &form = {});

} // namespace sapsim
