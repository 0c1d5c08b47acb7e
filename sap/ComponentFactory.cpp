// SPDX-License-Identifier: MIT
#include "SapComponents.h"

#include "TransportChoice.h"

#ifdef _WIN32
#include "com/ComFactory.h"
#endif

namespace sap {

namespace {

std::unique_ptr<ComponentFactory> DefaultFactory()
{
#ifdef _WIN32
    // SAP GUI's own controls where they are installed.
    if (com::FunctionsControlRegistered())
        return com::CreateComFactory();
#endif
    // SOAP-RFC, or RFC through SAP's NetWeaver RFC library, per profile.
    return CreateChoosingFactory();
}

std::unique_ptr<ComponentFactory> &InstalledFactory()
{
    static std::unique_ptr<ComponentFactory> factory;
    return factory;
}

} // namespace

ComponentFactory &Components()
{
    auto &factory = InstalledFactory();
    if (!factory)
        factory = DefaultFactory();
    return *factory;
}

std::unique_ptr<ComponentFactory> SetComponentFactory(std::unique_ptr<ComponentFactory> factory)
{
    auto previous = std::move(InstalledFactory());
    InstalledFactory() = std::move(factory);
    return previous;
}

} // namespace sap
