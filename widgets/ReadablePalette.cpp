// SPDX-License-Identifier: MIT
#include "ReadablePalette.h"

namespace widgets {

QColor TextColourOn(const QColor &background)
{
    return background.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

void SetBaseAndText(QPalette &palette, const QColor &background, const QColor &text)
{
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, background);
}

void SetBaseAndText(QPalette &palette, const QColor &background)
{
    SetBaseAndText(palette, background, TextColourOn(background));
}

} // namespace widgets
