// SPDX-License-Identifier: MIT
#pragma once

// The free functions of the local side: database, datasets and rows, log,
// notices, password protection.
#include "ActivityLog.h"
#include "LocalDatabase.h"
#include "Notices.h"
#include "PasswordProtection.h"
#include "WorkbenchRows.h"
