// SPDX-License-Identifier: MIT
// Writes one default connection profile into a workbench database file, the
// password protected exactly as the workbench protects it. Used by the demo
// script to point a fresh copy of the delivered database at a local simulator.
//
//   kovalin-demo-profile <database file> <description> <server> <system number> <client> <user>
// The password is read from standard input, so it never shows in a process list.

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#include "platform/AdoQuery.h"
#include "store/LocalDatabase.h"
#include "store/PasswordProtection.h"
#include "store/Profiles.h"
#include "store/Workbench.h"

namespace {

// Just enough of a workbench for the database functions: they read the
// connection string through the program-wide reference.
class DemoWorkbench final : public store::Workbench
{
public:
    explicit DemoWorkbench(QString connectionString)
        : m_connectionString(std::move(connectionString))
    { }
    QString DbConnectionString() const override { return m_connectionString; }
    QString CurrentProfile() const override { return {}; }
    platform::AdoQuery &ADOQuery_tmp() override { return m_query; }
    QString Edit_frcnameText() const override { return {}; }
    void setEdit_frcnameText(const QString &) override { }
    void RefreshCaption() override { }

private:
    QString m_connectionString;
    platform::AdoQuery m_query;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kovalin"));
    const auto args = QCoreApplication::arguments();
    if (args.size() != 7) {
        std::fputs("usage: kovalin-demo-profile <database file> <description> <server> <system number> "
                   "<client> <user>  (password on standard input)\n",
            stderr);
        return 2;
    }
    const QString path = QFileInfo(args[1]).absoluteFilePath();
    QTextStream in(stdin);
    const QString password = in.readLine();

    DemoWorkbench workbench(store::ConnectionStringFor(path));
    store::SetFormMain(&workbench);
    auto &query = workbench.ADOQuery_tmp();
    const bool ok = store::WriteProfile(query,
        { QStringLiteral("NPL"), args[3], args[4], args[5], args[6], store::ProtectPassword(password),
            args[2], true });
    store::SetFormMain(nullptr);
    if (!ok) {
        std::fprintf(stderr, "kovalin-demo-profile: could not write the profile into %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
