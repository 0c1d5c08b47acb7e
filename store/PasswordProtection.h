// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "StoredPassword.h"

namespace store {

// Base64 of the password's bytes protected for the current user. On Windows
// the data protection API in the user's scope (no entropy, no prompt) over the
// ANSI bytes; elsewhere libsodium secretbox over the UTF-8 bytes, stored as
// Base64(nonce || ciphertext), under a random 32-byte key in
// <GenericConfigLocation>/kovalin/password.key (mode 0600, created on first use).
// Throws std::runtime_error when the password cannot be protected (no key can
// be made or read): a clear password is never handed back for storing.
QString ProtectPassword(const QString &clear);
// The password of a stored text. A text in a protected form (see
// StoredPassword.h) is unprotected for this user, or UnreadablePassword is
// thrown: a protected text is never handed back as if it were the password,
// since sending it to SAP would count as a failed logon. Any other text is an
// earlier version's clear password and comes back as it stands. Never
// creates a key.
QString UnprotectPassword(const QString &stored);

// Where the per-user key lives off Windows (empty on Windows).
QString PasswordKeyPath();

} // namespace store
