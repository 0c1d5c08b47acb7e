// SPDX-License-Identifier: MIT
#include "DataSource.h"

#include <QAbstractItemModel>

namespace platform {

void DataSource::setDataSet(QAbstractItemModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, &QObject::destroyed, this, nullptr);
    m_model = model;
    // A dataset that goes away unbinds its grids rather than leaving them on a
    // dangling model.
    if (model)
        connect(model, &QObject::destroyed, this, [this] { Q_EMIT dataSetChanged(nullptr); });
    Q_EMIT dataSetChanged(model);
}

} // namespace platform
