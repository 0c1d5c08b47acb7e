// SPDX-License-Identifier: MIT
// What the workbench window's tests share: the window over a database copy
// whose default profile logs on to a server (a kovalin-sapsim, or a host that
// scripted components stand for), scripted boxes, and the window's controls
// reached by their object names (those of the pages other than the first once
// the page has been opened, as a user opens it).
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/UnitFgrid.h"
#include "app/UnitMain.h"
#include "platform/ClientDataSet.h"
#include "sap/SapLogon.h"
#include "support/SapSimProcess.h"
#include "support/SapSimProfile.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/WindowActivation.h"
#include "support/WorkbenchPages.h"

class SimWorkbench
{
public:
    explicit SimWorkbench(const QString &server, const QString &password = SapSimProcess::password())
    {
        AddSapSimProfile(db, QStringLiteral("SIM"), server, password);
        window = std::make_unique<TFormMain>(db.folder());
    }
    SimWorkbench(const SimWorkbench &) = delete;
    SimWorkbench &operator=(const SimWorkbench &) = delete;

    template <typename T> T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    // Opens the page by a click on its tab; false when it did not open.
    bool openPage(const QString &title) const { return OpenWorkbenchPage(*window, title); }
    // A control of that page, the page opened first; null when either is missing.
    template <typename T> T *onPage(const QString &title, const char *name) const
    {
        return openPage(title) ? child<T>(name) : nullptr;
    }
    QPlainTextEdit &log() const { return *child<QPlainTextEdit>("Memo_log"); }
    platform::ClientDataSet &dataSet(const char *name) const { return *child<platform::ClientDataSet>(name); }
    // The table page of the parameter; the test stops when there is none.
    TFrameGrid &page(const QString &name) const
    {
        for (store::TableFrame *frame : window->TableFrames())
            if (frame->tableName() == name)
                return *static_cast<TFrameGrid *>(frame);
        qFatal("no table page %s", qPrintable(name));
    }
    void press(const char *button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    void describe(const QString &name) const
    {
        window->Edit_frcname().setText(name);
        press("ButtonTest");
    }

    TestDatabase db;
    ScriptedNotices boxes;
    std::unique_ptr<TFormMain> window;
};

// A workbench made and shown as the program makes it, and made active; null
// when it could not be made active.
inline std::unique_ptr<SimWorkbench> StartShownWorkbench(const QString &server)
{
    auto bench = std::make_unique<SimWorkbench>(server);
    bench->window->show();
    if (!ActivateWindow(*bench->window))
        return nullptr;
    return bench;
}

// The notice of a logon with a wrong password: the fixed text, then the
// transport's reason.
inline QString refusedLogonNotice()
{
    return sap::LogonFailedText()
        + (TransportUnderTest() == TestTransport::Rfc
                ? QStringLiteral("\nRFC_LOGON_FAILURE: Name or password is incorrect (repeat logon)")
                : QStringLiteral("\n登录被拒绝 (HTTP 401): 用户、密码或客户端未被接受"));
}

// The messages of the log pane's entries, in order (separator and empty
// lines left out, and the lines naming a transport, which differ by transport).
inline QStringList logMessages(const QPlainTextEdit &log)
{
    QStringList messages;
    for (const QString &line : log.toPlainText().split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(QStringLiteral("================="))
            && !line.startsWith(TFormMain::TransportLinePrefix()))
            messages << line;
    return messages;
}

// The lines of the log that name the transport a logon went through.
inline QStringList transportLines(const QPlainTextEdit &log)
{
    QStringList lines;
    for (const QString &line : log.toPlainText().split(u'\n'))
        if (line.startsWith(TFormMain::TransportLinePrefix()))
            lines << line.mid(TFormMain::TransportLinePrefix().size());
    return lines;
}
