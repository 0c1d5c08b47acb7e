// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "AnswerPart.h"

// The fault part of the answer reader: what a SOAP fault says, its code and
// string and what its detail tells of an ABAP exception or a system failure.
namespace sap::soap {

struct Fault
{
    QString code; // faultcode
    QString text; // faultstring
    QString exceptionName; // <FUNC.Exception><Name>, for ABAP exceptions
    QString message; // the exception's text or the system failure's message
    QString messageId; // an exception raised with a message: its class (<Message><ID>),
    QString messageNumber; // number
    QString messageType; // and type, where the answer gives one
    QString errorType; // a system failure's <type>
    QString detail; // text written straight into <detail>
};

// The fault's texts in one line for the log: the exception's name, the
// message, the faultstring, the detail's own text, each once.
QString FaultSummary(const Fault &fault);

// Reads the elements under <Fault>; each text is kept up to a bound and the
// rest dropped, so no fault is refused for its length.
class FaultReader
{
public:
    FaultReader();

    Element start(const char *name);
    void end();
    void text(const char *utf8, int size);
    // The fault, its texts trimmed; an exception named only in faultstring
    // (as some systems do) is taken from there when the function has it.
    Fault take(const QStringList &exceptions);

private:
    enum class Context : std::uint8_t {
        Fault,
        FaultText, // faultcode, faultstring, or a text under detail
        Detail, // detail, or any element under it that is neither of the two below
        Exception, // <FUNC.Exception>
        ExceptionMessage, // its <Message>
        Error, // a system failure's rfc:Error
    };
    struct Frame
    {
        Context context;
        QString *text = nullptr; // FaultText: where its text goes
    };

    Element push(Frame frame);
    Element startInDetail(const char *name);
    Element startInException(const char *name);
    Element startInExceptionMessage(const char *name);
    Element startInError(const char *name);

    Fault m_fault;
    std::vector<Frame> m_stack;
    QString *m_text = nullptr; // where text goes now, if anywhere
};

} // namespace sap::soap
