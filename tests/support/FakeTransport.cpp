// SPDX-License-Identifier: MIT
#include "FakeTransport.h"

#include <map>

#include "ScriptedNotices.h"

namespace {

using Script = std::shared_ptr<FakeSapScript>;
using sap::Text;
using sap::Value;

QString Q(const Text &text)
{
    return QString::fromStdU16String(text);
}

QString Flag(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

class FakeTable final : public sap::Table
{
public:
    FakeTable(Script script, QString name)
        : m_script(std::move(script))
        , m_name(std::move(name))
    { }

    void addRow() override
    {
        m_script->step(prefix() + QStringLiteral("addRow"));
        m_rows.append(QList<Value>());
    }
    void setCell(int row, int column, const Value &value) override
    {
        m_script->step(prefix()
            + QStringLiteral("setCell(%1,%2,%3)").arg(row).arg(column).arg(FakeTransport::show(value)));
        if (row < 1 || row > m_rows.size() || column < 1)
            throw sap::SapError("cell out of range");
        auto &cells = m_rows[row - 1];
        while (cells.size() < column)
            cells.append(Value());
        cells[column - 1] = value;
    }
    int rowCount() override
    {
        m_script->step(prefix() + QStringLiteral("rowCount"));
        return int(m_rows.size());
    }
    Value value(int row, int column) override
    {
        if (m_script->recordReads)
            m_script->step(prefix() + QStringLiteral("value(%1,%2)").arg(row).arg(column));
        if (row < 1 || row > m_rows.size() || column < 1)
            throw sap::SapError("cell out of range");
        const auto &cells = m_rows.at(row - 1);
        return column <= cells.size() ? cells.at(column - 1) : Value();
    }

    QList<QList<Value>> &rows() { return m_rows; }

private:
    QString prefix() const { return QStringLiteral("table(") + m_name + QStringLiteral(")."); }

    Script m_script;
    QString m_name;
    QList<QList<Value>> m_rows;
};

class FakeStructure final : public sap::Structure
{
public:
    FakeStructure(Script script, QString kind, QString name)
        : m_script(std::move(script))
        , m_kind(std::move(kind))
        , m_name(std::move(name))
    { }

    Value value(int n) override
    {
        if (m_script->recordReads)
            m_script->step(prefix() + QStringLiteral("value(%1)").arg(n));
        if (n < 1)
            throw sap::SapError("component out of range");
        const auto values = m_script->structureValues.value(m_name);
        return n <= values.size() ? values.at(n - 1) : Value();
    }
    void setValue(int n, const Value &value) override
    {
        m_script->step(prefix() + QStringLiteral("setValue(%1,%2)").arg(n).arg(FakeTransport::show(value)));
        if (n < 1)
            throw sap::SapError("component out of range");
    }

private:
    QString prefix() const { return m_kind + u'(' + m_name + QStringLiteral(")."); }

    Script m_script;
    QString m_kind;
    QString m_name;
};

class FakeFunction final : public sap::Function
{
public:
    FakeFunction(Script script, QString name)
        : m_script(std::move(script))
        , m_name(std::move(name))
    { }

    void setExport(const Text &name, const Value &value) override
    {
        m_script->step(QStringLiteral("setExport(%1,%2)").arg(Q(name), FakeTransport::show(value)));
        m_exports.insert(Q(name), value);
    }
    Value import(const Text &name) override
    {
        m_script->step(QStringLiteral("import(%1)").arg(Q(name)));
        return m_script->exportValues.value(Q(name));
    }
    sap::Structure &exportStructure(const Text &name) override
    {
        return structure(QStringLiteral("exportStructure"), Q(name));
    }
    sap::Structure &importStructure(const Text &name) override
    {
        return structure(QStringLiteral("importStructure"), Q(name));
    }
    sap::Table &table(const Text &name) override
    {
        const QString key = Q(name);
        m_script->step(QStringLiteral("table(%1)").arg(key));
        return tableNamed(key);
    }
    bool call() override
    {
        m_script->step(QStringLiteral("call"));
        ++m_script->requests;
        m_failure.clear();
        if (!m_script->nextCallResult()) {
            m_failure = m_script->callFailure.toStdU16String();
            return false;
        }
        if (m_name == u"RFC_READ_TABLE")
            answerReadTable();
        for (auto it = m_script->returnedTables.cbegin(); it != m_script->returnedTables.cend(); ++it)
            tableNamed(it.key()).rows() = it.value();
        return true;
    }
    Text lastFailure() const override { return m_failure; }

private:
    FakeTable &tableNamed(const QString &name)
    {
        auto &slot = m_tables[name];
        if (!slot)
            slot = std::make_unique<FakeTable>(m_script, name);
        return *slot;
    }

    sap::Structure &structure(const QString &kind, const QString &name)
    {
        m_script->step(QStringLiteral("%1(%2)").arg(kind, name));
        auto &slot = m_structures[kind + u'|' + name];
        if (!slot)
            slot = std::make_unique<FakeStructure>(m_script, kind, name);
        return *slot;
    }

    void answerReadTable()
    {
        QString condition;
        for (const auto &row : tableNamed(QStringLiteral("OPTIONS")).rows())
            condition += row.isEmpty() ? QString() : Q(row.first().toText());
        const QString table = Q(m_exports.value(QStringLiteral("QUERY_TABLE")).toText());
        QList<QList<Value>> data;
        for (const QString &line : m_script->readTableLines.value(table + u'|' + condition))
            data.append(QList<Value> { Value(line.toStdU16String()) });
        tableNamed(QStringLiteral("DATA")).rows() = data;
    }

    Script m_script;
    QString m_name;
    QHash<QString, Value> m_exports;
    Text m_failure;
    std::map<QString, std::unique_ptr<FakeTable>> m_tables;
    std::map<QString, std::unique_ptr<FakeStructure>> m_structures;
};

class FakeFunctionsControl final : public sap::FunctionsControl
{
public:
    explicit FakeFunctionsControl(Script script)
        : m_script(std::move(script))
    { }
    ~FakeFunctionsControl() override { m_script->calls << QStringLiteral("release functions"); }

    void setConnection(std::shared_ptr<sap::Connection> connection) override
    {
        m_script->step(QStringLiteral("setConnection"));
        if (!connection)
            throw sap::SapError("no connection");
        m_script->connectionSet = connection.get();
        m_connection = std::move(connection);
    }
    sap::Function &add(const Text &functionName) override
    {
        m_script->step(QStringLiteral("add(%1)").arg(Q(functionName)));
        m_functions.push_back(std::make_unique<FakeFunction>(m_script, Q(functionName)));
        return *m_functions.back();
    }

private:
    Script m_script;
    std::shared_ptr<sap::Connection> m_connection;
    std::vector<std::unique_ptr<FakeFunction>> m_functions;
};

class FakeConnection final : public sap::Connection
{
public:
    explicit FakeConnection(Script script)
        : m_script(std::move(script))
    { }

    void setSystem(const Text &system) override
    {
        m_script->step(QStringLiteral("setSystem(%1)").arg(Q(system)));
    }
    void setClient(const Text &client) override
    {
        m_script->step(QStringLiteral("setClient(%1)").arg(Q(client)));
    }
    void setApplicationServer(const Text &server) override
    {
        m_script->step(QStringLiteral("setApplicationServer(%1)").arg(Q(server)));
    }
    void setSystemNumber(std::int32_t number) override
    {
        m_script->step(QStringLiteral("setSystemNumber(%1)").arg(number));
    }
    void setUser(const Text &user) override { m_script->step(QStringLiteral("setUser(%1)").arg(Q(user))); }
    void setPassword(const Text &password) override
    {
        m_script->step(QStringLiteral("setPassword"));
        m_script->password = Q(password);
    }
    bool logon(std::intptr_t windowHandle, bool silent) override
    {
        m_script->step(QStringLiteral("logon(%1,%2)").arg(qint64(windowHandle)).arg(Flag(silent)));
        ++m_script->requests;
        return m_script->nextLogonResult();
    }
    void logoff() override { m_script->step(QStringLiteral("logoff")); }

private:
    Script m_script;
};

class FakeLogonControl final : public sap::LogonControl
{
public:
    explicit FakeLogonControl(Script script)
        : m_script(std::move(script))
    { }
    ~FakeLogonControl() override { m_script->calls << QStringLiteral("release logon"); }

    std::shared_ptr<sap::Connection> newConnection() override
    {
        m_script->step(QStringLiteral("newConnection"));
        return std::make_shared<FakeConnection>(m_script);
    }
    void setEnabled(bool enabled) override
    {
        m_script->step(QStringLiteral("setEnabled(%1)").arg(Flag(enabled)));
    }

private:
    Script m_script;
};

class FakeFactory final : public sap::ComponentFactory
{
public:
    explicit FakeFactory(Script script)
        : m_script(std::move(script))
    { }

    std::unique_ptr<sap::LogonControl> createLogonControl() override
    {
        m_script->step(QStringLiteral("createLogon"));
        return std::make_unique<FakeLogonControl>(m_script);
    }
    std::unique_ptr<sap::FunctionsControl> createFunctionsControl() override
    {
        m_script->step(QStringLiteral("createFunctions"));
        return std::make_unique<FakeFunctionsControl>(m_script);
    }
    std::uint64_t requestCount() const override { return m_script->requests; }

private:
    Script m_script;
};

} // namespace

void FakeSapScript::step(const QString &line)
{
    calls << line;
    if (!failOn.isEmpty() && line.startsWith(failOn) && ++m_failSeen == failOccurrence)
        throw sap::SapError("scripted failure at " + line.toStdString());
}

void FakeSapScript::failAt(const QString &linePrefix, int occurrence)
{
    failOn = linePrefix;
    failOccurrence = occurrence;
    m_failSeen = 0;
}

bool FakeSapScript::nextLogonResult()
{
    return logonResults.isEmpty() ? logonResult : logonResults.takeFirst();
}

bool FakeSapScript::nextCallResult()
{
    return callResults.isEmpty() ? callResult : callResults.takeFirst();
}

FakeTransport::FakeTransport()
    : m_script(std::make_shared<FakeSapScript>())
    , m_previous(sap::SetTransport(std::make_unique<FakeFactory>(m_script)))
{ }

FakeTransport::~FakeTransport()
{
    sap::SetTransport(std::move(m_previous));
}

void FakeTransport::recordNotices(ScriptedNotices &notices)
{
    notices.onNotice = [script = m_script](
                           const QString &text) { script->calls << QStringLiteral("notice(") + text + u')'; };
}

QString FakeTransport::show(const sap::Value &value)
{
    return value.isNull() ? QStringLiteral("<null>") : QString::fromStdU16String(value.toText());
}
