// SPDX-License-Identifier: MIT
#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace dialogs {
namespace {

int Ask(
    QMessageBox::Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // No widgets to show a box with: say it on the console and answer "no".
        qWarning("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
        return QMessageBox::NoButton;
    }
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

} // namespace

void MessageBoxes::notice(const QString &text)
{
    Ask(QMessageBox::NoIcon, QCoreApplication::translate("store", "提示"), text, QMessageBox::Ok);
}

bool MessageBoxes::confirm(store::Question kind, const QString &text)
{
    switch (kind) {
    case store::Question::WarningOkCancel:
        return Ask(QMessageBox::Warning, QCoreApplication::translate("store", "Warning"), text,
                   QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok;
    case store::Question::InformationYesNo:
        return Ask(QMessageBox::Information, QCoreApplication::translate("store", "提示"), text,
                   QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    return false;
}

void MessageBoxes::error(const QString &text)
{
    Ask(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

} // namespace dialogs
