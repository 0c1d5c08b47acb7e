// SPDX-License-Identifier: MIT
#pragma once

#include <QMetaObject>

#include <functional>

class QAbstractItemModel;
class QObject;

namespace platform {
class DataSource;
} // namespace platform

namespace widgets {

// What ties a data-aware control to its DataSource: whenever the source is
// bound to another model, and when the source itself goes away (then with
// null), the control is called back with the model it now shows. A member of
// the control; the callbacks run in the control's context and stop with it.
class DataLink final
{
public:
    using Attach = std::function<void(QAbstractItemModel *model)>;

    DataLink(QObject *owner, Attach attach);
    ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    // Follows another source (or none) and calls back with its model at once.
    void setDataSource(platform::DataSource *source);
    platform::DataSource *dataSource() const { return m_source; }

private:
    void unlink();

    QObject *m_owner;
    Attach m_attach;
    platform::DataSource *m_source = nullptr;
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_destroyed;
};

} // namespace widgets
