// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <curl/curl.h>

#include <string>
#include <string_view>

// What the requests to one endpoint (system and client) as one user share for
// the life of the process: connections kept alive, DNS answers, and the
// cookies the system sets (its security session SAP_SESSIONID_<SID>_<client>,
// sap-usercontext, MYSAPSSO2), sent back on every request. The cookies live in
// libcurl's cookie engine in memory only; nothing is ever written to disk.
namespace sap::soap {

// Attaches an easy handle to the share of endpoint (its full URL, sap-client
// included) and user, its cookie engine on. The cookies are dropped first
// when the password is not the one they were won with; it is compared
// through a salted hash that never leaves the process.
void AttachSessionShare(
    CURL *curl, const QString &endpoint, const std::string &user, std::string_view password);

// Drops every cookie of the handle's share: after a 401 the session is no good.
void DropSessionCookies(CURL *curl);

} // namespace sap::soap
