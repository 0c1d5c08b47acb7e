// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "Envelope.h"
#include "Metadata.h"

class QIODevice;

// The answer to a SOAP-RFC request, a response or a fault, read back into a
// function's values.
namespace sap::soap {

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
