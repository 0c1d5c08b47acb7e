// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "Metadata.h"
#include "RequestSource.h"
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
    // A table's rows to send that their owner keeps (a page's), read when the
    // request is written, in place of rows (empty then).
    const platform::CellStore *keptRows = nullptr;
    const platform::CellStore &sentRows() const { return keptRows ? *keptRows : rows; }
};
using FunctionData = std::vector<ParameterData>;

FunctionData MakeFunctionData(const FunctionInfo &info);

// The request of a call: set import and changing values, structures with at
// least one set field, and every table parameter (at least as <NAME/>).
// Written while it is read, a piece at a time, from info and data, which must
// stay as they are while it is in use. Made, it has counted its bytes; it
// throws sap::SapError then for a value that its type cannot take, before any
// byte has gone.
class Request final : public RequestSource
{
public:
    Request(const FunctionInfo &info, const FunctionData &data);
    ~Request() override;
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;

    qsizetype size() const override;
    qsizetype read(char *into, qsizetype room) override;
    void rewind() override;

private:
    struct Writer;
    std::unique_ptr<Writer> m_writer;
};

// The same request, whole.
QByteArray BuildRequest(const FunctionInfo &info, const FunctionData &data);

} // namespace sap::soap
