// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Takes a fuzzer's bytes apart into the choices and texts a target needs.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    { }

    bool atEnd() const { return m_used >= m_size; }
    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_used++]; }
    int below(int bound) { return bound <= 0 ? 0 : int(byte()) % bound; }

    // Text of the next length byte's worth of input: UTF-16 units when the
    // length byte is odd (any unit, lone surrogates too), UTF-8 otherwise.
    QString text()
    {
        const std::uint8_t length = byte();
        const std::size_t bytes = std::min<std::size_t>(length >> 1, m_size - std::min(m_used, m_size));
        const char *from = reinterpret_cast<const char *>(m_data + m_used);
        m_used += bytes;
        if (length & 1) {
            QString wide;
            for (std::size_t i = 0; i + 1 < bytes; i += 2)
                wide += QChar(char16_t(std::uint8_t(from[i]) | std::uint8_t(from[i + 1]) << 8));
            return wide;
        }
        return QString::fromUtf8(from, qsizetype(bytes));
    }

    // Everything not yet taken, as UTF-8.
    QString rest()
    {
        const std::size_t from = std::min(m_used, m_size);
        m_used = m_size;
        return QString::fromUtf8(reinterpret_cast<const char *>(m_data + from), qsizetype(m_size - from));
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_used = 0;
};

// A property of the code under test that failed: report and stop, so that
// the fuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);            \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
