// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>

namespace sap::soap {

inline constexpr char16_t SoapRfcPath[] = u"/sap/bc/soap/rfc";

// The address of the SOAP-RFC service. An application server that is an
// http:// or https:// URL is taken as it is (with the service path when it has
// no path); any other is a host reached by HTTPS on port 443<NN>, NN the
// two-digit system number. A non-empty client goes along as sap-client.
// Throws sap::SapError when no address can be formed.
QUrl SoapEndpoint(const QString &applicationServer, std::int32_t systemNumber, const QString &client);

// An absolute address as it may be shown or logged: without a user or
// password in it, whoever put them there. Empty when it is no absolute address.
QString WithoutUserInfo(const QByteArray &address);

} // namespace sap::soap
