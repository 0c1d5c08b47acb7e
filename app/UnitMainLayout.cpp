// SPDX-License-Identifier: MIT
// The designed layout of the workbench: tool bar, function bar, the page
// control with the "Attributes" page, and the datasets of every page.
#include "UnitMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "NamedObject.h"
#include "Pictures.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSource.h"
#include "store/Notices.h"
#include "store/WorkbenchRows.h"
#include "widgets/LazyPage.h"
#include "widgets/ReadablePalette.h"

namespace {

using app::named;

// The attribute fields show what the dictionary said; the user cannot type there.
QLineEdit *greyedField(QWidget *parent, const char *name)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    QPalette greyed = edit->palette();
    widgets::SetBaseAndText(
        greyed, parent->palette().color(QPalette::Window), parent->palette().color(QPalette::WindowText));
    edit->setPalette(greyed);
    return edit;
}

QToolButton *toolBarButton(QToolBar *bar, const char *name, const QString &caption, const QIcon &icon)
{
    // A tool button set up directly: an action's icon text would lose the blanks
    // around "     配置    ".
    auto *button = named(new QToolButton(bar), name);
    button->setText(caption);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Draws the button flat until the mouse is over it.
    button->setAutoRaise(true);
    // The bar places the button through an action of its own. The button itself is returned
    // because connectHandlers listens to its clicked signal.
    bar->addWidget(button);
    return button;
}

} // namespace

void TFormMain::buildControls()
{
    buildDataSets();
    buildToolBar();

    auto *central = named(new QWidget(this), "Panel_main");
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(buildFunctionBar());

    m_ui.PageControl_ = named(new QTabWidget(central), "PageControl_");
    m_ui.PageControl_->addTab(buildAttributesPage(), tr("Attributes"));
    m_ui.PageControl_->addTab(buildParameterPage(ImportSide), tr("Import"));
    m_ui.PageControl_->addTab(buildParameterPage(ExportSide), tr("Export"));
    m_ui.PageControl_->addTab(buildTablesPage(), tr("Tables"));
    layout->addWidget(m_ui.PageControl_, 1);
    setCentralWidget(central);
    // How long the last describe or execute took, and its requests.
    statusBar()->setObjectName(QStringLiteral("StatusBar_main"));
}

void TFormMain::buildDataSets()
{
    struct Declared
    {
        platform::ClientDataSet *&dataSet;
        platform::DataSource *&source;
        store::WorkbenchDataSet kind;
        const char *dataSetName;
        const char *sourceName;
    };
    const Declared declared[] = {
        { m_ui.ClientDataSet_imp, m_ui.DataSource_imp, store::WorkbenchDataSet::Imp, "ClientDataSet_imp",
            "DataSource_imp" },
        { m_ui.ClientDataSet_imps, m_ui.DataSource_imps, store::WorkbenchDataSet::Imps, "ClientDataSet_imps",
            "DataSource_imps" },
        { m_ui.ClientDataSet_exp, m_ui.DataSource_exp, store::WorkbenchDataSet::Exp, "ClientDataSet_exp",
            "DataSource_exp" },
        { m_ui.ClientDataSet_exps, m_ui.DataSource_exps, store::WorkbenchDataSet::Exps, "ClientDataSet_exps",
            "DataSource_exps" },
        { m_ui.ClientDataSet_tab, m_ui.DataSource_tab, store::WorkbenchDataSet::Tab, "ClientDataSet_tab",
            "DataSource_tab" },
    };
    for (const auto &d : declared) {
        d.dataSet = named(new platform::ClientDataSet(this), d.dataSetName);
        store::DeclareWorkbenchFields(*d.dataSet, d.kind);
        d.source = named(new platform::DataSource(this), d.sourceName);
        // Open and empty from the start, so the grids show their columns.
        store::ResetDataSet(*d.dataSet, *d.source);
    }
    // A typed value the field cannot take is said once the user has left the
    // cell (the cell keeps it, marked): after the editor has closed.
    for (platform::ClientDataSet *typed : { m_ui.ClientDataSet_imp, m_ui.ClientDataSet_imps })
        connect(
            typed, &platform::ClientDataSet::cellRefused, this,
            [](int, int, const QString &problem) { store::Guarded([&] { store::ShowNotice(problem); }); },
            Qt::QueuedConnection);
}

void TFormMain::buildToolBar()
{
    m_ui.ToolBar1 = named(new QToolBar(this), "ToolBar1");
    m_ui.ToolBar1->setMovable(false);
    m_ui.ToolBar1->setFloatable(false);
    m_ui.ToolBar1->setIconSize(QSize(24, 24));
    m_ui.ToolBar1->toggleViewAction()->setEnabled(false);
    m_ui.ToolButton_cfg
        = toolBarButton(m_ui.ToolBar1, "ToolButton_cfg", tr("     配置    "), app::ConfigIcon());
    m_ui.ToolButton_about = toolBarButton(m_ui.ToolBar1, "ToolButton_about", tr("关于"), app::AboutIcon());
    m_ui.ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton7"));
    m_ui.ToolButton8 = toolBarButton(m_ui.ToolBar1, "ToolButton8", tr("帮助"), app::HelpIcon());
    addToolBar(Qt::TopToolBarArea, m_ui.ToolBar1);
}

QWidget *TFormMain::buildFunctionBar()
{
    auto *bar = named(new QWidget(this), "Panel_function");
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_ui.Label_frcname = named(new QLabel(tr("RFC Funtion Name:"), bar), "Label_frcname");
    m_ui.Edit_frcname = named(new QLineEdit(bar), "Edit_frcname");
    m_ui.Edit_frcname->setMinimumWidth(260);
    m_ui.Label_frcname->setBuddy(m_ui.Edit_frcname);
    m_ui.SpeedButton_LIST = named(new QToolButton(bar), "SpeedButton_LIST");
    m_ui.SpeedButton_LIST->setText(QStringLiteral("...."));
    m_ui.ButtonTest = named(new QPushButton(tr("RFC连接"), bar), "ButtonTest");
    m_ui.ButtonCALL = named(new QPushButton(tr("RFC执行"), bar), "ButtonCALL");

    layout->addWidget(m_ui.Label_frcname);
    layout->addWidget(m_ui.Edit_frcname);
    layout->addWidget(m_ui.SpeedButton_LIST);
    layout->addSpacing(12);
    layout->addWidget(m_ui.ButtonTest);
    layout->addWidget(m_ui.ButtonCALL);
    layout->addStretch(1);
    return bar;
}

QWidget *TFormMain::buildAttributesPage()
{
    auto *page = named(new QWidget(this), "TabSheet_attr");
    m_ui.TabSheet_attr = page;

    auto *group = named(new QGroupBox(tr("Classification"), page), "GroupBox_class");
    m_ui.GroupBox_class = group;
    m_ui.Button1 = named(new QPushButton(tr("Save RFC"), group), "Button1");
    m_ui.Button_load = named(new QPushButton(tr("Save PARM"), group), "Button_load");
    m_ui.Button_save = named(new QPushButton(tr("Loading PARM"), group), "Button_save");
    m_ui.Edit_group = greyedField(group, "Edit_group");
    m_ui.Edit_gptxt = greyedField(group, "Edit_gptxt");
    m_ui.Edit_func = greyedField(group, "Edit_func");
    m_ui.Edit_txt = greyedField(group, "Edit_txt");

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ui.Button1);
    buttons->addWidget(m_ui.Button_load);
    buttons->addWidget(m_ui.Button_save);
    buttons->addStretch(1);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    auto label = [group](const char *name, const QString &text, QLineEdit *buddy) {
        auto *l = named(new QLabel(text, group), name);
        l->setBuddy(buddy);
        return l;
    };
    fields->addWidget(label("Label_group", tr("Function Group"), m_ui.Edit_group), 0, 0);
    fields->addWidget(m_ui.Edit_group, 0, 1);
    fields->addWidget(m_ui.Edit_gptxt, 0, 2);
    fields->addWidget(label("Label_func", tr("Function Name"), m_ui.Edit_func), 1, 0);
    fields->addWidget(m_ui.Edit_func, 1, 1, 1, 2);
    fields->addWidget(label("Label_txt", tr("Short Text"), m_ui.Edit_txt), 2, 0);
    fields->addWidget(m_ui.Edit_txt, 2, 1, 1, 2);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(2, 2);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(buttons);
    groupLayout->addLayout(fields);

    m_ui.Memo_log = named(new QPlainTextEdit(page), "Memo_log");
    m_ui.Memo_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(group);
    layout->addWidget(m_ui.Memo_log, 1);
    return page;
}

// Needs every control named here to exist, so it runs after buildControls. The clicked signals
// carry a checked flag, which the handlers leave out by taking no arguments. As the window is the
// receiver, Qt drops the connections when it is destroyed.
void TFormMain::connectHandlers()
{
    connect(m_ui.ToolButton_cfg, &QToolButton::clicked, this, &TFormMain::ToolButton_cfgClick);
    connect(m_ui.ToolButton_about, &QToolButton::clicked, this, &TFormMain::ToolButton_aboutClick);
    connect(m_ui.ToolButton8, &QToolButton::clicked, this, &TFormMain::ToolButton8Click);
    connect(m_ui.SpeedButton_LIST, &QToolButton::clicked, this, &TFormMain::SpeedButton_LISTClick);
    connect(m_ui.ButtonTest, &QPushButton::clicked, this, &TFormMain::ButtonTestClick);
    connect(m_ui.ButtonCALL, &QPushButton::clicked, this, &TFormMain::ButtonCALLClick);
    connect(m_ui.Button1, &QPushButton::clicked, this, &TFormMain::Button1Click);
    connect(m_ui.Button_load, &QPushButton::clicked, this, &TFormMain::Button_loadClick);
    connect(m_ui.Button_save, &QPushButton::clicked, this, &TFormMain::Button_saveClick);
    // The controls of the other pages are connected as their page is made
    // (UnitMainPages.cpp).
}
