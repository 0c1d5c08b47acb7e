// SPDX-License-Identifier: MIT
#include "DataGrid.h"

#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <exception>

#include "platform/ClientDataSet.h"
#include "platform/Gbk.h"

namespace widgets {

using platform::ClientDataSet;
using platform::CutToGbkBytes;
using platform::DataSource;
using platform::FieldDef;
using platform::GbkByteLength;
using platform::GridColumn;

// --- editor limit ------------------------------------------------------------

GbkLimitValidator::GbkLimitValidator(int maxBytes, QObject *parent, Refused refused)
    : QValidator(parent)
    , m_maxBytes(maxBytes)
    , m_refused(std::move(refused))
{ }

QValidator::State GbkLimitValidator::validate(QString &input, int &pos) const
{
    if (GbkByteLength(input) <= m_maxBytes || (m_refused && m_refused(input))) {
        m_accepted = input;
        return Acceptable;
    }
    // The change replaced a middle part of the last accepted text with new
    // text: keep the unchanged ends and as much of the new text as fits.
    const QString &before = m_accepted;
    const qsizetype limit = std::min(before.size(), input.size());
    qsizetype head = 0;
    while (head < limit && before[head] == input[head])
        ++head;
    qsizetype tail = 0;
    while (tail < limit - head && before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
        ++tail;
    // Never split a surrogate pair at either seam.
    if (head > 0 && input[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && input[input.size() - tail].isLowSurrogate())
        --tail;

    const QString left = input.left(head);
    const QString right = input.right(tail);
    const int budget = m_maxBytes - GbkByteLength(left) - GbkByteLength(right);
    if (budget < 0)
        return Invalid;
    const QString inserted = CutToGbkBytes(input.mid(head, input.size() - head - tail), budget);
    input = left + inserted + right;
    pos = int(head + inserted.size());
    m_accepted = input;
    return Acceptable;
}

// --- grid parts --------------------------------------------------------------

namespace {

// The bound model as the grid shows it: the same rows and columns, with the
// grid's own column titles.
class TitledView final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QHash<int, QString> titles; // by column of the bound model
    // The titles shown while no model is bound: the grid's columns, no rows.
    QStringList unboundTitles;

    void setUnboundTitles(const QStringList &titles)
    {
        if (titles == unboundTitles)
            return;
        beginResetModel();
        unboundTitles = titles;
        endResetModel();
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        if (!sourceModel())
            return parent.isValid() ? 0 : int(unboundTitles.size());
        return QIdentityProxyModel::columnCount(parent);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!sourceModel() && orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section >= 0 && section < unboundTitles.size() ? unboundTitles.at(section) : QVariant();
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const auto it = titles.constFind(section);
            if (it != titles.constEnd())
                return *it;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    // The view submits its model whenever the current row changes or an
    // editor closes. A dataset posts or cancels its row itself when the grid
    // moves its cursor, and a row the user has just inserted must stay in
    // Insert while the grid follows it there; other models (a live query)
    // get the submit as usual.
    bool submit() override
    {
        if (qobject_cast<ClientDataSet *>(sourceModel()))
            return true;
        return QIdentityProxyModel::submit();
    }
};

} // namespace

class DataGrid::FieldDelegate final : public QStyledItemDelegate
{
public:
    explicit FieldDelegate(DataGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    { }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && m_grid->m_dataSet && index.column() < m_grid->m_dataSet->fieldCount()) {
            const ClientDataSet *dataSet = m_grid->m_dataSet;
            GbkLimitValidator::Refused refused;
            if (dataSet->hasCellCheck()) {
                refused = [dataSet = QPointer<const ClientDataSet>(dataSet), index](const QString &text) {
                    return dataSet && !dataSet->cellProblem(index.row(), index.column(), text).isEmpty();
                };
            }
            line->setValidator(
                new GbkLimitValidator(dataSet->fieldDefs()[index.column()].size, line, std::move(refused)));
        }
        m_editor = editor;
        return editor;
    }

    QWidget *openEditor() const { return m_editor; }

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (!m_grid->m_storedMarker.isEmpty() && value.toString() == m_grid->m_storedMarker)
            return m_grid->m_shownMarker;
        return QStyledItemDelegate::displayText(value, locale);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A value its field's rule refuses stays as typed, on a red ground.
        if (m_grid->isMarked(index))
            option->backgroundBrush = QColor(255, 196, 196);
    }

private:
    DataGrid *m_grid;
    mutable QPointer<QWidget> m_editor;
};

// --- grid ------------------------------------------------------------------

void DataGrid::setShownAs(const QString &stored, const QString &shown)
{
    m_storedMarker = stored;
    m_shownMarker = shown;
    viewport()->update();
}

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_link(this, [this](QAbstractItemModel *model) { attach(model); })
{
    m_view = new TitledView(this);
    setModel(m_view);
    m_delegate = new FieldDelegate(this);
    setItemDelegate(m_delegate);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    // One height for every row: a grid of 100,000 rows scrolls without
    // measuring any of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);

    // Titles and columns are the grid's own; after the bound model resets
    // (a dataset created with new fields) the header has forgotten them.
    connect(m_view, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
    connect(m_view, &QAbstractItemModel::columnsInserted, this, &DataGrid::applyColumns);
    connect(m_view, &QAbstractItemModel::columnsRemoved, this, &DataGrid::applyColumns);
    // A width the user gave a column stays when the rows are made anew.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::keepWidth);
    // Columns that fit their text follow the rows.
    connect(m_view, &QAbstractItemModel::rowsInserted, this, &DataGrid::scheduleFit);
    connect(m_view, &QAbstractItemModel::rowsRemoved, this, &DataGrid::scheduleFit);
    connect(m_view, &QAbstractItemModel::dataChanged, this, &DataGrid::scheduleFit);
    connect(m_view, &QAbstractItemModel::layoutChanged, this, &DataGrid::scheduleFit);
    connect(m_view, &QAbstractItemModel::modelReset, this, &DataGrid::scheduleFit);
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

QAbstractItemModel *DataGrid::dataSet() const
{
    return m_view->sourceModel();
}

void DataGrid::attach(QAbstractItemModel *model)
{
    if (model == m_view->sourceModel())
        return;
    disconnect(m_cursorConnection);
    m_dataSet = qobject_cast<ClientDataSet *>(model);
    m_view->setSourceModel(model); // resets: the columns are applied again
    if (m_dataSet)
        m_cursorConnection
            = connect(m_dataSet, &ClientDataSet::currentRowChanged, this, &DataGrid::scheduleFollowDataSet);
    applyColumns();
    scheduleFollowDataSet();
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    applyColumns();
}

void DataGrid::setColumnsFitText(const QStringList &fields)
{
    m_fitText = fields;
    fitColumns();
}

void DataGrid::setFieldWidths(const QHash<QString, int> &widths)
{
    m_userWidths = widths;
    fitColumns();
}

void DataGrid::setLastColumnStretches(bool stretch)
{
    m_stretchLast = stretch;
    fitColumns();
}

QString DataGrid::sourceFieldName(int column) const
{
    if (m_dataSet && column < m_dataSet->fieldCount())
        return m_dataSet->fieldDefs()[column].name;
    const QAbstractItemModel *source = m_view->sourceModel();
    return source ? source->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

int DataGrid::defaultWidth(int column) const
{
    const QFontMetrics metrics = fontMetrics();
    const QString name = sourceFieldName(column);
    int bytes = 12;
    int characters = 0;
    if (m_dataSet && column < m_dataSet->fieldCount()) {
        const FieldDef &def = m_dataSet->fieldDefs()[column];
        bytes = def.size;
        characters = def.displayWidth;
    }
    // Room for an average character per byte of the field; with the field's
    // characters declared, also for its widest value, which for a number is
    // all digits (wider than the average character in most fonts).
    const int byBytes = std::clamp(bytes, 4, 40) * metrics.averageCharWidth();
    const int byCharacters = characters > 0 ? std::clamp(characters, 4, 40)
            * std::max(metrics.averageCharWidth(), metrics.horizontalAdvance(u'0'))
                                            : 0;
    return std::max({ byBytes, byCharacters, metrics.horizontalAdvance(name) }) + 12;
}

QString DataGrid::columnField(int column) const
{
    if (m_view->sourceModel())
        return sourceFieldName(column);
    return column < m_columns.size() ? m_columns.at(column).field : QString();
}

int DataGrid::leastWidth(int column) const
{
    const QString field = columnField(column);
    if (m_columns.isEmpty())
        return m_userWidths.value(field, defaultWidth(column));
    for (const GridColumn &wanted : m_columns)
        if (wanted.field.compare(field, Qt::CaseInsensitive) == 0)
            return wanted.width;
    return defaultWidth(column);
}

void DataGrid::keepWidth(int column, int /*oldWidth*/, int newWidth)
{
    if (m_applyingColumns)
        return;
    const QString field = columnField(column);
    if (m_columns.isEmpty())
        m_userWidths.insert(field, newWidth);
    for (GridColumn &wanted : m_columns)
        if (wanted.field.compare(field, Qt::CaseInsensitive) == 0)
            wanted.width = newWidth;
    // The user's width of the last column is its width before stretching;
    // another column's change leaves the last one more or less room.
    if (column == m_lastColumn)
        m_lastWidth = newWidth;
    else
        stretchLastColumn();
}

void DataGrid::scheduleFit()
{
    if (m_fitText.isEmpty() || m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, &DataGrid::fitColumns, Qt::QueuedConnection);
}

void DataGrid::fitColumns()
{
    m_fitPending = false;
    if (m_fitText.isEmpty() && !m_stretchLast)
        return;
    const QScopedValueRollback applying(m_applyingColumns, true);
    QHeaderView *header = horizontalHeader();
    m_lastColumn = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        int width = leastWidth(column);
        if (m_fitText.contains(columnField(column), Qt::CaseInsensitive))
            width = std::max(width,
                std::min(
                    std::max(sizeHintForColumn(column), header->sectionSizeHint(column)), FittedWidthLimit));
        header->resizeSection(column, width);
        m_lastColumn = column;
        m_lastWidth = width;
    }
    stretchLastColumn();
}

void DataGrid::stretchLastColumn()
{
    QHeaderView *header = horizontalHeader();
    if (!m_stretchLast || m_lastColumn < 0 || m_lastColumn >= header->count()
        || header->isSectionHidden(m_lastColumn))
        return;
    const QScopedValueRollback applying(m_applyingColumns, true);
    const int others = header->length() - header->sectionSize(m_lastColumn);
    header->resizeSection(m_lastColumn, std::max(m_lastWidth, viewport()->width() - others));
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    stretchLastColumn();
}

void DataGrid::applyColumns()
{
    showColumns();
    fitColumns();
}

void DataGrid::showColumns()
{
    const QScopedValueRollback applying(m_applyingColumns, true);
    QHeaderView *header = horizontalHeader();
    auto *titled = static_cast<TitledView *>(m_view);
    titled->titles.clear();
    if (!m_view->sourceModel()) {
        // Nothing bound (no database, say): the titles are there all the same.
        QStringList titles;
        for (const GridColumn &column : std::as_const(m_columns))
            titles << column.title;
        titled->setUnboundTitles(titles);
        for (int column = 0; column < titles.size(); ++column) {
            header->setSectionHidden(column, false);
            header->resizeSection(column, m_columns.at(column).width);
        }
        return;
    }
    const int count = m_view->columnCount();

    if (m_columns.isEmpty()) {
        for (int column = 0; column < count; ++column) {
            header->setSectionHidden(column, false);
            header->moveSection(header->visualIndex(column), column);
            header->resizeSection(column, defaultWidth(column));
        }
        return;
    }

    QList<bool> shown(count, false);
    int visual = 0;
    for (const GridColumn &wanted : std::as_const(m_columns)) {
        int column = 0;
        while (column < count && sourceFieldName(column).compare(wanted.field, Qt::CaseInsensitive) != 0)
            ++column;
        if (column == count || shown[column])
            continue;
        shown[column] = true;
        titled->titles.insert(column, wanted.title);
        header->setSectionHidden(column, false);
        header->moveSection(header->visualIndex(column), visual++);
        header->resizeSection(column, wanted.width);
    }
    for (int column = 0; column < count; ++column) {
        if (!shown[column])
            header->setSectionHidden(column, true);
    }
    Q_EMIT m_view->headerDataChanged(Qt::Horizontal, 0, std::max(0, count - 1));
}

bool DataGrid::isMarked(const QModelIndex &index) const
{
    if (!m_dataSet || !index.isValid() || !m_dataSet->hasCellCheck()
        || index.row() >= m_dataSet->recordCount())
        return false;
    const QString value = m_dataSet->value(index.row(), index.column());
    return !value.isEmpty() && !m_dataSet->cellProblem(index.row(), index.column(), value).isEmpty();
}

void DataGrid::commitEdit()
{
    QWidget *editor = m_delegate->openEditor();
    if (!editor || state() != QAbstractItemView::EditingState)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_following || !m_dataSet || !current.isValid() || !m_dataSet->active())
        return;
    // Runs from the event loop: a failure of the dataset stays here.
    try {
        m_dataSet->moveTo(current.row());
    } catch (const std::exception &) { }
}

void DataGrid::scheduleFollowDataSet()
{
    if (m_followPending)
        return;
    m_followPending = true;
    QMetaObject::invokeMethod(this, &DataGrid::followDataSet, Qt::QueuedConnection);
}

void DataGrid::followDataSet()
{
    m_followPending = false;
    if (!m_dataSet || !m_dataSet->active())
        return;
    const int row = m_dataSet->recNo();
    if (row < 0 || row >= m_view->rowCount())
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column))
        column = horizontalHeader()->logicalIndex(0);
    if (column < 0 || (currentIndex().row() == row && currentIndex().column() == column))
        return;
    m_following = true;
    setCurrentIndex(m_view->index(row, column));
    m_following = false;
}

bool DataGrid::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // A cell cut by its column's width shows its whole text as a tool tip;
    // a cell that shows all of its text needs none.
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
    if (!text.isEmpty() && index.data(Qt::ToolTipRole).isNull() && isCut(index)) {
        QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        return true;
    }
    if (index.isValid() && !index.data(Qt::ToolTipRole).isNull())
        return QTableView::viewportEvent(event);
    QToolTip::hideText();
    event->ignore();
    return true;
}

bool DataGrid::isCut(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const QAbstractItemDelegate *delegate = itemDelegateForIndex(index);
    return delegate && delegate->sizeHint(option, index).width() > option.rect.width();
}

void DataGrid::keyReleaseEvent(QKeyEvent *event)
{
    QTableView::keyReleaseEvent(event);
    Q_EMIT keyReleased(event->key(), event->modifiers());
}

void DataGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    Q_EMIT mouseReleased(event->button(), event->modifiers());
}

} // namespace widgets
