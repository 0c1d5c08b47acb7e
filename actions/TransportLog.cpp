// SPDX-License-Identifier: MIT
#include "TransportLog.h"

#include "sap/SapLogon.h"

namespace actions {

QString TransportLog::line()
{
    const QString transport = sap::LastTransport();
    if (transport.isEmpty() || transport == m_named)
        return QString();
    m_named = transport;
    return sap::TransportLabel() + transport;
}

} // namespace actions
