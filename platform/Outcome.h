// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

namespace platform {

// Why a step failed in a way its caller expects and handles (a rejected
// logon, a refused value). Programming errors are exceptions, not this.
struct Failure
{
    QString text;
};

// The answer of a step that can fail in an expected way: its value, or a
// failure with the text of why (which may be empty when nothing could say).
template <typename T = void> class Outcome
{
public:
    // Implicit, so that a step returns its value or a Failure as it is.
    Outcome(T value) // NOLINT(google-explicit-constructor)
        : m_value(std::move(value))
    { }
    Outcome(Failure failure) // NOLINT(google-explicit-constructor)
        : m_failure(std::move(failure.text))
    { }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Asking a failed outcome for its value is a programming error.
    const T &value() const
    {
        if (!m_value)
            throw std::logic_error("value of a failed outcome");
        return *m_value;
    }
    // Empty when ok().
    const QString &failure() const { return m_failure; }

private:
    std::optional<T> m_value;
    QString m_failure;
};

// Success, or a failure with its text.
template <> class Outcome<void>
{
public:
    Outcome() = default;
    Outcome(Failure failure) // NOLINT(google-explicit-constructor): a step returns a Failure as it is
        : m_ok(false)
        , m_failure(std::move(failure.text))
    { }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }
    // Empty when ok().
    const QString &failure() const { return m_failure; }

private:
    bool m_ok = true;
    QString m_failure;
};

} // namespace platform
