// SPDX-License-Identifier: MIT
#pragma once

#include <QProxyStyle>

namespace app {

// The program's style: the platform's own, except that the tool bars' extension
// buttons show pictures drawn in code. The style's own extension pictures are
// files read through QImageReader, whose first use loads every image format
// plugin; nothing else in the workbench reads an image.
class PictureStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    explicit PictureStyle(const QString &baseStyleName);

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
};

// Makes PictureStyle, over the current style, the application's style (once).
void UsePictureStyle();

} // namespace app
