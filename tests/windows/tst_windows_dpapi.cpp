// SPDX-License-Identifier: MIT
// Passwords under the Windows data protection API, and the stored forms that
// cannot be read on Windows saying so.
#include <windows.h>
#include <doctest/doctest.h>

#include <optional>

#include "store/Dpapi.h"
#include "store/StoredPassword.h"

namespace {

std::string Unreadable(std::string_view stored)
{
    try {
        store::UnprotectStored(stored);
    } catch (const store::UnreadablePassword &error) {
        return error.what();
    }
    return "<read>";
}

} // namespace

namespace {

// A text in the ANSI code page, as earlier versions protected a password;
// nullopt when the code page cannot hold every character of it.
std::optional<std::string> Ansi(std::u16string_view text)
{
    const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
    BOOL lost = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), nullptr, 0, nullptr, &lost);
    std::string bytes(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), bytes.data(), length, nullptr, &lost);
    if (lost)
        return std::nullopt;
    return bytes;
}

} // namespace

TEST_CASE("a password goes through DPAPI and back, every character kept")
{
    const std::u16string passwords[] = {
        u"Down1oad",
        std::u16string(u"\0with\0nul\0", 10),
        u"中文密码😀", // outside most ANSI code pages, and a character beyond the BMP
        u"Пароль€ß",
        std::u16string(40, u'\uffef'), // as long as SAP allows
        u"",
    };
    // The fixture holds: the ANSI route of earlier versions loses characters here.
    REQUIRE_FALSE(Ansi(passwords[2]).has_value());
    for (const std::u16string &password : passwords) {
        const std::string stored = store::ProtectForStorage(password);
        INFO("password of " << password.size() << " UTF-16 units");
        CHECK(store::ClassifyStoredPassword(stored) == store::StoredPasswordForm::Dpapi);
        CHECK(store::UnprotectStored(stored) == password);
        // The blob holds the UTF-8 bytes and says so.
        const auto blob = store::DpapiUnprotect(*store::StrictBase64Decode(stored));
        REQUIRE(blob.has_value());
        CHECK(blob->description == store::Utf8PasswordDescription);
        // Each protection is salted afresh.
        CHECK(store::ProtectForStorage(password) != stored);
    }
    CHECK(store::DpapiUnprotect(*store::StrictBase64Decode(store::ProtectForStorage(u"中文密码😀")))->bytes
        == "\xe4\xb8\xad\xe6\x96\x87\xe5\xaf\x86\xe7\xa0\x81\xf0\x9f\x98\x80");
}

TEST_CASE("a password an earlier version protected in the ANSI code page is still read")
{
    for (const std::u16string password : { u"Down1oad", u"caf\u00e9", u"\u4e2d\u6587", u"" }) {
        const auto ansi = Ansi(password);
        if (!ansi)
            continue; // this code page cannot hold it, so no earlier version stored it
        INFO("password of " << password.size() << " UTF-16 units");
        // What earlier versions wrote: the blob of the ANSI bytes, no description.
        const std::string stored = store::Base64Encode(store::DpapiProtect(*ansi));
        CHECK(store::ClassifyStoredPassword(stored) == store::StoredPasswordForm::Dpapi);
        CHECK(store::UnprotectStored(stored) == password);
    }
}

TEST_CASE("a clear password of an earlier version is used as it stands")
{
    for (const char16_t *clear : { u"Down1oad", u"abcd", u"Zm9v", u"not base64!", u"" }) {
        const std::u16string text(clear);
        CHECK(store::UnprotectStored(std::string(text.begin(), text.end())) == text);
    }
    CHECK(store::UnprotectStored("\xe5\xaf\x86\xe7\xa0\x81") == u"密码"); // as the database hands it over
}

TEST_CASE("a stored form that cannot be read on Windows says so and is never used as the password")
{
    // Written on Linux: Base64 of nonce, tag and ciphertext.
    const std::string sealed = store::Base64Encode(std::string(60, '\x7f'));
    CHECK(store::ClassifyStoredPassword(sealed) == store::StoredPasswordForm::Sealed);
    CHECK(Unreadable(sealed).find("protected on Linux") != std::string::npos);

    // Another user's blob, or a damaged one.
    std::string blob = *store::StrictBase64Decode(store::ProtectForStorage(u"Down1oad"));
    blob[blob.size() - 1] = char(blob[blob.size() - 1] ^ 1);
    const std::string damaged = store::Base64Encode(blob);
    CHECK(Unreadable(damaged).find("another user or machine") != std::string::npos);
    CHECK(Unreadable(damaged).find("Type the password again") != std::string::npos);
}

TEST_CASE("only canonical Base64 decodes")
{
    CHECK(store::StrictBase64Decode("Zm9v") == std::string("foo"));
    CHECK(store::StrictBase64Decode("Zm8=") == std::string("fo"));
    CHECK(store::StrictBase64Decode("Zg==") == std::string("f"));
    for (const char *text : { "", "Zm9", "Zm9v=", "Zh==", "Zm8", "Z===", "====", "Zm 9v", "Zm9v\n", "Zm=v" })
        CHECK_FALSE(store::StrictBase64Decode(text).has_value());
}
