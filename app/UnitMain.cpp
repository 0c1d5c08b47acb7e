// SPDX-License-Identifier: MIT
#include "UnitMain.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

#include "CallProgress.h"
#include "HelpPage.h"
#include "UnitAbout.h"
#include "dialogs/UnitConfig.h"
#include "dialogs/UnitRFCFuncList.h"
#include "dialogs/UnitSaveRFC.h"
#include "platform/AdoQuery.h"
#include "store/LocalDatabase.h"
#include "store/Notices.h"
#include "store/Profiles.h"

namespace {
const QString DesignCaption = QStringLiteral("KOVALIN");
} // namespace

TFormMain::TFormMain(const QString &folder, QWidget *parent)
    : QMainWindow(parent)
    , m_database(
          store::ChooseDatabaseFile(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(DesignCaption);
    resize(1008, 605);

    // The database driver loads while the window is built; the caption's
    // query (FormCreate) is the first to use it.
    const std::jthread driver
        = platform::AdoQuery::preloadDriver(store::ConnectionStringFor(m_database.path));
    m_adoQueryTmp = new platform::AdoQuery(this);
    m_adoQueryTmp->setObjectName(QStringLiteral("ADOQuery_tmp"));
    buildControls();
    connectHandlers();
    bindKeys();
    restoreWindow();
    m_callProgress = std::make_unique<app::CallProgressGuard>(this);

    store::SetFormMain(this);
    store::Guarded([this] { FormCreate(); });
}

TFormMain::~TFormMain()
{
    // The dialogs may still reach the workbench while they go.
    m_formAbout.reset();
    m_formSaverfc.reset();
    m_formRFCFuncList.reset();
    m_formConfig.reset();
    // The grids go before the datasets they show.
    delete takeCentralWidget();
    if (store::FormMain() == this)
        store::SetFormMain(nullptr);
}

void TFormMain::FormCreate()
{
    m_currentProfile.clear();
    if (QFileInfo(m_database.path).isFile()) {
        m_dbConnectionString = store::ConnectionStringFor(m_database.path);
    } else if (!m_database.failure.isEmpty()) {
        store::ShowNotice(tr("配置文件无法创建: %1\n(%2)").arg(m_database.path, m_database.failure));
        m_dbConnectionString.clear();
    } else {
        store::ShowNotice(tr("配置文件不存在."));
        m_dbConnectionString.clear();
    }
    RefreshCaption();
}

void TFormMain::RefreshCaption()
{
    const auto profile = store::ReadDefaultProfile(*m_adoQueryTmp);
    if (!profile) {
        // Logons use the default profile only: with none left, none is used,
        // rather than one the caption no longer names.
        setWindowTitle(tr("Kovalin [ 尚未配置默认服务器 ]"));
        m_currentProfile.clear();
        return;
    }
    setWindowTitle(QStringLiteral("Kovalin [") + profile->description + QStringLiteral(" ][ ")
        + profile->server + QStringLiteral(" ] "));
    m_currentProfile = profile->description;
}

QString TFormMain::Edit_frcnameText() const
{
    return m_ui.Edit_frcname->text();
}

void TFormMain::setEdit_frcnameText(const QString &name)
{
    m_ui.Edit_frcname->setText(name);
}

template <typename Form> Form &TFormMain::showForm(std::unique_ptr<Form> &form)
{
    if (!form) {
        form = std::make_unique<Form>();
        // A dialog is a window of its own; none keeps the program running
        // once the workbench has closed.
        form->setAttribute(Qt::WA_QuitOnClose, false);
    }
    form->show();
    form->raise();
    form->activateWindow();
    return *form;
}

actions::WorkbenchSets TFormMain::workbenchSets() const
{
    return { .imp = { *m_ui.ClientDataSet_imp, *m_ui.DataSource_imp },
        .imps = { *m_ui.ClientDataSet_imps, *m_ui.DataSource_imps },
        .exp = { *m_ui.ClientDataSet_exp, *m_ui.DataSource_exp },
        .exps = { *m_ui.ClientDataSet_exps, *m_ui.DataSource_exps },
        .tab = { *m_ui.ClientDataSet_tab, *m_ui.DataSource_tab },
        .frames = m_tableFrames };
}

void TFormMain::ToolButton_cfgClick()
{
    store::Guarded([this] { showForm(m_formConfig); });
}

void TFormMain::ToolButton_aboutClick()
{
    store::Guarded([this] { showForm(m_formAbout).setDatabaseFile(m_database.path); });
}

void TFormMain::ToolButton8Click()
{
    // Whether a browser could be started is not reported.
    store::Guarded([] { QDesktopServices::openUrl(app::HelpPageUrl()); });
}

void TFormMain::SpeedButton_LISTClick()
{
    store::Guarded([this] { showForm(m_formRFCFuncList); });
}

void TFormMain::Button1Click()
{
    store::Guarded([this] {
        if (m_ui.Edit_func->text().isEmpty())
            return;
        showForm(m_formSaverfc);
    });
}
