// SPDX-License-Identifier: MIT
#include "ComFactory.h"

#include "ComApartmentComponents.h"
#include "ComComponents.h"
#include "ComControls.h"
#include "ComRegistration.h"

namespace sap::com {

namespace {

class ComFactory final : public ComponentFactory
{
public:
    std::unique_ptr<LogonControl> createLogonControl() override
    {
        auto inner = m_apartment->run([] { return std::unique_ptr<LogonControl>(new ComLogonControl()); });
        return std::make_unique<ApartmentLogonControl>(m_apartment, std::move(inner));
    }
    std::unique_ptr<FunctionsControl> createFunctionsControl() override
    {
        return std::make_unique<PairedFunctionsControl>(
            "The Functions control takes only a connection of the Logon control");
    }

private:
    std::shared_ptr<Apartment> m_apartment = std::make_shared<Apartment>();
};

} // namespace

ControlsRegistration FunctionsControlRegistration()
{
    return ClassRegistration(FunctionsControlClassKey);
}

bool FunctionsControlRegistered()
{
    return FunctionsControlRegistration() != ControlsRegistration::None;
}

std::unique_ptr<ComponentFactory> CreateComFactory()
{
    return std::make_unique<ComFactory>();
}

} // namespace sap::com
