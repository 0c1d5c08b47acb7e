// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>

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

} // namespace sap
