// SPDX-License-Identifier: MIT
#pragma once

namespace sap::soap {

// curl_global_init, once, with an allocator that overwrites every block
// before it goes back: libcurl copies the Authorization header into its
// request buffers, and a freed one must not keep it.
void InitialiseCurl();

// Overwrites the stack below the caller, where libcurl built and sent the
// last request (the Authorization header among it) in frames of its own.
void WipeStackBelow();

} // namespace sap::soap
