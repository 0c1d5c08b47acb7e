// SPDX-License-Identifier: MIT
#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The text of ClientDataSet's values, back to back in blocks that are never
// moved or regrown, so that a store of many values never needs twice its size
// while it grows. A value is kept in Latin-1 when all its characters fit (one
// byte each), in UTF-16 otherwise.
class ClientDataSetValues
{
public:
    // Where a value stands: its first byte over all blocks and its length in
    // characters, the top bit of which marks UTF-16. The empty value is {0, 0}.
    struct Ref
    {
        quint32 place = 0;
        quint32 length = 0;
    };

    ClientDataSetValues();
    ~ClientDataSetValues();
    ClientDataSetValues(ClientDataSetValues &&) noexcept;
    ClientDataSetValues &operator=(ClientDataSetValues &&) noexcept;

    // Stores a copy of text; nullopt when the store has no room left (4 GiB).
    std::optional<Ref> add(QStringView text);
    std::optional<Ref> add(QLatin1StringView text);
    // Valid until the store is cleared or replaced.
    QAnyStringView view(Ref ref) const;
    static qsizetype bytes(Ref ref);
    qsizetype storedBytes() const { return qsizetype(m_end); }
    void clear();

private:
    // Room for a value of length characters, one or two bytes each.
    std::optional<Ref> reserve(qsizetype length, bool wide);
    char *at(quint32 place) const;

    static constexpr int BlockShift = 14;
    static constexpr quint64 BlockBytes = quint64(1) << BlockShift;

    std::vector<std::unique_ptr<char[]>> m_pieces;
    std::vector<char *> m_blocks; // a piece longer than a block stands for several blocks
    quint64 m_end = 0; // the place of the next value
};

} // namespace platform
