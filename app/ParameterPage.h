// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "GridSpreadsheet.h"
#include "store/WorkbenchRows.h"

class QToolButton;

namespace platform {
class DataSource;
}
namespace widgets {
class DataGrid;
class LazyPage;
}

namespace app {

// What makes a parameter page the "Import" or the "Export" page: the names of
// its controls, the datasets its grids show and what they offer a
// spreadsheet user (nothing when the name is null).
struct ParameterPageSide
{
    const char *page;
    const char *splitter;
    const char *grid;
    const char *panel;
    const char *toolBar;
    const char *expandButton;
    const char *structureGrid;
    store::WorkbenchDataSet parameterKind;
    store::WorkbenchDataSet structureKind;
    SheetActions parameterSheet;
    const char *parameterSheetName;
    SheetActions structureSheet;
    const char *structureSheetName;
};

extern const ParameterPageSide ImportPageSide;
extern const ParameterPageSide ExportPageSide;

// One parameter page: on the left the grid of the side's parameters, on the
// right the grid of their structures' components under a narrow strip whose
// one button (expanding the structures, a step of describing) is never shown.
// The page is made empty; its controls the first time it is shown or asked
// for (widgets::LazyPage), and then `built` is emitted. The columns fit their
// names and values, the last one reaching the edge of the grid.
class ParameterPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParameterPage)

public:
    ParameterPage(const ParameterPageSide &side, platform::DataSource *parameters,
        platform::DataSource *structures, QWidget *parent);
    ~ParameterPage() override;

    widgets::LazyPage &page() const { return *m_page; }
    // The controls, null until the page is built.
    widgets::DataGrid *grid() const { return m_grid; }
    widgets::DataGrid *structureGrid() const { return m_structureGrid; }
    QToolButton *expandButton() const { return m_expandButton; }

Q_SIGNALS:
    void built(QWidget &page);
    void expandClicked();

private:
    void fill(QWidget &page);

    const ParameterPageSide &m_side;
    platform::DataSource *m_parameters;
    platform::DataSource *m_structures;
    widgets::LazyPage *m_page = nullptr;
    widgets::DataGrid *m_grid = nullptr;
    widgets::DataGrid *m_structureGrid = nullptr;
    QToolButton *m_expandButton = nullptr;
};

} // namespace app
