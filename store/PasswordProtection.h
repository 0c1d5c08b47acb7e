// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace store {

// Base64 of the password's bytes protected for the current user (DPAPI on
// Windows; elsewhere libsodium secretbox under a per-user key kept 0600 in the
// user's config directory, created on first use).
QString ProtectPassword(const QString &clear);
// The password, when the text is Base64 of bytes that unprotect for this
// user; otherwise the stored text itself.
QString UnprotectPassword(const QString &stored);

} // namespace store
