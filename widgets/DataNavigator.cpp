// SPDX-License-Identifier: MIT
#include "DataNavigator.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <exception>

#include "DataGrid.h"
#include "platform/ClientDataSet.h"

namespace widgets {

using platform::ClientDataSet;
using platform::DataSource;
namespace {

// Draws the button icons and turns button presses into row operations on the model the data link
// last reported. attach() decides between two paths: a ClientDataSet is driven through its own
// cursor, another model through row numbers taken from the grid. Each operation returns at once
// when nothing is open, then runs inside guarded(), which turns a standard exception into an error
// prompt. updateState() copies the open state onto the buttons.
enum class Glyph { Plus, Minus, Check };

QIcon glyphIcon(Glyph glyph)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x40, 0x80), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case Glyph::Plus:
        painter.drawLine(QPointF(8, 3), QPointF(8, 13));
        painter.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case Glyph::Minus:
        painter.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case Glyph::Check: {
        QPainterPath path(QPointF(3, 8.5));
        path.lineTo(6.5, 12);
        path.lineTo(13, 4);
        painter.drawPath(path);
        break;
    }
    }
    return QIcon(pixmap);
}

} // namespace

DataNavigator::DataNavigator(NavigatorPrompts prompts, QWidget *parent)
    : QToolBar(parent)
    , m_prompts(std::move(prompts))
    , m_link(this, [this](QAbstractItemModel *model) { attach(model); })
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);

    m_insert = addAction(glyphIcon(Glyph::Plus), tr("插入记录"));
    m_delete = addAction(glyphIcon(Glyph::Minus), tr("删除记录"));
    m_post = addAction(glyphIcon(Glyph::Check), tr("提交记录"));
    m_insert->setObjectName(QStringLiteral("nbInsert"));
    m_delete->setObjectName(QStringLiteral("nbDelete"));
    m_post->setObjectName(QStringLiteral("nbPost"));
    connect(m_insert, &QAction::triggered, this, &DataNavigator::insertRecord);
    connect(m_delete, &QAction::triggered, this, &DataNavigator::deleteRecord);
    connect(m_post, &QAction::triggered, this, &DataNavigator::postRecord);
    updateState();
}

DataNavigator::~DataNavigator() = default;

void DataNavigator::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DataNavigator::setGrid(DataGrid *grid)
{
    m_grid = grid;
}

void DataNavigator::attach(QAbstractItemModel *model)
{
    disconnect(m_activeConnection);
    m_model = model;
    m_dataSet = qobject_cast<ClientDataSet *>(model);
    // A ClientDataSet can open and close while it stays bound, so its own signal drives the
    // buttons. Another model is open until it dies; Qt clears QPointers before destroyed is
    // emitted, so updateState() then finds m_model null.
    if (m_dataSet)
        m_activeConnection
            = connect(m_dataSet, &ClientDataSet::activeChanged, this, &DataNavigator::updateState);
    else if (model)
        m_activeConnection = connect(model, &QObject::destroyed, this, &DataNavigator::updateState);
    updateState();
}

bool DataNavigator::isActive() const
{
    if (m_dataSet)
        return m_dataSet->active();
    return !m_model.isNull();
}

void DataNavigator::updateState()
{
    const bool active = isActive();
    m_insert->setEnabled(active);
    m_delete->setEnabled(active);
    m_post->setEnabled(active);
}

int DataNavigator::currentRow() const
{
    if (m_dataSet)
        return m_dataSet->recNo();
    // With no grid or no current cell this is -1: deleteRecord() then does nothing, while
    // insertRecord() starts at row 0.
    return m_grid ? m_grid->currentIndex().row() : -1;
}

void DataNavigator::commitGridEdit()
{
    if (m_grid)
        m_grid->commitEdit();
}

// The buttons run from the event loop: an error stops here, in the error box.
template <typename Body> void DataNavigator::guarded(Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        // Without an error prompt the message is dropped, but the exception still ends here.
        if (m_prompts.error)
            m_prompts.error(QString::fromUtf8(e.what()));
    }
}

void DataNavigator::insertRecord()
{
    if (!isActive())
        return;
    guarded([this] {
        // Text in an open editor belongs to the present row, so it is written before the insert.
        commitGridEdit();
        if (m_dataSet) {
            m_dataSet->insert();
            return;
        }
        // With row 3 current, the new row becomes 3 and the old one 4.
        const int row = std::max(currentRow(), 0);
        // The index must come from the grid's own model, since a view accepts no index of another;
        // the row number is the same in both.
        if (m_model->insertRow(row) && m_grid)
            m_grid->setCurrentIndex(
                m_grid->model()->index(row, std::max(m_grid->currentIndex().column(), 0)));
    });
}

void DataNavigator::deleteRecord()
{
    if (!isActive())
        return;
    guarded([this] {
        const int row = currentRow();
        const int rows = m_dataSet ? m_dataSet->recordCount() : m_model->rowCount();
        // Checked before asking, so no question appears when there is no row to delete.
        if (row < 0 || row >= rows)
            return;
        // A missing confirm prompt counts as a no.
        if (!m_prompts.confirm || !m_prompts.confirm(deleteQuestion()))
            return;
        // The question ran a modal box: the dataset may have changed meanwhile.
        if (!isActive())
            return;
        if (m_dataSet) {
            if (m_dataSet->recordCount() > 0)
                m_dataSet->deleteCurrent();
        } else if (row < m_model->rowCount()) {
            m_model->removeRow(row);
        }
    });
}

void DataNavigator::postRecord()
{
    if (!isActive())
        return;
    guarded([this] {
        // Otherwise text still in the open cell editor would not be part of what is posted.
        commitGridEdit();
        if (m_dataSet)
            m_dataSet->post();
        else
            m_model->submit();
    });
}

} // namespace widgets
