// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "Envelope.h"
#include "FaultReader.h"
#include "Metadata.h"

// The answer to a SOAP-RFC request, a response or a fault, read back into a
// function's values while it arrives, piece by piece, with libxml2's push
// parser (SAX, no DTD, no entities, no network), the plain rows of its
// tables by a scanner that reads them as libxml2 would (PlainRows.h).
// Nothing of the answer is held beyond what its values keep: text between
// elements is dropped as it comes, every value is bounded by what its type
// can hold, the answer as a whole by MaxAnswerBytes, and elements nest no
// deeper than MaxAnswerDepth.
namespace sap::soap {

// The largest answer read, counted as the parser receives it (after any
// Content-Encoding is undone).
inline constexpr qint64 MaxAnswerBytes = qint64(1) << 30;
// Elements deeper than this refuse the answer; an envelope needs about ten.
inline constexpr int MaxAnswerDepth = 64;

// How the rows of a table are read: by a scanner of plain rows where it can
// (see PlainRows.h), or all by libxml2. Both give the same outcome for every
// answer; the second is there to show it.
enum class RowReading { Scanned, Libxml2 };

class AnswerReader final
{
public:
    // A response replaces the received parameters of data (a table or value
    // it lacks becomes empty) once finish() accepted the whole answer; a
    // fault or a refusal leaves data alone.
    AnswerReader(const FunctionInfo &info, FunctionData &data, RowReading rows = RowReading::Scanned);
    ~AnswerReader();
    AnswerReader(const AnswerReader &) = delete;
    AnswerReader &operator=(const AnswerReader &) = delete;

    // Reads the next piece; false once the answer is refused (then failure()
    // says why and further pieces are ignored). Never throws.
    bool feed(const char *data, qsizetype size);
    bool refused() const;
    const std::string &failure() const;
    // The answer has ended: gives the fault, or nullopt for a response (data
    // updated). Throws sap::SapError when the answer was refused or is
    // incomplete: not XML, not UTF-8, truncated, no envelope, a DTD, a value
    // its type rejects or cannot hold.
    std::optional<Fault> finish();

private:
    class Handler;
    std::unique_ptr<Handler> m_handler;
};

// Reads a whole answer at once, as AnswerReader does.
std::optional<Fault> ParseAnswer(const QByteArray &answer, const FunctionInfo &info, FunctionData &data,
    RowReading rows = RowReading::Scanned);

} // namespace sap::soap
