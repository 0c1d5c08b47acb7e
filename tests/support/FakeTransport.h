// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "sap/TransportInterface.h"

class ScriptedNotices;

// What the fake components answer and what they were asked, shared by every
// object the fake creates (so objects that outlive the test, such as the
// connection kept in the logon state, stay valid).
struct FakeSapScript
{
    // Every operation, in order, one line each, for example "createLogon",
    // "setSystemNumber(0)", "logon(0,true)", "add(RFC_READ_TABLE)",
    // "setExport(QUERY_TABLE,T001)", "table(OPTIONS).addRow",
    // "table(OPTIONS).setCell(1,1,FUNCNAME = 'X')", "call", "table(DATA).rowCount",
    // "table(DATA).value(1,1)", "exportStructure(S).setValue(2,v)",
    // "importStructure(S).value(1)", "import(NAME)", "release functions",
    // "logoff", "release logon". The password is never written here: the
    // line is "setPassword" and the value goes to `password`.
    QStringList calls;
    // Cell and value reads of tables and structures are recorded unless off.
    bool recordReads = true;

    // Logon answers: taken from the queue first, then the default.
    bool logonResult = true;
    QList<bool> logonResults;
    // Call answers, likewise.
    bool callResult = true;
    QList<bool> callResults;
    // What lastFailure() tells after a call that answered false.
    QString callFailure;
    // Logons and calls made so far: the factory's requestCount().
    std::uint64_t requests = 0;

    // RFC_READ_TABLE: the DATA lines for a table and a condition (the OPTIONS
    // rows of column 1 joined without separator). Unknown keys give no row.
    QHash<QString, QStringList> readTableLines;
    void setReadTable(const QString &table, const QString &condition, const QStringList &lines)
    {
        readTableLines.insert(table + u'|' + condition, lines);
    }

    // What a successful call returns: values of exporting parameters
    // (read with import), components of exporting structures (value(n) is
    // entry n-1), and rows of tables (replacing what was sent; a table not
    // listed comes back as sent).
    QHash<QString, sap::Value> exportValues;
    QHash<QString, QList<sap::Value>> structureValues;
    QHash<QString, QList<QList<sap::Value>>> returnedTables;

    // The occurrence-th operation whose line starts with the prefix is
    // recorded and then throws sap::SapError.
    void failAt(const QString &linePrefix, int occurrence = 1);
    QString failOn;
    int failOccurrence = 1;

    // The last password set on a connection, and the connection last handed
    // to a Functions control.
    QString password;
    const sap::Connection *connectionSet = nullptr;

    // Used by the fake objects: records the line and throws when scripted.
    void step(const QString &line);
    bool nextLogonResult();
    bool nextCallResult();

private:
    int m_failSeen = 0;
};

// Installs a factory of fake components for its lifetime (the previous factory
// comes back afterwards).
class FakeTransport final
{
public:
    FakeTransport();
    ~FakeTransport();
    FakeTransport(const FakeTransport &) = delete;
    FakeTransport &operator=(const FakeTransport &) = delete;

    FakeSapScript &script() { return *m_script; }
    FakeSapScript *operator->() { return m_script.get(); }

    // Records every notice as "notice(<text>)" among the calls, so tests see
    // where a box came in the order of operations.
    void recordNotices(ScriptedNotices &notices);

    // Text of a value as the call lines show it: null as "<null>".
    static QString show(const sap::Value &value);

private:
    std::shared_ptr<FakeSapScript> m_script;
    std::unique_ptr<sap::ComponentFactory> m_previous;
};
