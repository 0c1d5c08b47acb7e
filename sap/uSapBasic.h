// SPDX-License-Identifier: MIT
#pragma once

// The SAP side: logon, dictionary reads, invocation.
#include "DictionaryReads.h"
#include "FunctionInvocation.h"
#include "SapLogon.h"
