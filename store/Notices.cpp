// SPDX-License-Identifier: MIT
#include "Notices.h"

#include <QApplication>
#include <QMessageBox>

namespace store {
namespace {

// The program's boxes: modal for the whole application, over the active window.
class MessageBoxSink final : public NoticeSink
{
public:
    void notice(const QString &text) override
    {
        ask(QMessageBox::NoIcon, QCoreApplication::translate("store", "提示"), text, QMessageBox::Ok);
    }

    bool confirm(Question kind, const QString &text) override
    {
        switch (kind) {
        case Question::WarningOkCancel:
            return ask(QMessageBox::Warning, QCoreApplication::translate("store", "Warning"), text,
                       QMessageBox::Ok | QMessageBox::Cancel)
                == QMessageBox::Ok;
        case Question::InformationYesNo:
            return ask(QMessageBox::Information, QCoreApplication::translate("store", "提示"), text,
                       QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes;
        }
        return false;
    }

    void error(const QString &text) override
    {
        ask(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
    }

private:
    static int ask(QMessageBox::Icon icon, const QString &caption, const QString &text,
        QMessageBox::StandardButtons buttons)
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
};

std::unique_ptr<NoticeSink> &InstalledSink()
{
    static std::unique_ptr<NoticeSink> sink;
    return sink;
}

} // namespace

std::unique_ptr<NoticeSink> SetNoticeSink(std::unique_ptr<NoticeSink> sink)
{
    std::swap(InstalledSink(), sink);
    return sink;
}

NoticeSink &Notices()
{
    static MessageBoxSink messageBoxes;
    if (const auto &installed = InstalledSink())
        return *installed;
    return messageBoxes;
}

void ShowNotice(const QString &text)
{
    Notices().notice(text);
}

bool Confirm(Question kind, const QString &text)
{
    return Notices().confirm(kind, text);
}

void ShowError(const QString &text)
{
    Notices().error(text);
}

} // namespace store
