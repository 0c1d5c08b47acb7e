// SPDX-License-Identifier: MIT
#include "DataLink.h"

#include <QAbstractItemModel>

#include "platform/DataSource.h"

namespace widgets {

using platform::DataSource;

// Keeps one callback in step with a replaceable source. Switching sources cuts the old connections
// before making new ones, so a former source can't report its models any more, and then hands over
// the current model directly.
DataLink::DataLink(QObject *owner, Attach attach)
    : m_owner(owner)
    , m_attach(std::move(attach))
{ }

DataLink::~DataLink()
{
    // The owner is half gone by now: no callback may reach it any more.
    unlink();
}

void DataLink::unlink()
{
    QObject::disconnect(m_changed);
    QObject::disconnect(m_destroyed);
}

void DataLink::setDataSource(DataSource *source)
{
    if (m_source == source)
        return;
    unlink();
    m_source = source;
    if (source) {
        m_changed = QObject::connect(source, &DataSource::dataSetChanged, m_owner,
            [this](QAbstractItemModel *model) { m_attach(model); });
        m_destroyed = QObject::connect(source, &QObject::destroyed, m_owner, [this] {
            // Cleared before the callback, so dataSource() is already null when the control
            // reacts.
            m_source = nullptr;
            m_attach(nullptr);
        });
    }
    m_attach(source ? source->dataSet() : nullptr);
}

} // namespace widgets
