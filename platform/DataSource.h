// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemModel;

namespace platform {

// Binds grids and navigators to one model (a ClientDataSet or the live record
// set of an open query). Rebinding it moves every attached grid to the new model.
class DataSource final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataSource)

public:
    explicit DataSource(QObject *parent = nullptr)
        : QObject(parent)
    { }

    void setDataSet(QAbstractItemModel *model);
    QAbstractItemModel *dataSet() const { return m_model; }

Q_SIGNALS:
    void dataSetChanged(QAbstractItemModel *model);

private:
    QPointer<QAbstractItemModel> m_model;
};

} // namespace platform
