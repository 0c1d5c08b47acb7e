// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// What the parts of the answer reader (the envelope, the fault, the values)
// share: the envelope hands each element under the body's child to the part
// that reads it, and that part answers whether it reads the element or the
// envelope skips it whole (its children and text too).
namespace sap::soap {

enum class Element { Read, Skip };

// Refuses the answer; the first reason given is the one kept.
class Refusal
{
public:
    virtual void refuse(const std::string &why) = 0;

protected:
    ~Refusal() = default;
};

} // namespace sap::soap
