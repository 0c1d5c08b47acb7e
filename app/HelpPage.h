// SPDX-License-Identifier: MIT
#pragma once

#include <QUrl>

namespace app {

// The online help page that "帮助" opens; a build setting (KOVALIN_HELP_URL).
QUrl HelpPageUrl();

} // namespace app
