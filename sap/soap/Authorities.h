// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

// The certificate authorities a system's TLS certificate is checked against:
// the system's own bundle and, in addition, a company's authorities in ca.pem
// (PEM, any number of certificates) in the user's configuration folder,
// beside the password key. Verification is never turned off.
namespace sap::soap {

// <configuration folder>/kovalin/ca.pem, whether it exists or not.
QString CompanyAuthoritiesPath();

// The PEM text to trust: the system bundle's certificates, then the company's.
// Empty when the company bundle is missing or holds no certificate (the
// system's alone are trusted then).
QByteArray TrustedAuthorities(const QString &systemBundle, const QString &companyBundle);

// Makes the handle trust the system's and the company's authorities.
void TrustAuthorities(CURL *curl);

} // namespace sap::soap
