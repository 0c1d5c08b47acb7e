// SPDX-License-Identifier: MIT
// The link of a data-aware control to its data source: which model it is
// called back with, and when it stops.
#include <QStandardItemModel>
#include <QTest>

#include <memory>

#include "platform/DataSource.h"
#include "support/TestMain.h"
#include "widgets/DataLink.h"

using platform::DataSource;
using widgets::DataLink;

namespace {

// A control stand-in that records every model it is called back with.
struct Follower
{
    // Members are built in this order and destroyed in reverse, so the owner and the list exist
    // before the link can call back and outlast it.
    QObject owner;
    QList<QAbstractItemModel *> models;
    // The callback keeps this Follower's address. The QObject member makes the struct impossible
    // to copy or move, so that address stays right.
    DataLink link { &owner, [this](QAbstractItemModel *model) { models << model; } };
};

} // namespace

// No event loop is turned in these tests, so a callback has to arrive within the call that causes
// it. Comparing the recorded list as a whole catches an extra or misplaced callback as well as a
// lost one.
class TestDataLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The source already has its model when the link is bound, so the one entry has to come from
    // setDataSource() itself.
    void bindingCallsBackWithTheCurrentModel()
    {
        QStandardItemModel model;
        DataSource source;
        source.setDataSet(&model);
        Follower follower;
        follower.link.setDataSource(&source);
        QCOMPARE(follower.link.dataSource(), &source);
        QCOMPARE(follower.models, QList<QAbstractItemModel *> { &model });

        // The same source again changes nothing.
        follower.link.setDataSource(&source);
        QCOMPARE(follower.models.size(), 1);
    }

    // Binding calls back even when the source has no model yet, hence the leading nullptr; each
    // setDataSet() then adds one entry.
    void followsTheSourceToAnotherModel()
    {
        QStandardItemModel first, second;
        DataSource source;
        Follower follower;
        follower.link.setDataSource(&source);
        source.setDataSet(&first);
        source.setDataSet(&second);
        QCOMPARE(follower.models, (QList<QAbstractItemModel *> { nullptr, &first, &second }));
    }

    // Five changes after the link exists leave three entries: first, second, and nullptr for the
    // unbinding. The two changes to later reach sources that are no longer bound.
    void anotherSourceReplacesTheFirst()
    {
        QStandardItemModel first, second, later;
        DataSource one, two;
        one.setDataSet(&first);
        two.setDataSet(&second);
        Follower follower;
        follower.link.setDataSource(&one);
        follower.link.setDataSource(&two);
        one.setDataSet(&later); // no longer followed
        follower.link.setDataSource(nullptr);
        two.setDataSet(&later);
        QCOMPARE(follower.models, (QList<QAbstractItemModel *> { &first, &second, nullptr }));
        QCOMPARE(follower.link.dataSource(), nullptr);
    }

    void sourceGoingAwayUnbinds()
    {
        QStandardItemModel model;
        auto source = std::make_unique<DataSource>();
        source->setDataSet(&model);
        Follower follower;
        follower.link.setDataSource(source.get());
        // The model outlives the source, so the nullptr entry is due to the source's end and not
        // the model's.
        source.reset();
        QCOMPARE(follower.models, (QList<QAbstractItemModel *> { &model, nullptr }));
        QCOMPARE(follower.link.dataSource(), nullptr);
    }

    // The owner stays alive throughout, so it is the link's own end that stops the calls. The
    // single call counted is the one made on binding.
    void noCallbackAfterTheLinkIsGone()
    {
        QStandardItemModel model;
        DataSource source;
        QObject owner;
        int calls = 0;
        auto link = std::make_unique<DataLink>(&owner, [&](QAbstractItemModel *) { ++calls; });
        link->setDataSource(&source);
        link.reset();
        source.setDataSet(&model);
        QCOMPARE(calls, 1);
    }
};

KOVALIN_TEST_MAIN(TestDataLink)
#include "tst_widgets_datalink.moc"
