// SPDX-License-Identifier: MIT
// Opening a page of the workbench window as a user does. Only the first page
// is made with the window; the others, and their controls, when first shown.
#pragma once

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// Clicks the tab titled `title` ("Attributes", "Import", "Export", "Tables")
// on the window's page control; true when that page is then the current one.
inline bool OpenWorkbenchPage(const QWidget &window, const QString &title)
{
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PageControl_"));
    if (!pages)
        return false;
    QTabBar *tabs = pages->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) != title)
            continue;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        return pages->currentIndex() == i;
    }
    qWarning("no page %s", qPrintable(title));
    return false;
}
