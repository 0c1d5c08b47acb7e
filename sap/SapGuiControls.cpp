// SPDX-License-Identifier: MIT
// What the About box says of SAP GUI's controls.
#include <QCoreApplication>

#include "TransportChoice.h"

#ifdef _WIN32
#include "com/ComFactory.h"
#include "com/ComRegistration.h"
#endif

namespace sap {

QString SapGuiControlsReport()
{
#ifdef _WIN32
    switch (com::FunctionsControlRegistration()) {
    case com::ControlsRegistration::None:
        return QCoreApplication::translate("sap", "未找到 SAP GUI 的控件");
    case com::ControlsRegistration::Registered:
        return QCoreApplication::translate("sap", "SAP GUI 的控件已注册");
    case com::ControlsRegistration::Only32Bit:
        break;
    }
    // Registered for 32-bit programs only: a surrogate may still serve them.
    try {
        com::CreateComFactory()->createLogonControl();
        return QCoreApplication::translate("sap", "SAP GUI 的 32 位控件经代理进程 (DllSurrogate) 可用");
    } catch (const ControlsNeed32Bit &) {
        return ControlsNeed32BitText();
    } catch (const SapError &error) {
        return QString::fromUtf8(error.what());
    }
#else
    return QString();
#endif
}

} // namespace sap
