// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "Metadata.h"
#include "platform/CellStore.h"

// The SOAP-RFC envelope: a request built from a function's values. The answer
// is read back by AnswerParser.h.
namespace sap::soap {

inline constexpr char16_t SoapEnvelopeNamespace[] = u"http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char16_t RfcNamespace[] = u"urn:sap-com:document:sap:rfc:functions";

// The values of one parameter, in display form: a scalar's text, or the rows
// of a structure (always one) or table.
struct ParameterData
{
    std::optional<QString> scalar;
    platform::CellStore rows;
};
using FunctionData = std::vector<ParameterData>;

FunctionData MakeFunctionData(const FunctionInfo &info);

// Set import and changing values, structures with at least one set field, and
// every table parameter (at least as <NAME/>). Throws sap::SapError for a value
// that its type cannot take.
QByteArray BuildRequest(const FunctionInfo &info, const FunctionData &data);

} // namespace sap::soap
