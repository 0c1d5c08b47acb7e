// SPDX-License-Identifier: MIT
// A library that looks like SAP's NetWeaver RFC library by name and version
// but lacks most of its functions: the workbench must refuse it.
#include "sap/nwrfc/NwRfcApi.h"

using namespace nwrfc;

extern "C" {

KOVALIN_SAP_EXPORT const SAP_UC *KOVALIN_SAP_API RfcGetVersion(
    unsigned *major, unsigned *minor, unsigned *patch)
{
    *major = 7500;
    *minor = 0;
    *patch = 1;
    return KOVALIN_SAP_TEXT("7500.0.1 (incomplete)");
}

KOVALIN_SAP_EXPORT RFC_CONNECTION_HANDLE KOVALIN_SAP_API RfcOpenConnection(
    const RFC_CONNECTION_PARAMETER *, unsigned, RFC_ERROR_INFO *errorInfo)
{
    if (errorInfo)
        *errorInfo = RFC_ERROR_INFO { RFC_NOT_SUPPORTED, EXTERNAL_RUNTIME_FAILURE, {}, {}, {}, {}, {}, {}, {},
            {}, {} };
    return nullptr;
}

} // extern "C"
