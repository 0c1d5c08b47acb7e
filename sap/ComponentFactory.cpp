// SPDX-License-Identifier: MIT
#include "SapComponents.h"

#include "soap/SoapTransport.h"

namespace sap {

namespace {

std::unique_ptr<ComponentFactory> DefaultFactory()
{
#ifdef _WIN32
    // The COM transport to the SAP GUI's Logon and Functions controls goes
    // here: chosen when both controls are registered, else SOAP-RFC below.
#endif
    return soap::CreateSoapFactory();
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
