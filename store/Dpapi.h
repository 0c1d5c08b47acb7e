// SPDX-License-Identifier: MIT
#pragma once

// The Windows data protection API in the current user's scope, with no
// entropy and no prompt. Plain C++; Windows only.

#include <optional>
#include <string>
#include <string_view>

namespace store {

// What a blob's description says of the bytes it protects. Earlier versions
// protected a password's bytes in the ANSI code page and gave no description;
// this one protects its UTF-8 bytes and says so.
inline constexpr const wchar_t *Utf8PasswordDescription = L"Kovalin password, UTF-8";

struct UnprotectedBlob
{
    std::string bytes;
    std::wstring description;
};

// The protected blob of the bytes, with its description; throws
// std::runtime_error when Windows refuses to protect them.
std::string DpapiProtect(std::string_view bytes, const wchar_t *description = nullptr);
// The bytes and description, or nullopt when the blob is not this user's on
// this machine (or no blob at all).
std::optional<UnprotectedBlob> DpapiUnprotect(std::string_view blob);

// The stored form of a password: Base64 of the blob of its UTF-8 bytes, so
// that every character is kept, whatever the ANSI code page holds.
std::string ProtectForStorage(std::u16string_view password);
// The password of a stored form: a clear one (an earlier version's, its text
// as UTF-8) as it stands; a blob of this user's unprotected, its bytes read as
// UTF-8 when its description says so and in the ANSI code page when it has
// none (written by an earlier version); UnreadablePassword (saying why) for
// any other protected form.
std::u16string UnprotectStored(std::string_view stored);

} // namespace store
