// SPDX-License-Identifier: MIT
#include "UnitRFCFuncList.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ActivationFilter.h"
#include "ColumnMemory.h"
#include "SystemColours.h"
#include "platform/AdoQuery.h"
#include "platform/DataSource.h"
#include "store/Favourites.h"
#include "store/LocalDatabase.h"
#include "store/Notices.h"
#include "store/Workbench.h"
#include "widgets/DataGrid.h"
#include "widgets/ReadablePalette.h"

namespace {

const QString ListStatement = QStringLiteral("SELECT * FROM  FUNCLIST ORDER BY ID");
const QString NameField = QStringLiteral("FUNCNAME");
const QString InfoField = QStringLiteral("FUNCINFO");
const QString IdField = QStringLiteral("ID");

} // namespace

TFormRFCFuncList::TFormRFCFuncList(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormRFCFuncList"));
    buildLayout();
    // The list is loaded from this callback and not from the constructor, so the grid has no rows
    // until the window is first activated.
    dialogs::ActivationFilter::install(*this, [this] { FormActivate(); });
}

TFormRFCFuncList::~TFormRFCFuncList()
{
    // The grid lets go of the record set before the query destroys it.
    DataSource_RFCLIST->setDataSet(nullptr);
}

void TFormRFCFuncList::hideEvent(QHideEvent *event)
{
    dialogs::RememberColumnWidths(*DBGrid_rfclist);
    QWidget::hideEvent(event);
}

void TFormRFCFuncList::buildLayout()
{
    setWindowTitle(tr("RFC 函数列表"));
    resize(360, 320);

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar_rfclist"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto makeButton = [toolBar](const char *name, const QString &caption) {
        auto *button = new QToolButton(toolBar);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return button;
    };
    ToolButton_choose = makeButton("ToolButton_choose", tr("  选择  "));
    ToolButton_del = makeButton("ToolButton_del", tr("删除"));
    ToolButton_save = makeButton("ToolButton_save", tr("保存"));
    toolBar->addWidget(ToolButton_choose);
    toolBar->addSeparator();
    toolBar->addWidget(ToolButton_del);
    toolBar->addWidget(ToolButton_save);

    ADOQuery_RFCLIST = new platform::AdoQuery(this);
    ADOQuery_RFCLIST->setObjectName(QStringLiteral("ADOQuery_RFCLIST"));
    DataSource_RFCLIST = new platform::DataSource(this);
    DataSource_RFCLIST->setObjectName(QStringLiteral("DataSource_RFCLIST"));

    DBGrid_rfclist = new widgets::DataGrid(this);
    DBGrid_rfclist->setObjectName(QStringLiteral("DBGrid_rfclist"));
    DBGrid_rfclist->setColumns({ { NameField, tr("函数名称"), 112 }, { InfoField, tr("函数描述"), 205 } });
    // The names whole, the description to the edge.
    DBGrid_rfclist->setColumnsFitText({ NameField });
    DBGrid_rfclist->setLastColumnStretches(true);
    dialogs::RestoreColumnWidths(*DBGrid_rfclist);
    DBGrid_rfclist->setDataSource(DataSource_RFCLIST);
    // Only the description is typed into; its cells are in the window colour
    // and everything else in the scroll-bar colour.
    // Each background with a text colour that reads on it.
    const QPalette desktop = QGuiApplication::palette();
    ADOQuery_RFCLIST->setLiveCells({ { InfoField }, desktop.color(QPalette::Base), dialogs::ScrollBarColour(),
        desktop.color(QPalette::Text), widgets::TextColourOn(dialogs::ScrollBarColour()) });
    QPalette gridPalette = DBGrid_rfclist->palette();
    widgets::SetBaseAndText(gridPalette, dialogs::ScrollBarColour());
    DBGrid_rfclist->setPalette(gridPalette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(DBGrid_rfclist, 1);

    connect(ToolButton_choose, &QToolButton::clicked, this, [this] { ToolButton_chooseClick(); });
    connect(ToolButton_del, &QToolButton::clicked, this, [this] { ToolButton_delClick(); });
    connect(ToolButton_save, &QToolButton::clicked, this, [this] { ToolButton_saveClick(); });
    connect(DBGrid_rfclist, &QAbstractItemView::doubleClicked, this, [this] { DBGrid_rfclistDblClick(); });
}

// Reads the name from the live model and not from the grid's cells, so hidden or reordered columns
// do not matter. Without a live model or with a row out of range the result is empty, which
// currentEntry() treats as no entry.
QString TFormRFCFuncList::nameAt(int row) const
{
    const QSqlTableModel *live = ADOQuery_RFCLIST->liveModel();
    if (!live || row < 0 || row >= live->rowCount())
        return {};
    return live->record(row).value(NameField).toString();
}

std::optional<int> TFormRFCFuncList::currentEntry() const
{
    const QSqlTableModel *live = ADOQuery_RFCLIST->liveModel();
    // The grid's row number is used as an index into the live model. That holds only while the
    // query is open and the data source shows this very model.
    if (!ADOQuery_RFCLIST->isOpen() || !live || DataSource_RFCLIST->dataSet() != live)
        return std::nullopt;
    const QModelIndex current = DBGrid_rfclist->currentIndex();
    if (!current.isValid() || nameAt(current.row()).isEmpty())
        return std::nullopt;
    return current.row();
}

// Moves the grid's current cell to the given row, or to the nearest one that exists. An empty or
// missing model is left alone.
void TFormRFCFuncList::makeCurrent(int row)
{
    const QAbstractItemModel *shown = DBGrid_rfclist->model();
    if (!shown || shown->rowCount() == 0)
        return;
    // After the last of five rows is deleted, row 4 is asked for but only 0 to 3 remain, so row 3
    // becomes current.
    row = qBound(0, row, shown->rowCount() - 1);
    // The first column the grid shows, in its visual order.
    const QHeaderView *header = DBGrid_rfclist->horizontalHeader();
    // Skips hidden columns from the left, because a current cell in a hidden column would not be
    // visible. If all are hidden, logicalIndex() gives -1 and the grid ends up with no current
    // cell.
    int visual = 0;
    while (visual < header->count() && header->isSectionHidden(header->logicalIndex(visual)))
        ++visual;
    DBGrid_rfclist->setCurrentIndex(shown->index(row, header->logicalIndex(visual)));
}

void TFormRFCFuncList::FormActivate()
{
    store::Guarded([this] {
        // The grid is detached before the query is opened again, so it does not show a record set
        // that is being replaced. OpenQuery receives the data source to fill.
        DataSource_RFCLIST->setDataSet(nullptr);
        store::OpenQuery(*ADOQuery_RFCLIST, *DataSource_RFCLIST, ListStatement);
        makeCurrent(0);
    });
}

void TFormRFCFuncList::DBGrid_rfclistDblClick()
{
    ToolButton_chooseClick();
}

void TFormRFCFuncList::ToolButton_chooseClick()
{
    store::Guarded([this] {
        const auto row = currentEntry();
        auto *workbench = store::FormMain();
        if (!row || !workbench)
            return;
        workbench->setEdit_frcnameText(nameAt(*row));
        close();
    });
}

void TFormRFCFuncList::ToolButton_saveClick()
{
    store::Guarded([this] {
        if (!currentEntry())
            return;
        // A description still being typed belongs to the row being posted.
        DBGrid_rfclist->commitEdit();
        // submitAll() posts the pending changes of all rows, not just those of the current one.
        ADOQuery_RFCLIST->liveModel()->submitAll();
    });
}

void TFormRFCFuncList::ToolButton_delClick()
{
    store::Guarded([this] {
        const auto row = currentEntry();
        if (!row)
            return;
        const QString name = nameAt(*row);
        const int id = ADOQuery_RFCLIST->liveModel()->record(*row).value(IdField).toInt();
        auto *workbench = store::FormMain();
        if (!workbench)
            return;
        // Written through the workbench's query: the list's own stays open until it is read anew.
        platform::AdoQuery &query = workbench->ADOQuery_tmp();
        // The function's test data stays while a favourite of its name does.
        const QString question = store::DeletingTakesTestData(query, id, name)
            ? tr("将删除[%1]及其保存的测试数据,继续吗?").arg(name)
            : tr("将删除[%1],继续吗?").arg(name);
        if (!store::Confirm(store::Question::InformationYesNo, question))
            return;
        if (!store::DeleteFavourite(query, id, name)) {
            // The refused row stays where it was.
            makeCurrent(*row);
            store::ShowNotice(tr("删除失败."));
            return;
        }
        DataSource_RFCLIST->setDataSet(nullptr);
        store::OpenQuery(*ADOQuery_RFCLIST, *DataSource_RFCLIST, ListStatement);
        makeCurrent(*row);
        store::ShowNotice(tr("删除成功."));
    });
}
