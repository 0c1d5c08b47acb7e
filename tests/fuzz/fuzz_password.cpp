// SPDX-License-Identifier: MIT
// Reading a stored password never fails on what a database may hold: a
// protected password reads back as it was, a protected form that does not
// open (damaged, another key's) is refused as unreadable, and any other text
// reads as the text itself.
#include <QTemporaryDir>

#include <cstdlib>

#include "store/PasswordProtection.h"
#include "store/StoredPassword.h"
#include "tests/fuzz/FuzzInput.h"

using namespace store;

namespace {

// The text itself when it is no protected form; refused when it is one.
bool ReadsAsItself(const QString &text)
{
    const bool isProtected = ClassifyStoredPassword(text.toStdString()) != StoredPasswordForm::Clear;
    try {
        return UnprotectPassword(text) == text && !isProtected;
    } catch (const UnreadablePassword &) {
        return isProtected;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The key is made in a folder of the run's own, never the user's.
    static QTemporaryDir config;
    static const bool configured = qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    FUZZ_CHECK(configured && config.isValid());

    FuzzInput input(data, size);
    const int mode = input.below(3);
    const QString text = mode == 0 ? input.text() : QString();
    const QString clear = input.rest();
    if (mode == 0) {
        // Whatever the database holds.
        FUZZ_CHECK(ReadsAsItself(text));
        return 0;
    }
    const QString stored = ProtectPassword(clear);
    FUZZ_CHECK(stored != clear || clear.isEmpty());
    FUZZ_CHECK(UnprotectPassword(stored) == clear);
    if (mode == 2 && !stored.isEmpty()) {
        // One character of the stored text changed: never read as a password.
        QString damaged = stored;
        const qsizetype at = qsizetype(size) % damaged.size();
        damaged[at] = damaged[at] == u'A' ? u'B' : u'A';
        FUZZ_CHECK(ReadsAsItself(damaged));
    }
    return 0;
}
