// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "CellRows.h"
#include "Metadata.h"

class QIODevice;

// The SOAP-RFC envelope: a request built from a function's values, and the
// answer (a response or a fault) read back into them.
namespace sap::soap {

inline constexpr char16_t SoapEnvelopeNamespace[] = u"http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char16_t RfcNamespace[] = u"urn:sap-com:document:sap:rfc:functions";

// The values of one parameter, in display form: a scalar's text, or the rows
// of a structure (always one) or table.
struct ParameterData
{
    std::optional<QString> scalar;
    CellRows rows;
};
using FunctionData = std::vector<ParameterData>;

FunctionData MakeFunctionData(const FunctionInfo &info);

// Set import and changing values, structures with at least one set field, and
// every table parameter (at least as <NAME/>). Throws sap::SapError for a value
// that its type cannot take.
QByteArray BuildRequest(const FunctionInfo &info, const FunctionData &data);

struct Fault
{
    QString code; // faultcode
    QString text; // faultstring
    QString exceptionName; // <FUNC.Exception><Name>, for ABAP exceptions
    QString message; // the exception's text or the system failure's message
};

// Reads an answer envelope. A response replaces the received parameters of
// data (a table or value it lacks becomes empty) and gives nullopt; a fault
// gives the fault and leaves data alone. Throws sap::SapError for anything
// else: not XML, not UTF-8, truncated, no envelope, a value its type rejects.
std::optional<Fault> ParseAnswer(QIODevice &device, const FunctionInfo &info, FunctionData &data);
std::optional<Fault> ParseAnswer(const QByteArray &answer, const FunctionInfo &info, FunctionData &data);

} // namespace sap::soap
