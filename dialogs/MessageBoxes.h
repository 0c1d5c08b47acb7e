// SPDX-License-Identifier: MIT
#pragma once

#include "store/Notices.h"

namespace dialogs {

// The program's boxes: modal for the whole application, over the active
// window. The program's start gives its session this sink.
class MessageBoxes final : public store::NoticeSink
{
public:
    void notice(const QString &text) override;
    bool confirm(store::Question kind, const QString &text) override;
    void error(const QString &text) override;
};

} // namespace dialogs
