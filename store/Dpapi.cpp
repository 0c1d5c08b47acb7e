// SPDX-License-Identifier: MIT
#include "Dpapi.h"

#include <windows.h>

#include "StoredPassword.h"

// dpapi.h needs the types windows.h declares.
#include <dpapi.h>

#include <stdexcept>

namespace store {

namespace {

// Protects passwords for storage with the Windows data protection API and reads them back.
// ProtectForStorage encodes the protected blob as Base64; UnprotectStored classifies the stored
// text first and unprotects what is not clear. This helper only lends the view's memory to the
// API, which must not outlive the call, while TakeBlob copies a result that Windows allocated and
// frees it.
DATA_BLOB BlobOf(std::string_view bytes)
{
    return { DWORD(bytes.size()), reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data())) };
}

std::string TakeBlob(DATA_BLOB &blob, bool wipe)
{
    std::string bytes(reinterpret_cast<const char *>(blob.pbData), blob.cbData);
    // Set for unprotected bytes, so that the clear password does not remain in the freed memory.
    if (wipe)
        SecureZeroMemory(blob.pbData, blob.cbData);
    // The API allocates its output with LocalAlloc and leaves freeing it to the caller.
    LocalFree(blob.pbData);
    return bytes;
}

template <typename Text> void Wipe(Text &text)
{
    SecureZeroMemory(text.data(), text.size() * sizeof(typename Text::value_type));
    text.clear();
}

// Between UTF-16 and a code page (CP_UTF8, CP_ACP); nullopt when the bytes
// are not text of that code page.
std::optional<std::u16string> Decode(UINT codePage, const std::string &bytes)
{
    if (bytes.empty())
        return std::u16string();
    const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int length = MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::u16string text(size_t(length), u'\0');
    MultiByteToWideChar(
        codePage, flags, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
}

std::string Utf8(std::u16string_view text)
{
    if (text.empty())
        return {};
    const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
    const int length = WideCharToMultiByte(
        CP_UTF8, WC_ERR_INVALID_CHARS, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        throw std::runtime_error("The password is no valid text (a lone surrogate)");
    std::string bytes(size_t(length), '\0');
    WideCharToMultiByte(
        CP_UTF8, WC_ERR_INVALID_CHARS, wide, int(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

} // namespace

std::string DpapiProtect(std::string_view bytes, const wchar_t *description)
{
    DATA_BLOB in = BlobOf(bytes);
    DATA_BLOB out {};
    if (!CryptProtectData(&in, description, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw std::runtime_error("The password could not be protected for this user");
    return TakeBlob(out, false);
}

std::optional<UnprotectedBlob> DpapiUnprotect(std::string_view blob)
{
    DATA_BLOB in = BlobOf(blob);
    DATA_BLOB out {};
    LPWSTR description = nullptr;
    if (!CryptUnprotectData(&in, &description, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    UnprotectedBlob result;
    if (description) {
        result.description = description;
        LocalFree(description);
    }
    result.bytes = TakeBlob(out, true);
    return result;
}

std::string ProtectForStorage(std::u16string_view password)
{
    std::string bytes = Utf8(password);
    std::string stored;
    try {
        stored = Base64Encode(DpapiProtect(bytes, Utf8PasswordDescription));
    } catch (...) {
        Wipe(bytes);
        throw;
    }
    Wipe(bytes);
    return stored;
}

std::u16string UnprotectStored(std::string_view stored)
{
    std::string blob;
    const StoredPasswordForm form = ClassifyStoredPassword(stored, &blob);
    if (form == StoredPasswordForm::Clear) {
        // Bytes that are no UTF-8 were an ANSI text.
        auto clear = Decode(CP_UTF8, std::string(stored));
        return clear ? std::move(*clear) : Decode(CP_ACP, std::string(stored)).value_or(std::u16string());
    }
    // Tried whatever the form says: a sealed form's random nonce may begin
    // like a blob.
    auto unprotected = DpapiUnprotect(blob);
    if (!unprotected)
        ThrowUnreadable(form);
    const bool utf8 = unprotected->description == Utf8PasswordDescription;
    auto password = Decode(utf8 ? CP_UTF8 : CP_ACP, unprotected->bytes);
    Wipe(unprotected->bytes);
    if (!password)
        ThrowUnreadable(form);
    return std::move(*password);
}

} // namespace store
