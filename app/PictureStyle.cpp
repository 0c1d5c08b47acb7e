// SPDX-License-Identifier: MIT
#include "PictureStyle.h"

#include <QApplication>

#include "Pictures.h"

namespace app {

// Swaps in drawn icons for the two tool bar extension buttons and leaves all other icons to the
// base style.
PictureStyle::PictureStyle(const QString &baseStyleName)
    : QProxyStyle(baseStyleName)
{ }

QIcon PictureStyle::standardIcon(
    StandardPixmap pixmap, const QStyleOption *option, const QWidget *widget) const
{
    switch (pixmap) {
    case SP_ToolBarHorizontalExtensionButton:
        return ToolBarExtensionIcon(Qt::Horizontal);
    case SP_ToolBarVerticalExtensionButton:
        return ToolBarExtensionIcon(Qt::Vertical);
    default:
        return QProxyStyle::standardIcon(pixmap, option, widget);
    }
}

void UsePictureStyle()
{
    if (qobject_cast<PictureStyle *>(QApplication::style()))
        return;
    // The base is created anew from its name, because setStyle deletes the style it replaces.
    QApplication::setStyle(new PictureStyle(QApplication::style()->name()));
}

} // namespace app
