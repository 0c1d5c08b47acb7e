// SPDX-License-Identifier: MIT
// Passwords under the Windows data protection API, and the stored forms that
// cannot be read on Windows saying so.
#include <doctest/doctest.h>

#include "store/Dpapi.h"
#include "store/StoredPassword.h"

#include <windows.h>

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

TEST_CASE("a password goes through DPAPI and back, every byte kept")
{
    const std::string passwords[] = {
        "Down1oad",
        std::string("\0with\0nul\0", 10),
        "\xd6\xd0\xce\xc4\xc3\xdc\xc2\xeb", // 中文密码 in the ANSI code page 936
        std::string(40, '\xff'), // as long as SAP allows
        "",
    };
    for (const std::string &password : passwords) {
        const std::string stored = store::ProtectForStorage(password);
        INFO("password of " << password.size() << " bytes");
        CHECK(store::ClassifyStoredPassword(stored) == store::StoredPasswordForm::Dpapi);
        CHECK(store::UnprotectStored(stored) == password);
        // Each protection is salted afresh.
        CHECK(store::ProtectForStorage(password) != stored);
    }
}

TEST_CASE("a clear password of an earlier version is used as it stands")
{
    for (const char *clear : { "Down1oad", "abcd", "Zm9v", "not base64!", "" })
        CHECK(store::UnprotectStored(clear) == clear);
}

TEST_CASE("a stored form that cannot be read on Windows says so and is never used as the password")
{
    // Written on Linux: Base64 of nonce, tag and ciphertext.
    const std::string sealed = store::Base64Encode(std::string(60, '\x7f'));
    CHECK(store::ClassifyStoredPassword(sealed) == store::StoredPasswordForm::Sealed);
    CHECK(Unreadable(sealed).find("protected on Linux") != std::string::npos);

    // Another user's blob, or a damaged one.
    std::string blob = *store::StrictBase64Decode(store::ProtectForStorage("Down1oad"));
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
