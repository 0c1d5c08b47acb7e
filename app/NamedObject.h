// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1String>

namespace app {

// The object, given its designed name: tests and the table invocation find
// the workbench's controls and datasets by it.
template <typename Object> Object *named(Object *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace app
