// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <string>

// Copies of a password are overwritten before their memory goes back, so
// that a freed block holds none of it.
namespace sap {

template <typename Container> void Wipe(Container &secret)
{
    std::fill(secret.begin(), secret.end(), typename Container::value_type());
    secret.clear();
}

// Qt's containers share their data: only a copy of its own is overwritten
// (writing to a shared one would copy it first).
template <typename QtText> void WipeQt(QtText &secret)
{
    if (secret.isDetached())
        std::fill(secret.data(), secret.data() + secret.size(), typename QtText::value_type());
    secret.clear();
}

// The one buffer a password is kept in on its way to a connection: taken from
// the text it came as (which is wiped at once), wiped when it goes, also when
// an error ends the logon on the way.
class Secret final
{
public:
    explicit Secret(QString &&clear)
        : m_text(reinterpret_cast<const char16_t *>(clear.constData()), std::size_t(clear.size()))
    {
        WipeQt(clear);
    }
    explicit Secret(const QString &clear)
        : m_text(reinterpret_cast<const char16_t *>(clear.constData()), std::size_t(clear.size()))
    { }
    ~Secret() { Wipe(m_text); }
    Secret(const Secret &) = delete;
    Secret &operator=(const Secret &) = delete;

    const std::u16string &text() const { return m_text; }

private:
    std::u16string m_text;
};

} // namespace sap
