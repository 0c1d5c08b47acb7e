// SPDX-License-Identifier: MIT
#include "HelpPage.h"

namespace app {

QUrl HelpPageUrl()
{
    return QUrl(QStringLiteral(KOVALIN_HELP_URL));
}

} // namespace app
