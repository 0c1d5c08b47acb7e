// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include "sap/nwrfc/NwRfcApi.h"

// Filling the caller's RFC_ERROR_INFO the way SAP's library does: code and
// group, a key, a message, and for ABAP messages their class, type, number and
// variables; every text NUL-terminated and cut to its array. NULL is accepted.
namespace standin {

// Fills the caller's error structure and returns the matching code, so that an API function can
// report and leave in one statement. Ok and Fail reset the whole structure first, and the named
// failures are Fail with a fixed code, group and key. SetAbapMessage adds to what is there, so it
// has to come after Fail. CopyText and FromUc convert between QString and SAP_UC arrays; a target
// of 4 units takes at most 3 and the NUL.
template <std::size_t N> void CopyText(const QString &text, nwrfc::SAP_UC (&target)[N])
{
    const qsizetype size = qMin<qsizetype>(text.size(), N - 1);
    for (qsizetype i = 0; i < size; ++i)
        target[i] = nwrfc::SAP_UC(text.at(i).unicode());
    target[size] = 0;
}

// A negative length means the text ends at its NUL. With a length given, exactly that many units
// are taken without looking for a NUL, as fixed-size fields need. A null pointer gives an empty
// string whatever the length.
inline QString FromUc(const nwrfc::SAP_UC *text, qsizetype length = -1)
{
    if (!text)
        return QString();
    if (length < 0) {
        length = 0;
        while (text[length])
            ++length;
    }
    return QString(reinterpret_cast<const QChar *>(text), length);
}

// Success: code RFC_OK, everything else empty.
inline nwrfc::RFC_RC Ok(nwrfc::RFC_ERROR_INFO *info)
{
    if (info)
        *info = nwrfc::RFC_ERROR_INFO {};
    return nwrfc::RFC_OK;
}

inline nwrfc::RFC_RC Fail(nwrfc::RFC_ERROR_INFO *info, nwrfc::RFC_RC code, nwrfc::RFC_ERROR_GROUP group,
    const QString &key, const QString &message)
{
    // The code is returned even when the caller passed no structure, so the failure is still seen.
    if (info) {
        *info = nwrfc::RFC_ERROR_INFO {};
        info->code = code;
        info->group = group;
        CopyText(key, info->key);
        CopyText(message, info->message);
    }
    return code;
}

inline void SetAbapMessage(nwrfc::RFC_ERROR_INFO *info, const QString &messageClass, const QString &type,
    const QString &number, const QStringList &variables = {})
{
    if (!info)
        return;
    CopyText(messageClass, info->abapMsgClass);
    CopyText(type, info->abapMsgType);
    CopyText(number, info->abapMsgNumber);
    CopyText(variables.value(0), info->abapMsgV1);
    CopyText(variables.value(1), info->abapMsgV2);
    CopyText(variables.value(2), info->abapMsgV3);
    CopyText(variables.value(3), info->abapMsgV4);
}

// The library's own failures (group EXTERNAL_RUNTIME_FAILURE).
inline nwrfc::RFC_RC InvalidParameter(nwrfc::RFC_ERROR_INFO *info, const QString &message)
{
    return Fail(info, nwrfc::RFC_INVALID_PARAMETER, nwrfc::EXTERNAL_RUNTIME_FAILURE,
        QStringLiteral("RFC_INVALID_PARAMETER"), message);
}

inline nwrfc::RFC_RC InvalidHandle(nwrfc::RFC_ERROR_INFO *info, const char *handleType)
{
    return Fail(info, nwrfc::RFC_INVALID_HANDLE, nwrfc::EXTERNAL_RUNTIME_FAILURE,
        QStringLiteral("RFC_INVALID_HANDLE"),
        QStringLiteral("An invalid handle '%1' was passed to the API call").arg(QLatin1String(handleType)));
}

inline nwrfc::RFC_RC BufferTooSmall(nwrfc::RFC_ERROR_INFO *info, const QString &field)
{
    return Fail(info, nwrfc::RFC_BUFFER_TOO_SMALL, nwrfc::EXTERNAL_RUNTIME_FAILURE,
        QStringLiteral("RFC_BUFFER_TOO_SMALL"),
        QStringLiteral("The buffer is too small for the value of field %1").arg(field));
}

inline nwrfc::RFC_RC ConversionFailure(nwrfc::RFC_ERROR_INFO *info, const QString &message)
{
    return Fail(info, nwrfc::RFC_CONVERSION_FAILURE, nwrfc::EXTERNAL_RUNTIME_FAILURE,
        QStringLiteral("RFC_CONVERSION_FAILURE"), message);
}

} // namespace standin
