// SPDX-License-Identifier: MIT
#include "Notices.h"

#include "Session.h"

namespace store {
namespace {

// Where there is no one to show a box to: the text goes to the console and
// every question is answered "no".
class ConsoleSink final : public NoticeSink
{
public:
    void notice(const QString &text) override { say(QCoreApplication::translate("store", "提示"), text); }

    bool confirm(Question kind, const QString &text) override
    {
        say(kind == Question::WarningOkCancel ? QCoreApplication::translate("store", "Warning")
                                              : QCoreApplication::translate("store", "提示"),
            text);
        return false;
    }

    void error(const QString &text) override { say(QCoreApplication::applicationName(), text); }

private:
    static void say(const QString &caption, const QString &text)
    {
        qWarning("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
    }
};

} // namespace

std::unique_ptr<NoticeSink> ConsoleNotices()
{
    return std::make_unique<ConsoleSink>();
}

std::unique_ptr<NoticeSink> SetNoticeSink(std::unique_ptr<NoticeSink> sink)
{
    return CurrentSession().setNoticeSink(std::move(sink));
}

NoticeSink &Notices()
{
    return CurrentSession().notices();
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
