// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>

namespace sap::nwrfc {

// The library search's report (NwRfcLibrary.cpp, plain C++ and English, as
// the Windows pieces build it) in the language the user reads: each of its
// forms is a text of its own here, with the paths, version and missing
// functions carried over. A report of another form is shown as it stands.
QString ReportForUser(const std::string &report);

} // namespace sap::nwrfc
