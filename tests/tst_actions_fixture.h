// SPDX-License-Identifier: MIT
// What the tests of the actions share: the program-wide workbench over a
// database copy whose default profile logs on to a server, scripted boxes,
// and the five workbench datasets with table pages of their own, all without
// a window.
#pragma once

#include <deque>
#include <utility>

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
    // A page with these columns (each as wide as the widest value of a test).
    ActionPage &addPage(const QString &name, const QStringList &columns,
        store::TableDirection direction = store::TableDirection::Both)
    {
        ActionPage &page = pages.emplace_back(name, direction);
        QList<platform::FieldDef> fields;
        for (const QString &column : columns)
            fields << platform::FieldDef { column, 64, 0 };
        page.ClientDataSet_Fra().setFieldDefs(fields);
        page.ClientDataSet_Fra().createDataSet();
        frames << &page;
        return page;
    }

    TestDatabase db;
    TestWorkbench workbench;
    ScriptedNotices boxes;
    platform::ClientDataSet imp, imps, exp, exps, tab;
    platform::DataSource impSource, impsSource, expSource, expsSource, tabSource;
    std::deque<ActionPage> pages;
    store::TableFrameList frames;
};
