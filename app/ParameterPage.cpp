// SPDX-License-Identifier: MIT
#include "ParameterPage.h"

#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "NamedObject.h"
#include "widgets/DataGrid.h"
#include "widgets/LazyPage.h"

namespace app {

// Copy from the import structures; from the exports and their structures
// also "导出…" to a CSV file.
const ParameterPageSide ImportPageSide = {
    .page = "TabSheet_imp",
    .splitter = "Splitter_imp",
    .grid = "DBGrid_imp",
    .panel = "Panel_imps",
    .toolBar = "ToolBar_imps",
    .expandButton = "Button_impk",
    .structureGrid = "DBGrid_imps",
    .parameterKind = store::WorkbenchDataSet::Imp,
    .structureKind = store::WorkbenchDataSet::Imps,
    .parameterSheet = {},
    .parameterSheetName = nullptr,
    .structureSheet = SheetAction::Copy,
    .structureSheetName = "imports",
};

const ParameterPageSide ExportPageSide = {
    .page = "TabSheet_exp",
    .splitter = "Splitter_exp",
    .grid = "DBGrid_exp",
    .panel = "Panel_exps",
    .toolBar = "ToolBar_exps",
    .expandButton = "Button_exps",
    .structureGrid = "DBGrid_exps",
    .parameterKind = store::WorkbenchDataSet::Exp,
    .structureKind = store::WorkbenchDataSet::Exps,
    .parameterSheet = SheetAction::Copy | SheetAction::Export,
    .parameterSheetName = "exports",
    .structureSheet = SheetAction::Copy | SheetAction::Export,
    .structureSheetName = "export structures",
};

namespace {

// A grid of the page: its columns fit their text, the last one to the edge.
widgets::DataGrid *MakeGrid(QWidget *parent, const char *name, platform::DataSource *source,
    store::WorkbenchDataSet kind, SheetActions sheet, const char *sheetName)
{
    auto *grid = named(new widgets::DataGrid(parent), name);
    grid->setDataSource(source);
    const QList<platform::GridColumn> columns = store::WorkbenchGridColumns(kind);
    grid->setColumns(columns);
    QStringList fields;
    for (const platform::GridColumn &column : columns)
        fields << column.field;
    grid->setColumnsFitText(fields);
    grid->setLastColumnStretches(true);
    if (sheetName)
        new GridSpreadsheet(*grid, sheet, QString::fromLatin1(sheetName));
    return grid;
}

} // namespace

ParameterPage::ParameterPage(const ParameterPageSide &side, platform::DataSource *parameters,
    platform::DataSource *structures, QWidget *parent)
    : QObject(parent)
    , m_side(side)
    , m_parameters(parameters)
    , m_structures(structures)
{
    m_page = named(new widgets::LazyPage(
                       [this](QWidget &page) {
                           fill(page);
                           Q_EMIT built(page);
                       },
                       parent),
        side.page);
    // The page's tab widget takes the page; this object goes with it.
    setParent(m_page);
}

ParameterPage::~ParameterPage() = default;

void ParameterPage::fill(QWidget &page)
{
    auto *splitter = named(new QSplitter(Qt::Horizontal, &page), m_side.splitter);
    splitter->setChildrenCollapsible(false);

    m_grid = MakeGrid(splitter, m_side.grid, m_parameters, m_side.parameterKind, m_side.parameterSheet,
        m_side.parameterSheetName);
    // A structure parameter's value is the marker, shown in the user's language.
    m_grid->setShownAs(store::StructureMarker, tr("结构"));

    auto *right = named(new QWidget(splitter), m_side.panel);
    auto *strip = named(new QToolBar(right), m_side.toolBar);
    strip->setIconSize(QSize(12, 12));
    strip->setFixedHeight(8);
    m_expandButton = named(new QToolButton(strip), m_side.expandButton);
    m_expandButton->setText(tr("展开结构字段"));
    strip->addWidget(m_expandButton)->setVisible(false);
    connect(m_expandButton, &QToolButton::clicked, this, &ParameterPage::expandClicked);

    m_structureGrid = MakeGrid(right, m_side.structureGrid, m_structures, m_side.structureKind,
        m_side.structureSheet, m_side.structureSheetName);

    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(strip);
    rightLayout->addWidget(m_structureGrid, 1);

    splitter->addWidget(m_grid);
    splitter->addWidget(right);
    splitter->setSizes({ 420, 560 });

    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);
}

} // namespace app
