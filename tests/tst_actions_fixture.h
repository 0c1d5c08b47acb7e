// SPDX-License-Identifier: MIT
// What the tests of the actions share: the program-wide workbench over a
// database copy whose default profile logs on to a server, scripted boxes,
// and the five workbench datasets with table pages of their own, all without
// a window.
#pragma once

#include <deque>
#include <utility>

#include "actions/DescribeAction.h"
#include "actions/Description.h"
#include "actions/Report.h"
#include "actions/TransportLog.h"
#include "actions/WorkbenchSets.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSource.h"
#include "store/TableFrame.h"
#include "store/WorkbenchRows.h"
#include "support/SapSimProcess.h"
#include "support/SapSimProfile.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestWorkbench.h"

// A table page: the table parameter's rows, without a grid.
class ActionPage final : public store::TableFrame
{
public:
    ActionPage(QString name, store::TableDirection direction)
        : m_name(std::move(name))
        , m_direction(direction)
    { }
    QString tableName() const override { return m_name; }
    platform::ClientDataSet &ClientDataSet_Fra() override { return m_rows; }
    store::TableDirection direction() const override { return m_direction; }

private:
    QString m_name;
    store::TableDirection m_direction;
    platform::ClientDataSet m_rows;
};

class ActionBench
{
public:
    explicit ActionBench(
        const QString &server = QString(), const QString &password = SapSimProcess::password())
        : workbench(db.connectionString())
    {
        if (!server.isEmpty()) {
            AddSapSimProfile(db, QStringLiteral("SIM"), server, password);
            workbench.setCurrentProfile(QStringLiteral("SIM"));
        }
        const std::pair<platform::ClientDataSet *, store::WorkbenchDataSet> kinds[]
            = { { &imp, store::WorkbenchDataSet::Imp }, { &imps, store::WorkbenchDataSet::Imps },
                  { &exp, store::WorkbenchDataSet::Exp }, { &exps, store::WorkbenchDataSet::Exps },
                  { &tab, store::WorkbenchDataSet::Tab } };
        for (const auto &[dataset, kind] : kinds) {
            store::DeclareWorkbenchFields(*dataset, kind);
            dataset->createDataSet();
        }
    }
    ActionBench(const ActionBench &) = delete;
    ActionBench &operator=(const ActionBench &) = delete;

    actions::WorkbenchSets sets()
    {
        return { .imp = { imp, impSource },
            .imps = { imps, impsSource },
            .exp = { exp, expSource },
            .exps = { exps, expsSource },
            .tab = { tab, tabSource },
            .frames = frames };
    }
    // A page with these columns, of these sizes (by default as wide as the
    // widest value of a test).
    ActionPage &addPage(const QString &name, const QStringList &columns, const QList<int> &sizes = {},
        store::TableDirection direction = store::TableDirection::Both)
    {
        ActionPage &page = pages.emplace_back(name, direction);
        frames << &page;
        QStringList bytes;
        for (int i = 0; i < columns.size(); ++i)
            bytes << QString::number(sizes.isEmpty() ? 64 : sizes.at(i));
        // As the window's page frame: a line type that could not be read
        // leaves the page without columns, closed.
        if (!columns.isEmpty())
            store::DefineStringFields(page.ClientDataSet_Fra(), columns, bytes);
        return page;
    }

    // Describes in the steps the window takes, the notices of each step
    // collected in order and a page made for each page the description
    // gives; false when it stopped.
    bool describe(const QString &name)
    {
        actions::DescribeAction describe(name, sets(), described);
        const actions::DescribeAction::Attributes read = describe.readAttributes();
        notices << read.notices;
        if (!read.read)
            return false;
        attributes = read.attributes;
        const actions::DescribeAction::Types types = describe.readTypes();
        notices << types.notices;
        if (!types.shown)
            return false;
        frames.clear();
        pages.clear();
        for (const actions::TablePage &page : describe.fill())
            addPage(page.name, page.columns, page.sizes, page.direction);
        finished = describe.finish(transports);
        return true;
    }
    ActionPage *page(const QString &name)
    {
        for (ActionPage &page : pages)
            if (page.tableName() == name)
                return &page;
        return nullptr;
    }

    TestDatabase db;
    TestWorkbench workbench;
    ScriptedNotices boxes;
    platform::ClientDataSet imp, imps, exp, exps, tab;
    platform::DataSource impSource, impsSource, expSource, expsSource, tabSource;
    std::deque<ActionPage> pages;
    store::TableFrameList frames;
    actions::Description described;
    actions::TransportLog transports;
    QStringList notices; // of every step of describe(), in order
    sap::FunctionAttributes attributes; // what describe() read
    actions::Report finished; // describe()'s closing entry
};
