// SPDX-License-Identifier: MIT
// Cutting text to a GBK byte size: the cut is a prefix of whole characters
// that fits, and one more character would not; the byte count is the sum of
// the characters' counts; a fitted field has no trailing blank.
#include <QList>

#include "platform/Gbk.h"
#include "tests/fuzz/FuzzInput.h"

using namespace platform;

namespace {

// The characters of a text, a surrogate pair as one.
QList<QStringView> Characters(QStringView text)
{
    QList<QStringView> characters;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length
            = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        characters.append(text.sliced(i, length));
        i += length;
    }
    return characters;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int maxBytes = input.below(80) - 2;
    const QString text = input.text() + input.text();

    const QList<QStringView> characters = Characters(text);
    int sum = 0;
    for (QStringView character : characters) {
        const int bytes = GbkByteLength(character);
        FUZZ_CHECK(bytes == 1 || bytes == 2);
        sum += bytes;
    }
    FUZZ_CHECK(GbkByteLength(text) == sum);

    const QString cut = CutToGbkBytes(text, maxBytes);
    FUZZ_CHECK(text.startsWith(cut));
    FUZZ_CHECK(GbkByteLength(cut) <= std::max(maxBytes, 0));
    const QList<QStringView> kept = Characters(cut);
    FUZZ_CHECK(kept.size() <= characters.size());
    if (kept.size() < characters.size()) {
        // Whole characters only, and as many as fit.
        FUZZ_CHECK(kept.isEmpty() || kept.back() == characters[kept.size() - 1]);
        FUZZ_CHECK(GbkByteLength(cut) + GbkByteLength(characters[kept.size()]) > maxBytes);
    }

    const QString field = FitTextField(text, maxBytes);
    FUZZ_CHECK(!field.endsWith(u' '));
    FUZZ_CHECK(field == DropTrailingBlanks(cut));
    return 0;
}
