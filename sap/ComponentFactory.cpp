// SPDX-License-Identifier: MIT
#include "SessionState.h"
#include "TransportChoice.h"
#include "TransportInterface.h"

#ifdef _WIN32
#include "com/ComFactory.h"
#endif

namespace sap {

namespace {

std::unique_ptr<ComponentFactory> DefaultFactory()
{
    // Per profile: SOAP-RFC for an http(s) address; for a host, SAP GUI's own
    // controls where they are installed, else RFC through SAP's NetWeaver
    // RFC library, else SOAP-RFC.
#ifdef _WIN32
    if (com::FunctionsControlRegistered())
        return CreateChoosingFactory(com::CreateComFactory());
#endif
    return CreateChoosingFactory();
}

std::unique_ptr<ComponentFactory> &InstalledFactory()
{
    return State().factory;
}

} // namespace

ComponentFactory &Transport()
{
    auto &factory = InstalledFactory();
    if (!factory)
        factory = DefaultFactory();
    return *factory;
}

std::unique_ptr<ComponentFactory> SetTransport(std::unique_ptr<ComponentFactory> factory)
{
    auto previous = std::move(InstalledFactory());
    InstalledFactory() = std::move(factory);
    return previous;
}

} // namespace sap
