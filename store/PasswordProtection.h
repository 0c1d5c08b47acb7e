// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace store {

// Base64 of the password's bytes protected for the current user. On Windows
// the data protection API in the user's scope (no entropy, no prompt) over the
// ANSI bytes; elsewhere libsodium secretbox over the UTF-8 bytes, stored as
// Base64(nonce || ciphertext), under a random 32-byte key in
// <GenericConfigLocation>/kovalin/password.key (mode 0600, created on first use).
// Throws std::runtime_error when the password cannot be protected (no key can
// be made or read): a clear password is never handed back for storing.
QString ProtectPassword(const QString &clear);
// The password, when the text is strict Base64 of bytes that unprotect for
// this user; otherwise the stored text itself. Never throws, never creates a key.
QString UnprotectPassword(const QString &stored);

// Where the per-user key lives off Windows (empty on Windows).
QString PasswordKeyPath();

} // namespace store
