// SPDX-License-Identifier: MIT
#include "StoredPassword.h"

#include <array>

namespace store {

namespace {

// Tells a clear password from a protected one by its Base64 form and throws a platform-specific
// error for a protected one that cannot be opened. ClassifyStoredPassword decodes the text with
// StrictBase64Decode, which checks its result by encoding it again with Base64Encode, and then
// judges the length and the first four bytes. Nothing is decrypted here.
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t SmallestProtectedForm = 40;

int SextetOf(char c)
{
    const size_t at = Alphabet.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

} // namespace

std::string Base64Encode(std::string_view bytes)
{
    std::string text;
    // Each started group of three bytes gives four characters: 40 bytes need (40 + 2) / 3 * 4 =
    // 56.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = left > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const unsigned c = left > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        // Missing bytes count as zero: "A" (0x41) gives the group 0x410000, sextets 16 and 16, so
        // "QQ==".
        const unsigned group = a << 16 | b << 8 | c;
        text += Alphabet[group >> 18 & 63];
        text += Alphabet[group >> 12 & 63];
        text += left > 1 ? Alphabet[group >> 6 & 63] : '=';
        text += left > 2 ? Alphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::string> StrictBase64Decode(std::string_view text)
{
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts only at the end of the last group. Any other '=' reaches SextetOf, is not
        // in the alphabet and makes the text invalid.
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::array<int, 4> sextets {};
        for (int k = 0; k < 4 - padding; ++k) {
            sextets[size_t(k)] = SextetOf(text[i + size_t(k)]);
            if (sextets[size_t(k)] < 0)
                return std::nullopt;
        }
        // Sextets under the padding keep their initial zero. "QR==" also yields "A" here, but
        // encodes back to "QQ==" and is refused below.
        const unsigned group = unsigned(sextets[0]) << 18 | unsigned(sextets[1]) << 12
            | unsigned(sextets[2]) << 6 | unsigned(sextets[3]);
        bytes += char(group >> 16 & 0xff);
        if (padding < 2)
            bytes += char(group >> 8 & 0xff);
        if (padding < 1)
            bytes += char(group & 0xff);
    }
    // Canonical only: the bits that padding leaves over must be zero.
    if (Base64Encode(bytes) != text)
        return std::nullopt;
    return bytes;
}

StoredPasswordForm ClassifyStoredPassword(std::string_view stored, std::string *bytes)
{
    auto decoded = StrictBase64Decode(stored);
    // On this path `bytes` stays untouched.
    if (!decoded || decoded->size() < SmallestProtectedForm)
        return StoredPasswordForm::Clear;
    // The explicit length 4 keeps the zero bytes, at which a plain literal would end.
    const bool dpapi = decoded->compare(0, 4, std::string("\x01\x00\x00\x00", 4)) == 0;
    if (bytes)
        *bytes = std::move(*decoded);
    return dpapi ? StoredPasswordForm::Dpapi : StoredPasswordForm::Sealed;
}

void ThrowUnreadable(StoredPasswordForm form, const std::string &keyPath)
{
    const std::string again = " Type the password again and save the profile.";
#ifdef _WIN32
    (void)keyPath;
    // The other platform's form is told apart first; any other value falls through to the last
    // throw, so the function never returns.
    if (form == StoredPasswordForm::Sealed)
        throw UnreadablePassword(
            "The stored password was protected on Linux (with a key file of its own) and "
            "cannot be read on Windows."
            + again);
    throw UnreadablePassword(
        "The stored password was protected by Windows for another user or machine and cannot be read."
        + again);
#else
    if (form == StoredPasswordForm::Dpapi)
        throw UnreadablePassword(
            "The stored password was protected by Windows (DPAPI) and cannot be read here." + again);
    throw UnreadablePassword(
        "The stored password cannot be unprotected with this user's key (" + keyPath + ")." + again);
#endif
}

} // namespace store
