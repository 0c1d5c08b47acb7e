// SPDX-License-Identifier: MIT
#pragma once

// The Windows data protection API in the current user's scope, with no
// entropy and no prompt. Plain C++; Windows only.

#include <optional>
#include <string>
#include <string_view>

namespace store {

// The protected blob of the bytes; throws std::runtime_error when Windows
// refuses to protect them.
std::string DpapiProtect(std::string_view bytes);
// The bytes, or nullopt when the blob is not this user's on this machine
// (or no blob at all).
std::optional<std::string> DpapiUnprotect(std::string_view blob);

// The stored form of a password's ANSI bytes: Base64 of their blob.
std::string ProtectForStorage(std::string_view ansi);
// The ANSI bytes of a stored password: a clear one as it stands, a blob of
// this user's unprotected; UnreadablePassword (saying why) for any other
// protected form.
std::string UnprotectStored(std::string_view stored);

} // namespace store
