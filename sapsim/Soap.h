// SPDX-License-Identifier: MIT
#pragma once

#include "sapsim/ModuleCall.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QXmlStreamWriter>

#include <memory>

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
std::unique_ptr<ModuleCall> readRequest(const QByteArray &body, const Dictionary &dictionary,
    const Database &database, const CallContext &context, QString *function);

// Writes the answer of a finished call piece by piece, so that large (or
// generated) tables stream out without being held as text.
class ResponseWriter
{
public:
    explicit ResponseWriter(std::unique_ptr<ModuleCall> call);
    ~ResponseWriter();
    ResponseWriter(const ResponseWriter &) = delete;
    ResponseWriter &operator=(const ResponseWriter &) = delete;

    bool atEnd() const { return m_done; }
    // At least `budget` bytes unless the answer ends first.
    QByteArray next(qsizetype budget = 256 * 1024);
    QByteArray all();

private:
    void writeParameter(const Parameter &p);
    void writeRecord(const Structure &type, const Row &row);
    const QStringList &wireNames(const Structure &type);
    QByteArray take();

    std::unique_ptr<ModuleCall> m_call;
    QList<const Parameter *> m_outputs;
    QHash<const Structure *, QStringList> m_wireNames;
    QString m_text; // written as text and encoded per piece: cheaper than a device
    QXmlStreamWriter m_xml;
    qsizetype m_output = 0;
    qsizetype m_row = -1; // -1: the current table's start tag is not written yet
    bool m_done = false;
    bool m_declared = false;
};

QByteArray abapFault(const QString &function, const AbapException &exception);
QByteArray systemFault(const QString &message);

} // namespace sapsim
