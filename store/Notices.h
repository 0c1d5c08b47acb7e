// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

// Every modal box of the program goes through this seam, so tests can answer
// boxes without a modal loop. The sink is the current session's; the program's
// start gives the session one that shows message boxes (widgets/MessageBoxes.h).
namespace store {

enum class Question {
    WarningOkCancel, // caption "Warning", warning symbol, OK / Cancel; true = OK
    InformationYesNo, // caption "提示", information symbol, Yes / No; true = Yes
};

class NoticeSink
{
public:
    virtual ~NoticeSink() = default;
    // A box captioned "提示" with one OK button and no icon.
    virtual void notice(const QString &text) = 0;
    // A confirmation; true when the user gave the affirmative answer.
    virtual bool confirm(Question kind, const QString &text) = 0;
    // The application's standard error box, showing an error's text: captioned
    // with the application's name, with the critical symbol and one OK button.
    virtual void error(const QString &text) = 0;
};

// Installs a sink in the current session (nullptr: the session's own one).
// Returns the previously installed sink, nullptr when the session's own one
// was in use.
std::unique_ptr<NoticeSink> SetNoticeSink(std::unique_ptr<NoticeSink> sink);
// A sink for where no one can be asked: the text goes to the console, every
// question is answered "no".
std::unique_ptr<NoticeSink> ConsoleNotices();
NoticeSink &Notices();

void ShowNotice(const QString &text);
bool Confirm(Question kind, const QString &text);
void ShowError(const QString &text);

// Runs a handler body; an exception escaping it is shown in the standard error
// box with its text and goes no further. Used at the edge of every handler.
template <typename Body> void Guarded(Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QCoreApplication::translate("store", "未知错误"));
    }
}

} // namespace store
