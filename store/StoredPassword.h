// SPDX-License-Identifier: MIT
#pragma once

// The stored form of a profile's password, apart from any library: what
// kind of text the PASSWD column holds. Plain C++, so the Windows test
// program builds it without Qt.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace store {

enum class StoredPasswordForm {
    Clear, // an earlier version's clear password, used as it stands
    Sealed, // libsodium secretbox under the per-user key file (Linux and others)
    Dpapi, // the Windows data protection API's blob
};

// The canonical Base64 of the bytes, and its strict reverse: nullopt for a
// text that is not exactly the canonical Base64 of what it decodes to.
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> StrictBase64Decode(std::string_view text);

// A text is a protected form when it is strict Base64 of at least 40 bytes
// (the smallest sealed form: 24 bytes of nonce and 16 of tag; a DPAPI blob
// is always longer). Such a text has at least 56 characters, more than any
// SAP password may have (40), so it is never a clear password. A DPAPI blob
// begins with its format version 1 as a little-endian 32-bit number; a
// sealed form begins with a random nonce. The decoded bytes go to `bytes`.
StoredPasswordForm ClassifyStoredPassword(std::string_view stored, std::string *bytes = nullptr);

// A stored password in a protected form that cannot be read here: another
// user's or machine's, or written on the other platform (a DPAPI blob off
// Windows, a sealed form on Windows). The text says which and what to do.
class UnreadablePassword : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws UnreadablePassword for a protected form this platform could not
// open; `keyPath` names the key file where there is one.
[[noreturn]] void ThrowUnreadable(StoredPasswordForm form, const std::string &keyPath = std::string());

} // namespace store
