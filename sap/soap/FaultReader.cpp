// SPDX-License-Identifier: MIT
#include "FaultReader.h"

#include <algorithm>
#include <cstring>

#include "RowBuilder.h"

namespace sap::soap {

namespace {

// Fault texts are kept for the log up to this length; the rest is dropped.
constexpr qsizetype MaxFaultText = 4096;

bool EndsWith(const char *text, const char *suffix)
{
    const std::size_t length = std::strlen(text);
    const std::size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::memcmp(text + length - suffixLength, suffix, suffixLength) == 0;
}

} // namespace

FaultReader::FaultReader()
{
    m_stack.push_back({ Context::Fault });
}

Element FaultReader::push(Frame frame)
{
    m_stack.push_back(frame);
    // SAP's own fault classes write their text straight into detail.
    m_text = frame.context == Context::FaultText ? frame.text
        : frame.context == Context::Detail       ? &m_fault.detail
                                                 : nullptr;
    return Element::Read;
}

Element FaultReader::start(const char *name)
{
    switch (m_stack.back().context) {
    case Context::Fault:
        if (std::strcmp(name, "faultcode") == 0)
            return push({ Context::FaultText, &m_fault.code });
        if (std::strcmp(name, "faultstring") == 0)
            return push({ Context::FaultText, &m_fault.text });
        if (std::strcmp(name, "detail") == 0)
            return push({ Context::Detail });
        return Element::Skip;
    case Context::Detail:
        return startInDetail(name);
    case Context::Exception:
        return startInException(name);
    case Context::ExceptionMessage:
        return startInExceptionMessage(name);
    case Context::Error:
        return startInError(name);
    case Context::FaultText:
        // Markup inside a text: its own text is not part of it.
        return Element::Skip;
    }
    return Element::Skip;
}

// The exception may stand anywhere under detail; so may a system failure's rfc:Error.
Element FaultReader::startInDetail(const char *name)
{
    if (EndsWith(name, ".Exception"))
        return push({ Context::Exception });
    if (std::strcmp(name, "Error") == 0)
        return push({ Context::Error });
    return push({ Context::Detail });
}

Element FaultReader::startInException(const char *name)
{
    if (std::strcmp(name, "Name") == 0)
        return push({ Context::FaultText, &m_fault.exceptionName });
    if (std::strcmp(name, "Text") == 0)
        return push({ Context::FaultText, &m_fault.message });
    if (std::strcmp(name, "Message") == 0)
        return push({ Context::ExceptionMessage });
    return Element::Skip;
}

// An exception's <Message>: its text, class (ID), number and type.
Element FaultReader::startInExceptionMessage(const char *name)
{
    if (std::strcmp(name, "Text") == 0 && m_fault.message.isEmpty())
        return push({ Context::FaultText, &m_fault.message });
    if (std::strcmp(name, "ID") == 0)
        return push({ Context::FaultText, &m_fault.messageId });
    if (std::strcmp(name, "Number") == 0)
        return push({ Context::FaultText, &m_fault.messageNumber });
    if (std::strcmp(name, "Type") == 0)
        return push({ Context::FaultText, &m_fault.messageType });
    return Element::Skip;
}

Element FaultReader::startInError(const char *name)
{
    if (qstricmp(name, "message") == 0 && m_fault.message.isEmpty())
        return push({ Context::FaultText, &m_fault.message });
    if (qstricmp(name, "type") == 0 && m_fault.errorType.isEmpty())
        return push({ Context::FaultText, &m_fault.errorType });
    return Element::Skip;
}

void FaultReader::end()
{
    m_stack.pop_back();
    const Frame &top = m_stack.back();
    m_text = top.context == Context::FaultText ? top.text
        : top.context == Context::Detail       ? &m_fault.detail
                                               : nullptr;
}

void FaultReader::text(const char *utf8, int size)
{
    // Kept up to its bound, the rest dropped.
    if (m_text && m_text->size() < MaxFaultText)
        AppendUtf8(*m_text, utf8, std::min(qsizetype(size), MaxFaultText - m_text->size()));
}

Fault FaultReader::take(const QStringList &exceptions)
{
    for (QString *text : { &m_fault.code, &m_fault.text, &m_fault.exceptionName, &m_fault.message,
             &m_fault.errorType, &m_fault.detail })
        *text = text->trimmed();
    if (m_fault.exceptionName.isEmpty() && exceptions.contains(m_fault.text, Qt::CaseInsensitive))
        m_fault.exceptionName = m_fault.text.toUpper();
    return std::move(m_fault);
}

QString FaultSummary(const Fault &fault)
{
    if (fault.code == u"HTTP") // a status without a SOAP fault
        return fault.message.isEmpty() ? QStringLiteral("HTTP ") + fault.text : fault.message;
    QString message = fault.message;
    // As SAP's own tools write a message: "SV 029 E: Table T008X is not available".
    if (!fault.messageId.isEmpty()) {
        const QString head
            = QStringList { fault.messageId, fault.messageNumber, fault.messageType }.join(u' ').simplified();
        message = message.isEmpty() ? head : head + QStringLiteral(": ") + message;
    }
    if (!fault.errorType.isEmpty())
        message
            = message.isEmpty() ? fault.errorType : message + QStringLiteral(" (") + fault.errorType + u')';
    QStringList parts;
    for (const QString *part :
        { &fault.exceptionName, &std::as_const(message), &fault.text, &fault.detail }) {
        if (!part->isEmpty() && !parts.contains(*part))
            parts << *part;
    }
    if (parts.isEmpty())
        parts << fault.code;
    return parts.join(QStringLiteral(": "));
}

} // namespace sap::soap
