// SPDX-License-Identifier: MIT
// Saves pictures of the workbench for the documentation: the window as it
// opens, after describing STFC_STRUCTURE against a local kovalin-sapsim, the
// list a search for STFC* opens, the log and status bar after a BAPI that
// answered with an error message, and the About box. Works on a temporary copy of the delivered database.
//
//   kovalin-screenshots <folder>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

#include "app/Program.h"
#include "app/UnitAbout.h"
#include "app/UnitMain.h"
#include "dialogs/UnitFuncSearch.h"
#include "platform/ClientDataSet.h"
#include "store/PasswordProtection.h"
#include "support/SapSimProcess.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"

namespace {

bool save(QWidget &widget, const QDir &folder, const QString &name)
{
    QTest::qWait(200); // let the window settle before it is painted
    const QString path = folder.filePath(name);
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovalin"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: kovalin-screenshots <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return 1;
    // The password key of this run stays out of the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);

    SapSimProcess sim;
    if (!sim.start()) {
        std::fprintf(stderr, "kovalin-sapsim did not start: %s\n", qPrintable(sim.standardError()));
        return 1;
    }
    TestDatabase db;
    if (!db.isValid())
        return 1;
    db.addProfile(QStringLiteral("SAPSIM"), sim.url(), QStringLiteral("00"), SapSimProcess::client(),
        SapSimProcess::user(), store::ProtectPassword(SapSimProcess::password()), true);
    ScriptedNotices boxes; // nothing should be shown; a box must not stop the run

    const auto workbench = app::StartWorkbench(db.folder());
    if (!QTest::qWaitForWindowExposed(workbench.get()))
        return 1;
    bool saved = save(*workbench, folder, QStringLiteral("workbench.png"));

    workbench->Edit_frcname().setText(QStringLiteral("STFC_STRUCTURE"));
    workbench->findChild<QPushButton *>(QStringLiteral("ButtonTest"))->click();
    auto *pages = workbench->findChild<QTabWidget *>(QStringLiteral("PageControl_"));
    saved = save(*workbench, folder, QStringLiteral("workbench-described-attributes.png")) && saved;
    pages->setCurrentIndex(1);
    saved = save(*workbench, folder, QStringLiteral("workbench-described.png")) && saved;
    pages->setCurrentIndex(3);
    saved = save(*workbench, folder, QStringLiteral("workbench-described-tables.png")) && saved;

    // A search: the list over the workbench.
    pages->setCurrentIndex(0);
    workbench->Edit_frcname().setText(QStringLiteral("STFC*"));
    workbench->findChild<QPushButton *>(QStringLiteral("ButtonTest"))->click();
    auto *search = workbench->findChild<TFormFuncSearch *>();
    if (!search || !QTest::qWaitForWindowExposed(search))
        return 1;
    saved = save(*search, folder, QStringLiteral("search.png")) && saved;
    search->reject();

    // A BAPI that reports an error in RETURN: the line under the execution, and the status bar.
    workbench->Edit_frcname().setText(QStringLiteral("BAPI_COMPANYCODE_GETDETAIL"));
    workbench->findChild<QPushButton *>(QStringLiteral("ButtonTest"))->click();
    auto *imports = workbench->findChild<platform::ClientDataSet *>(QStringLiteral("ClientDataSet_imp"));
    if (!imports || imports->recordCount() < 1)
        return 1;
    imports->moveTo(0);
    imports->edit();
    imports->setFieldByName(QStringLiteral("impValue"), QStringLiteral("9999"));
    imports->post();
    workbench->findChild<QPushButton *>(QStringLiteral("ButtonCALL"))->click();
    saved = save(*workbench, folder, QStringLiteral("workbench-bapi-message.png")) && saved;

    workbench->ToolButton_aboutClick();
    if (!QTest::qWaitForWindowExposed(workbench->FormAbout()))
        return 1;
    saved = save(*workbench->FormAbout(), folder, QStringLiteral("about.png")) && saved;

    for (const QString &text : boxes.notices + boxes.errors)
        std::fprintf(stderr, "box shown: %s\n", qPrintable(text));
    return saved && boxes.notices.isEmpty() && boxes.errors.isEmpty() ? 0 : 1;
}
