// SPDX-License-Identifier: MIT
#include "Dpapi.h"

#include "StoredPassword.h"

#include <windows.h>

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

} // namespace

std::string DpapiProtect(std::string_view bytes)
{
    DATA_BLOB in = BlobOf(bytes);
    DATA_BLOB out {};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw std::runtime_error("The password could not be protected for this user");
    return TakeBlob(out, false);
}

std::optional<std::string> DpapiUnprotect(std::string_view blob)
{
    DATA_BLOB in = BlobOf(blob);
    DATA_BLOB out {};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    return TakeBlob(out, true);
}

std::string ProtectForStorage(std::string_view ansi)
{
    return Base64Encode(DpapiProtect(ansi));
}

std::string UnprotectStored(std::string_view stored)
{
    std::string blob;
    const StoredPasswordForm form = ClassifyStoredPassword(stored, &blob);
    if (form == StoredPasswordForm::Clear)
        return std::string(stored);
    // Tried whatever the form says: a sealed form's random nonce may begin
    // like a blob.
    auto ansi = DpapiUnprotect(blob);
    // ThrowUnreadable has to leave by an exception, as the value is dereferenced right after; the
    // form lets it say why.
    if (!ansi)
        ThrowUnreadable(form);
    return std::move(*ansi);
}

} // namespace store
