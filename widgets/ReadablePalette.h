// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

// A field or grid given a background of its own keeps its text readable on it
// under any desktop palette: wherever Base is set, Text is set with it. A
// dark desktop theme has light text, which on a fixed light background (the
// white of an edited field, the grey of a read-only one) would vanish.
namespace widgets {

// Black on a light background, white on a dark one.
QColor TextColourOn(const QColor &background);

// Base becomes background and Text text, in every colour group but Disabled,
// whose Text stays as the palette or the caller sets it.
void SetBaseAndText(QPalette &palette, const QColor &background, const QColor &text);
// As above, the text black or white, whichever reads on the background.
void SetBaseAndText(QPalette &palette, const QColor &background);

} // namespace widgets
