// SPDX-License-Identifier: MIT
// The "Import", "Export" and "Tables" pages. Each is made the first time it is
// shown, or when code needs its controls (a description builds the table
// parameter pages); until then the page is empty and its datasets, made with
// the window, hold what a description puts there.
#include "UnitMain.h"

#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "GridSpreadsheet.h"
#include "NamedObject.h"
#include "platform/ClientDataSet.h"
#include "store/Notices.h"
#include "store/WorkbenchRows.h"
#include "widgets/DataGrid.h"
#include "widgets/LazyPage.h"

using app::named;

const TFormMain::ParameterSide TFormMain::ImportSide = {
    .page = "TabSheet_imp",
    .splitter = "Splitter_imp",
    .grid = "DBGrid_imp",
    .panel = "Panel_imps",
    .toolBar = "ToolBar_imps",
    .expandButton = "Button_impk",
    .structureGrid = "DBGrid_imps",
    .parameterKind = store::WorkbenchDataSet::Imp,
    .structureKind = store::WorkbenchDataSet::Imps,
    .parameters = &Controls::ClientDataSet_imp,
    .structures = &Controls::ClientDataSet_imps,
    .parameterSource = &Controls::DataSource_imp,
    .structureSource = &Controls::DataSource_imps,
    .gridControl = &Controls::DBGrid_imp,
    .structureGridControl = &Controls::DBGrid_imps,
    .expandButtonControl = &Controls::Button_impk,
    .pageControl = &Controls::TabSheet_imp,
    .nameField = "impField",
    .typeField = "impType",
    .valueField = "impValue",
    .appendComponent =
        [](platform::ClientDataSet &structures, const QString &parameter, const QString &component) {
            store::AppendImportStructRow(structures, { parameter, component, QString() });
        },
};

const TFormMain::ParameterSide TFormMain::ExportSide = {
    .page = "TabSheet_exp",
    .splitter = "Splitter_exp",
    .grid = "DBGrid_exp",
    .panel = "Panel_exps",
    .toolBar = "ToolBar_exps",
    .expandButton = "Button_exps",
    .structureGrid = "DBGrid_exps",
    .parameterKind = store::WorkbenchDataSet::Exp,
    .structureKind = store::WorkbenchDataSet::Exps,
    .parameters = &Controls::ClientDataSet_exp,
    .structures = &Controls::ClientDataSet_exps,
    .parameterSource = &Controls::DataSource_exp,
    .structureSource = &Controls::DataSource_exps,
    .gridControl = &Controls::DBGrid_exp,
    .structureGridControl = &Controls::DBGrid_exps,
    .expandButtonControl = &Controls::Button_exps,
    .pageControl = &Controls::TabSheet_exp,
    .nameField = "expField",
    .typeField = "expType",
    .valueField = "expValue",
    .appendComponent =
        [](platform::ClientDataSet &structures, const QString &parameter, const QString &component) {
            store::AppendExportStructRow(structures, { parameter, component, QString() });
        },
};

widgets::LazyPage *TFormMain::buildParameterPage(const ParameterSide &side)
{
    auto *page = named(new widgets::LazyPage(
                           [this, &side](QWidget &built) {
                               fillParameterPage(side, built);
                               restorePage(built);
                           },
                           this),
        side.page);
    m_ui.*side.pageControl = page;
    return page;
}

void TFormMain::fillParameterPage(const ParameterSide &side, QWidget &page)
{
    auto *splitter = named(new QSplitter(Qt::Horizontal, &page), side.splitter);
    splitter->setChildrenCollapsible(false);

    auto *grid = named(new widgets::DataGrid(splitter), side.grid);
    grid->setDataSource(m_ui.*side.parameterSource);
    grid->setColumns(store::WorkbenchGridColumns(side.parameterKind));
    // A structure parameter's value is the marker, shown in the user's language.
    grid->setShownAs(store::StructureMarker, tr("结构"));

    // The structure grid sits under a narrow strip whose one button is never
    // shown: expanding the structures is a step of describing.
    auto *right = named(new QWidget(splitter), side.panel);
    auto *strip = named(new QToolBar(right), side.toolBar);
    strip->setIconSize(QSize(12, 12));
    strip->setFixedHeight(8);
    auto *expand = named(new QToolButton(strip), side.expandButton);
    expand->setText(tr("展开结构字段"));
    strip->addWidget(expand)->setVisible(false);

    auto *structures = named(new widgets::DataGrid(right), side.structureGrid);
    structures->setDataSource(m_ui.*side.structureSource);
    structures->setColumns(store::WorkbenchGridColumns(side.structureKind));

    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(strip);
    rightLayout->addWidget(structures, 1);

    splitter->addWidget(grid);
    splitter->addWidget(right);
    splitter->setSizes({ 420, 560 });

    m_ui.*side.gridControl = grid;
    m_ui.*side.structureGridControl = structures;
    m_ui.*side.expandButtonControl = expand;

    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);

    // Copy from the structure and export grids; the exports also to a CSV file.
    const bool imports = &side == &ImportSide;
    if (imports) {
        new app::GridSpreadsheet(*structures, app::SheetAction::Copy, QStringLiteral("imports"));
        connect(
            expand, &QToolButton::clicked, this, [this] { store::Guarded([this] { Button_impkClick(); }); });
    } else {
        new app::GridSpreadsheet(
            *grid, app::SheetAction::Copy | app::SheetAction::Export, QStringLiteral("exports"));
        new app::GridSpreadsheet(*structures, app::SheetAction::Copy | app::SheetAction::Export,
            QStringLiteral("export structures"));
        connect(
            expand, &QToolButton::clicked, this, [this] { store::Guarded([this] { Button_expsClick(); }); });
    }
}

widgets::LazyPage *TFormMain::buildTablesPage()
{
    m_ui.TabSheet_tab = named(new widgets::LazyPage(
                                  [this](QWidget &built) {
                                      fillTablesPage(built);
                                      restorePage(built);
                                  },
                                  this),
        "TabSheet_tab");
    return m_ui.TabSheet_tab;
}

void TFormMain::fillTablesPage(QWidget &page)
{
    auto *splitter = named(new QSplitter(Qt::Horizontal, &page), "Splitter_tab");
    splitter->setChildrenCollapsible(false);

    m_ui.DBGrid_tab = named(new widgets::DataGrid(splitter), "DBGrid_tab");
    m_ui.DBGrid_tab->setDataSource(m_ui.DataSource_tab);
    m_ui.DBGrid_tab->setColumns(store::WorkbenchGridColumns(store::WorkbenchDataSet::Tab));
    m_ui.PageControl_tab = named(new QTabWidget(splitter), "PageControl_tab");

    splitter->addWidget(m_ui.DBGrid_tab);
    splitter->addWidget(m_ui.PageControl_tab);
    splitter->setSizes({ 260, 720 });

    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);

    connect(m_ui.DBGrid_tab, &widgets::DataGrid::keyReleased, this, &TFormMain::DBGrid_tabKeyUp);
    connect(m_ui.DBGrid_tab, &widgets::DataGrid::mouseReleased, this, &TFormMain::DBGrid_tabMouseUp);
}
