// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "SapLogon.h"
#include "TransportInterface.h"

namespace sap {

// One remote operation's Functions control, made after a successful logon.
// Leaving the scope releases the control and then logs off, whatever happened
// in between. When the control cannot be created the constructor throws and
// nothing is released or logged off.
class FunctionsScope final
{
public:
    FunctionsScope()
        : m_control(Transport().createFunctionsControl())
    {
        if (!m_control)
            throw SapError("no functions control");
    }
    ~FunctionsScope()
    {
        m_control.reset();
        SapLogoff();
    }
    FunctionsScope(const FunctionsScope &) = delete;
    FunctionsScope &operator=(const FunctionsScope &) = delete;

    FunctionsControl &control() { return *m_control; }

private:
    std::unique_ptr<FunctionsControl> m_control;
};

} // namespace sap
