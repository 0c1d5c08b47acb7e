// SPDX-License-Identifier: MIT
// The "Import", "Export" and "Tables" pages. Each is made the first time it is
// shown, or when code needs its controls (a description builds the table
// parameter pages); until then the page is empty and its datasets, made with
// the window, hold what a description puts there.
#include "UnitMain.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "NamedObject.h"
#include "ParameterPage.h"
#include "store/Notices.h"
#include "store/WorkbenchRows.h"
#include "widgets/DataGrid.h"
#include "widgets/LazyPage.h"

using app::named;

const TFormMain::ParameterSide TFormMain::ImportSide = {
    .page = &app::ImportPageSide,
    .expandClick = &TFormMain::Button_impkClick,
    .parameterSource = &Controls::DataSource_imp,
    .structureSource = &Controls::DataSource_imps,
    .gridControl = &Controls::DBGrid_imp,
    .structureGridControl = &Controls::DBGrid_imps,
    .expandButtonControl = &Controls::Button_impk,
    .pageControl = &Controls::TabSheet_imp,
};

const TFormMain::ParameterSide TFormMain::ExportSide = {
    .page = &app::ExportPageSide,
    .expandClick = &TFormMain::Button_expsClick,
    .parameterSource = &Controls::DataSource_exp,
    .structureSource = &Controls::DataSource_exps,
    .gridControl = &Controls::DBGrid_exp,
    .structureGridControl = &Controls::DBGrid_exps,
    .expandButtonControl = &Controls::Button_exps,
    .pageControl = &Controls::TabSheet_exp,
};

widgets::LazyPage *TFormMain::buildParameterPage(const ParameterSide &side)
{
    auto *page
        = new app::ParameterPage(*side.page, m_ui.*side.parameterSource, m_ui.*side.structureSource, this);
    connect(page, &app::ParameterPage::built, this, [this, &side, page](QWidget &built) {
        m_ui.*side.gridControl = page->grid();
        m_ui.*side.structureGridControl = page->structureGrid();
        m_ui.*side.expandButtonControl = page->expandButton();
        restorePage(built);
    });
    connect(page, &app::ParameterPage::expandClicked, this,
        [this, &side] { store::Guarded([this, &side] { (this->*side.expandClick)(); }); });
    m_ui.*side.pageControl = &page->page();
    return &page->page();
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
    m_ui.DBGrid_tab->setColumnsFitText({ QStringLiteral("TableName"), QStringLiteral("TableType") });
    m_ui.DBGrid_tab->setLastColumnStretches(true);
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
