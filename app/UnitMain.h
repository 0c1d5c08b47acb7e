// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

#include "actions/Description.h"
#include "actions/ExecuteAction.h"
#include "actions/TablePages.h"
#include "actions/TestDataAction.h"
#include "actions/TransportLog.h"
#include "actions/WorkbenchSets.h"
#include "sap/SapLogon.h"
#include "store/DatabaseLocation.h"
#include "store/TableFrame.h"
#include "store/Workbench.h"
#include "store/WorkbenchRows.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStringListModel;
class QTabWidget;
class QToolBar;
class QToolButton;
class TFormAbout;
class TFormConfig;
class TFormRFCFuncList;
class TFormSaverfc;
class TFrameGrid;

namespace app {
class CallProgressGuard;
struct ParameterPageSide;
}
namespace platform {
class AdoQuery;
class ClientDataSet;
class DataSource;
}
namespace widgets {
class DataGrid;
class LazyPage;
}

// The workbench window. It holds the program-wide values (the database's
// connection string, the default profile, the table pages), shows what the
// actions (describe, execute, search, test data) report, and owns the dialogs. It registers itself as the
// program-wide workbench for its lifetime.
class TFormMain final : public QMainWindow, public store::Workbench
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormMain)

public:
    // folder: the program's folder (the executable's in the program), where
    // kovalindb.mdb lies or, in a shared install, its template (see
    // store::ChooseDatabaseFile).
    explicit TFormMain(const QString &folder = {}, QWidget *parent = nullptr);
    ~TFormMain() override;

    // store::Workbench
    QString DbConnectionString() const override { return m_dbConnectionString; }
    QString CurrentProfile() const override { return m_currentProfile; }
    platform::AdoQuery &ADOQuery_tmp() override { return *m_adoQueryTmp; }
    QString Edit_frcnameText() const override;
    void setEdit_frcnameText(const QString &name) override;
    void RefreshCaption() override;

    QLineEdit &Edit_frcname() { return *m_ui.Edit_frcname; }

    // The other windows, each created once, on first use; null until then.
    TFormConfig *FormConfig() const { return m_formConfig.get(); }
    TFormRFCFuncList *FormRFCFuncList() const { return m_formRFCFuncList.get(); }
    TFormSaverfc *FormSaverfc() const { return m_formSaverfc.get(); }
    TFormAbout *FormAbout() const { return m_formAbout.get(); }

    // The database file in use (it may be missing), chosen at creation.
    const store::DatabaseChoice &DatabaseFile() const { return m_database; }

    QLineEdit &Edit_func() const { return *m_ui.Edit_func; }
    const store::TableFrameList &TableFrames() const { return m_tableFrames; }

    // Handlers. Each runs its body guarded: an escaping error goes to the
    // standard error box and no further.
    void ToolButton_cfgClick();
    void ToolButton_aboutClick();
    void ToolButton8Click();
    void SpeedButton_LISTClick();
    void ButtonTestClick();
    void ButtonCALLClick();
    void Button1Click();
    void DBGrid_tabKeyUp();
    void DBGrid_tabMouseUp();

    // Steps of a description, run inside ButtonTestClick.
    void ClearAttributes();
    void Button_impkClick();
    void Button_expsClick();
    void RebuildTablePages();
    void SyncTablePage();

    // Lines under the end of an execution: why the call failed, and each
    // error message of a BAPI's return parameter.
    static QString FailureLinePrefix() { return actions::ExecuteAction::FailureLinePrefix(); }
    static QString BapiLinePrefix() { return actions::ExecuteAction::BapiLinePrefix(); }
    // The transport a logon went through, under the end of a description or
    // an execution whenever it is another than the one the log named last.
    static QString TransportLinePrefix() { return sap::TransportLabel(); }

    // A name with '*' lists the matching remote-enabled modules; choosing one
    // puts it into Edit_frcname and describes it (UnitMainSearch.cpp).
    void SearchFunctions(const QString &pattern);

    // Test data sets: "Save PARM" stores the inputs of the described function,
    // "Loading PARM" restores them (UnitMainTestData.cpp). A stored value the
    // interface no longer has is logged on a line of its own.
    void Button_loadClick();
    void Button_saveClick();
    static QString SkippedLinePrefix() { return actions::TestDataAction::SkippedLinePrefix(); }

    // The log pane keeps its last lines only: about the last 5,000 entries.
    static constexpr int LogLineLimit = 20000;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The designed controls, named as their object names.
    struct Controls
    {
        QToolBar *ToolBar1 = nullptr;
        QToolButton *ToolButton_cfg = nullptr;
        QToolButton *ToolButton_about = nullptr;
        QToolButton *ToolButton8 = nullptr;
        QLabel *Label_frcname = nullptr;
        QLineEdit *Edit_frcname = nullptr;
        QToolButton *SpeedButton_LIST = nullptr;
        QPushButton *ButtonTest = nullptr;
        QPushButton *ButtonCALL = nullptr;
        QTabWidget *PageControl_ = nullptr;
        QWidget *TabSheet_attr = nullptr;
        QGroupBox *GroupBox_class = nullptr;
        QPushButton *Button1 = nullptr;
        QPushButton *Button_load = nullptr;
        QPushButton *Button_save = nullptr;
        QLineEdit *Edit_group = nullptr;
        QLineEdit *Edit_gptxt = nullptr;
        QLineEdit *Edit_func = nullptr;
        QLineEdit *Edit_txt = nullptr;
        QPlainTextEdit *Memo_log = nullptr;
        // The other pages, and the controls on them: null until the page is made.
        widgets::LazyPage *TabSheet_imp = nullptr;
        widgets::LazyPage *TabSheet_exp = nullptr;
        widgets::LazyPage *TabSheet_tab = nullptr;
        widgets::DataGrid *DBGrid_imp = nullptr;
        widgets::DataGrid *DBGrid_imps = nullptr;
        QToolButton *Button_impk = nullptr;
        widgets::DataGrid *DBGrid_exp = nullptr;
        widgets::DataGrid *DBGrid_exps = nullptr;
        QToolButton *Button_exps = nullptr;
        widgets::DataGrid *DBGrid_tab = nullptr;
        QTabWidget *PageControl_tab = nullptr;

        platform::ClientDataSet *ClientDataSet_imp = nullptr;
        platform::ClientDataSet *ClientDataSet_imps = nullptr;
        platform::ClientDataSet *ClientDataSet_exp = nullptr;
        platform::ClientDataSet *ClientDataSet_exps = nullptr;
        platform::ClientDataSet *ClientDataSet_tab = nullptr;
        platform::DataSource *DataSource_imp = nullptr;
        platform::DataSource *DataSource_imps = nullptr;
        platform::DataSource *DataSource_exp = nullptr;
        platform::DataSource *DataSource_exps = nullptr;
        platform::DataSource *DataSource_tab = nullptr;
    };

    // One side of the parameters, the imports or the exports: its page and
    // which of the designed data sources and controls are its own.
    struct ParameterSide
    {
        const app::ParameterPageSide *page;
        void (TFormMain::*expandClick)();
        platform::DataSource *Controls::*parameterSource;
        platform::DataSource *Controls::*structureSource;
        widgets::DataGrid *Controls::*gridControl;
        widgets::DataGrid *Controls::*structureGridControl;
        QToolButton *Controls::*expandButtonControl;
        widgets::LazyPage *Controls::*pageControl;
    };
    static const ParameterSide ImportSide;
    static const ParameterSide ExportSide;

    // Layout (UnitMainLayout.cpp, UnitMainPages.cpp).
    void buildControls();
    void buildToolBar();
    QWidget *buildFunctionBar();
    QWidget *buildAttributesPage();
    // The pages made when first shown (UnitMainPages.cpp): build* makes the
    // empty page, fill* its controls.
    widgets::LazyPage *buildParameterPage(const ParameterSide &side);
    widgets::LazyPage *buildTablesPage();
    void fillTablesPage(QWidget &page);
    void buildDataSets();
    void connectHandlers();
    // Keys, tool tips and the log pane's menu (UnitMainKeys.cpp).
    void bindKeys();
    void saveLog();
    // What is remembered between runs (UnitMainMemory.cpp): restoreWindow at
    // creation, restorePage as a page is made, rememberWindow on closing,
    // rememberFunction after each description.
    void restoreWindow();
    void restorePage(QWidget &page);
    void rememberWindow();
    void rememberFunction(const QString &name);

    void FormCreate();
    // Replaces the table pages by one page and frame for each of the pages
    // given (asked for once the old ones are gone).
    void showTablePages(const std::function<QList<actions::TablePage>()> &pages);
    template <typename Form> Form &showForm(std::unique_ptr<Form> &form);
    // The datasets and pages, as the actions take them.
    actions::WorkbenchSets workbenchSets() const;

    Controls m_ui;
    platform::AdoQuery *m_adoQueryTmp = nullptr;
    store::DatabaseChoice m_database;
    QString m_dbConnectionString;
    QString m_currentProfile;
    store::TableFrameList m_tableFrames;
    // What the last description found, for the actions after it.
    actions::Description m_described;
    actions::TransportLog m_transports;

    QStringListModel *m_recentFunctions = nullptr; // the completer's list
    std::unique_ptr<TFormConfig> m_formConfig;
    std::unique_ptr<TFormRFCFuncList> m_formRFCFuncList;
    std::unique_ptr<TFormSaverfc> m_formSaverfc;
    std::unique_ptr<TFormAbout> m_formAbout;
    // The progress window of calls that wait, for the window's lifetime.
    std::unique_ptr<app::CallProgressGuard> m_callProgress;
};
