// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QValidator>

#include <functional>

#include "DataLink.h"
#include "platform/GridColumn.h"

class QIdentityProxyModel;

namespace platform {
class ClientDataSet;
class DataSource;
} // namespace platform

namespace widgets {

// Keeps a line edit's text within a number of GBK bytes, as a field of that
// size holds it. Typing past the limit is refused; pasted or dropped text is
// cut to what still fits (whole characters only). A text that `refused`
// answers true for (a value its SAP field cannot hold anyway) stays whole
// past the limit, so that what the user typed is what is shown and refused.
class GbkLimitValidator final : public QValidator
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GbkLimitValidator)

public:
    using Refused = std::function<bool(const QString &text)>;
    explicit GbkLimitValidator(int maxBytes, QObject *parent = nullptr, Refused refused = {});
    int maxBytes() const { return m_maxBytes; }
    State validate(QString &input, int &pos) const override;

private:
    int m_maxBytes;
    Refused m_refused;
    mutable QString m_accepted; // the last text that fitted: the base of the next change
};

// A QTableView bound to a DataSource. With columns given it shows exactly those
// fields in that order (others hidden, the rest moved visually; the dataset's
// field order stays); without, every field of the dataset titled with its name
// (as the table pages show them). Cells are edited in place; the editor of a
// ClientDataSet field takes no more than the field's size in GBK bytes. Moving
// the current cell moves the dataset's current row, and the grid's current row
// follows the dataset's cursor (after the event loop has run, so that a long
// series of appends costs the grid nothing per row). Rows have one fixed height.
// A cell edit puts a ClientDataSet row into Edit; the row is posted when the
// cursor leaves it (or by the navigator), not when the editor closes.
class DataGrid final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataGrid)

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataSource(platform::DataSource *source);
    platform::DataSource *dataSource() const { return m_link.dataSource(); }
    // The columns shown, each at least as wide as given (a user's widening is
    // kept as its least width). Without columns every field is shown, as wide
    // as its declared characters (FieldDef::displayWidth, else its size).
    void setColumns(const QList<platform::GridColumn> &columns);
    const QList<platform::GridColumn> &columns() const { return m_columns; }
    // The columns of these fields also grow to their title and to the widest
    // text of their rows (measured over at most the rows of the header's
    // resize precision; at most FittedWidthLimit), once the event loop has
    // run after the rows change.
    void setColumnsFitText(const QStringList &fields);
    static constexpr int FittedWidthLimit = 2000;
    // The last shown column reaches the right edge of the view, and follows it.
    void setLastColumnStretches(bool stretch);
    // Without columns given: the least widths of the fields whose columns the
    // user resized, by field name (fields not shown are kept all the same).
    const QHash<QString, int> &fieldWidths() const { return m_userWidths; }
    void setFieldWidths(const QHash<QString, int> &widths);

    // The model bound through the data source (model() is the grid's own view
    // of it, which adds the column titles); null when unbound.
    QAbstractItemModel *dataSet() const;

    // Writes the text of an open cell editor into the dataset and closes the
    // editor; nothing when no cell is being edited.
    void commitEdit();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // The cell holds a value the dataset's cell check refuses: it is shown
    // marked, the reason as its tool tip.
    bool isMarked(const QModelIndex &index) const;
    // A cell that holds exactly `stored` (a marker value the rows keep in
    // one language) shows `shown` instead; the dataset keeps `stored`.
    void setShownAs(const QString &stored, const QString &shown);

Q_SIGNALS:
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    class FieldDelegate;

    void attach(QAbstractItemModel *model);
    void applyColumns();
    void showColumns();
    QString columnField(int column) const;
    void keepWidth(int column, int oldWidth, int newWidth);
    int leastWidth(int column) const;
    void scheduleFit();
    void fitColumns();
    void stretchLastColumn();
    bool isCut(const QModelIndex &index) const;
    void scheduleFollowDataSet();
    void followDataSet();
    QString sourceFieldName(int column) const;
    int defaultWidth(int column) const;

    DataLink m_link;
    QList<platform::GridColumn> m_columns;
    QIdentityProxyModel *m_view = nullptr; // titles over the bound model
    FieldDelegate *m_delegate = nullptr;
    QPointer<platform::ClientDataSet> m_dataSet; // the bound model when it is one
    QMetaObject::Connection m_cursorConnection;
    bool m_followPending = false;
    bool m_following = false;
    bool m_applyingColumns = false;
    QStringList m_fitText; // fields, as setColumnsFitText names them
    bool m_stretchLast = false;
    bool m_fitPending = false;
    // Without columns given: the widths the user gave fields, by field name.
    QHash<QString, int> m_userWidths;
    // The last shown column (logical) and its width before stretching.
    int m_lastColumn = -1;
    int m_lastWidth = 0;
    QString m_storedMarker;
    QString m_shownMarker;
};

} // namespace widgets
