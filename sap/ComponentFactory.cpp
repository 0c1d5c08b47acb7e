// SPDX-License-Identifier: MIT
#include "SapComponents.h"

#include "soap/SoapTransport.h"

namespace sap {

namespace {

std::unique_ptr<ComponentFactory> DefaultFactory()
{
    // A COM factory for the registered SAP GUI controls belongs here on Windows
    // (#ifdef Q_OS_WIN: use it when the Logon and Functions controls are
    // registered, else fall through). Everywhere else: SOAP-RFC.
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
