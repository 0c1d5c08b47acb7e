// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>

#include "InterfaceCache.h"
#include "Invocation.h"
#include "SoapComponents.h"
#include "ValueCodec.h"
#include "platform/TextKind.h"
#include "sap/ValueRule.h"
#include "sap/Waiting.h"

namespace sap::soap {

namespace {

// Stored cells go straight into the layer's text, without a QString between.
Value ToValue(QStringView text)
{
    // An empty cell gives a default Value, the same as import() gives for a scalar that holds
    // nothing.
    if (text.isEmpty())
        return Value();
    return Value(Text(text.utf16(), std::size_t(text.size())));
}

Value ToValue(QLatin1StringView text)
{
    if (text.isEmpty())
        return Value();
    Text wide(std::size_t(text.size()), u'\0');
    // Each Latin-1 byte is its own code point. Without the cast through unsigned char, 0xE4 would
    // become U+FFE4 instead of U+00E4 where char is signed.
    std::transform(text.begin(), text.end(), wide.begin(),
        [](char c) { return char16_t(static_cast<unsigned char>(c)); });
    return Value(std::move(wide));
}

Value ToValue(QUtf8StringView text)
{
    // The decoded temporary lives until the return expression is complete, long enough for the
    // view to be read.
    return ToValue(QStringView(text.toString()));
}

Value ToValue(QAnyStringView text)
{
    // The visitor gets one of three view types, so an overload of ToValue must exist for each of
    // them.
    return text.visit([](auto view) { return ToValue(view); });
}

[[noreturn]] void Fail(const std::string &text)
{
    throw SapError(text);
}

// The value rule, then what the wire form of the type takes.
void Accept(const FieldInfo &field, const QString &place, const QString &text)
{
    RequireValue(ValueType { field.exid, 0, field.decimals, field.intLength }, place, text);
    ToWire(field.exid, text);
}

std::string Position(int row, int column)
{
    // Appended in turn: GCC 12 warns falsely (-Wrestrict) on "(" + std::string&&.
    std::string text(1, '(');
    text += std::to_string(row);
    text += ", ";
    text += std::to_string(column);
    text += ')';
    return text;
}

} // namespace

// Structures: field n is column n - 1 of the structure's one row.

int SoapStructure::column(int n) const
{
    if (n < 1 || n > m_data.rows.fieldCount())
        Fail("structure " + m_parameter.name.toStdString() + " has no field " + std::to_string(n));
    return n - 1;
}

Value SoapStructure::value(int n)
{
    return ToValue(m_data.rows.text(0, column(n)));
}

void SoapStructure::setValue(int n, const Value &value)
{
    const int c = column(n);
    if (!m_writable)
        Fail("structure " + m_parameter.name.toStdString() + " is not sent to the function");
    const QString text = FromSap(value.toText());
    const FieldInfo &info = m_parameter.structure->fields[c];
    Accept(info, m_parameter.name + u'-' + info.name, text);
    if (!m_data.rows.write(0, c, QStringView(text)))
        Fail("structure " + m_parameter.name.toStdString() + " holds more than the workbench can");
}

void SoapTable::takeKeptRows() const
{
    const platform::CellStore *kept = std::exchange(m_data.keptRows, nullptr);
    if (!kept)
        return;
    for (int row = 0; row < kept->rowCount(); ++row) {
        if (!m_data.rows.appendCopy(*kept, row))
            Fail("table " + m_parameter.name.toStdString() + " has more rows than the workbench can hold");
    }
}

void SoapTable::check(int row, int column) const
{
    takeKeptRows();
    if (row < 1 || row > m_data.rows.rowCount() || column < 1 || column > m_data.rows.fieldCount())
        Fail("table " + m_parameter.name.toStdString() + " has no cell " + Position(row, column));
}

void SoapTable::addRow()
{
    takeKeptRows();
    m_data.rows.appendRow();
}

void SoapTable::setCell(int row, int column, const Value &value)
{
    check(row, column);
    const QString text = FromSap(value.toText());
    const FieldInfo &info = m_parameter.structure->fields[column - 1];
    Accept(info, m_parameter.name + u'[' + QString::number(row) + QStringLiteral("]-") + info.name, text);
    if (!m_data.rows.write(row - 1, column - 1, QStringView(text)))
        Fail("table " + m_parameter.name.toStdString() + " holds more than the workbench can");
}

void SoapTable::checkRow(const platform::CellStore &rows, int row, std::span<const int> converted) const
{
    for (const int c : converted) {
        if (const QAnyStringView cell = rows.text(row, c); !cell.isEmpty())
            ToWire(m_parameter.structure->fields[c].exid, cell.toString());
    }
    for (int c = m_data.rows.fieldCount(); c < rows.fieldCount(); ++c) {
        if (!rows.text(row, c).isEmpty())
            Fail("table " + m_parameter.name.toStdString() + " has no cell "
                + Position(m_data.rows.rowCount() + 1, c + 1));
    }
}

void SoapTable::keepRows(const platform::CellStore &rows, std::span<const int> converted)
{
    // Checked here, sent from where they are; the rows before one refused are the table's.
    for (int row = 0; row < rows.rowCount(); ++row) {
        try {
            checkRow(rows, row, converted);
        } catch (...) {
            for (int kept = 0; kept < row; ++kept)
                m_data.rows.appendCopy(rows, kept);
            throw;
        }
    }
    m_data.keptRows = &rows;
}

void SoapTable::writeRows(const RowStore &store)
{
    takeKeptRows();
    const platform::CellStore &rows = store.cells();
    const int width = m_data.rows.fieldCount();
    const int used = std::min(width, rows.fieldCount());
    // Only the types written otherwise than shown can refuse a value.
    QVarLengthArray<int, 32> converted;
    for (int c = 0; c < used; ++c) {
        if (!IsVerbatim(m_parameter.structure->fields[c].exid))
            converted.append(c);
    }
    if (rows.fieldCount() == width && m_data.rows.rowCount() == 0) {
        keepRows(rows, converted);
        return;
    }
    QVarLengthArray<std::uint32_t, 32> ends(width);
    QVarLengthArray<char16_t, 512> text;
    for (int row = 0; row < rows.rowCount(); ++row) {
        checkRow(rows, row, converted);
        bool stored = false;
        if (rows.fieldCount() == width) {
            stored = m_data.rows.appendCopy(rows, row);
        } else {
            // The row's cells side by side, those the page lacks empty.
            text.clear();
            for (int c = 0; c < width; ++c) {
                if (c < used)
                    platform::AppendUtf16(text, rows.text(row, c));
                ends[c] = std::uint32_t(text.size());
            }
            stored = m_data.rows.appendRow(QStringView(text.constData(), text.size()), ends.constData());
        }
        if (!stored)
            Fail("table " + m_parameter.name.toStdString() + " has more rows than the workbench can hold");
    }
}

int SoapTable::rowCount()
{
    takeKeptRows();
    return m_data.rows.rowCount();
}

Value SoapTable::value(int row, int column)
{
    check(row, column);
    return ToValue(m_data.rows.text(row - 1, column - 1));
}

void SoapTable::readRows(RowStore &store, int rows)
{
    takeKeptRows();
    platform::CellStore &into = store.cells();
    const int width = m_data.rows.fieldCount();
    // As when the cells are read one by one: a page field the table lacks fails the call.
    if (into.fieldCount() > width)
        throw SapError(QCoreApplication::translate("sap", "表 %1 有 %2 列")
                           .arg(m_parameter.name, QString::number(width))
                           .toStdString());
    into = std::move(m_data.rows);
    m_data.rows.clear(width);
    if (into.rowCount() > rows)
        into.eraseRows(rows, into.rowCount() - rows);
}

SoapFunction::SoapFunction(
    std::shared_ptr<SoapConnection> connection, std::shared_ptr<const FunctionInfo> info)
    : m_connection(std::move(connection))
    , m_info(std::move(info))
    , m_data(MakeFunctionData(*m_info))
{
    // One slot for each parameter, filled on first request. The wrappers keep references into
    // m_data, so that vector must not be resized later; a call replaces the contents of its
    // elements, not the elements themselves.
    m_structures.resize(m_data.size());
    m_tables.resize(m_data.size());
}

SoapFunction::~SoapFunction() = default;

int SoapFunction::parameter(const Text &name) const
{
    const int index = m_info->find(FromSap(name));
    if (index < 0) {
        Fail("function " + m_info->name.toStdString() + " has no parameter " + FromSap(name).toStdString());
    }
    return index;
}

void SoapFunction::setExport(const Text &name, const Value &value)
{
    const int index = parameter(name);
    const ParameterInfo &info = m_info->parameters[index];
    if (!info.sent() || info.shape != Shape::Scalar)
        Fail("parameter " + info.name.toStdString() + " takes no single value");
    const QString text = FromSap(value.toText());
    Accept(info.type, info.name, text);
    m_data[std::size_t(index)].scalar = text;
}

Value SoapFunction::import(const Text &name)
{
    const int index = parameter(name);
    const ParameterInfo &info = m_info->parameters[index];
    if (!info.received() || info.shape != Shape::Scalar)
        Fail("parameter " + info.name.toStdString() + " returns no single value");
    const auto &scalar = m_data[std::size_t(index)].scalar;
    // A scalar that was never set or received reads as an empty Value, not as an error.
    return scalar ? ToValue(QStringView(*scalar)) : Value();
}

Structure &SoapFunction::structure(const Text &name, bool imports)
{
    const int index = parameter(name);
    const ParameterInfo &info = m_info->parameters[index];
    // The sides are the function's own: imports means what the function takes in, which the caller
    // reaches through exportStructure(). A changing parameter passes on both sides and yields the
    // same object.
    if (info.shape != Shape::Structure || (imports ? !info.sent() : !info.received()))
        Fail("parameter " + info.name.toStdString() + " is no structure of this side");
    auto &object = m_structures[std::size_t(index)];
    if (!object)
        object = std::make_unique<SoapStructure>(info, m_data[std::size_t(index)], info.sent());
    return *object;
}

Structure &SoapFunction::exportStructure(const Text &name)
{
    return structure(name, true);
}

Structure &SoapFunction::importStructure(const Text &name)
{
    return structure(name, false);
}

Table &SoapFunction::table(const Text &name)
{
    const int index = parameter(name);
    const ParameterInfo &info = m_info->parameters[index];
    if (info.shape != Shape::Table)
        Fail("parameter " + info.name.toStdString() + " is no table");
    auto &object = m_tables[std::size_t(index)];
    // Created once, so repeated requests for a table return the same object and references to it
    // stay good for the function's life.
    if (!object)
        object = std::make_unique<SoapTable>(info, m_data[std::size_t(index)]);
    return *object;
}

bool SoapFunction::call()
{
    // Rows a page lent for the request are the tables' own once the call is
    // over, whatever came of it: no table reads the page afterwards.
    const auto ownRows = [this] {
        for (const auto &table : m_tables) {
            if (table)
                table->takeKeptRows();
        }
    };
    try {
        const bool succeeded = invoke();
        ownRows();
        return succeeded;
    } catch (...) {
        ownRows();
        throw;
    }
}

bool SoapFunction::invoke()
{
    m_fault = Fault();
    m_cancelled = false;
    m_failed = false;
    if (!m_connection)
        Fail("the function has no connection");
    CallOutcome outcome;
    // An answer that does not fit the interface kept, or a system failure,
    // may mean the interface has changed: the next call reads it afresh.
    const auto forgetInterface
        = [this] { RememberInterface(m_connection->cacheKey(), m_info->name, nullptr); };
    try {
        outcome = Invoke(m_connection->session(), *m_info, m_data);
    } catch (const CallCancelled &) {
        m_cancelled = true;
        return false;
    } catch (const SapError &) {
        forgetInterface();
        throw;
    }
    if (outcome.fault)
        m_fault = *outcome.fault;
    m_failed = !outcome.succeeded;
    if (m_failed && m_fault.exceptionName.isEmpty())
        forgetInterface();
    return outcome.succeeded;
}

Text SoapFunction::lastFailure() const
{
    if (m_cancelled)
        return CancelledText();
    return m_failed ? FaultSummary(m_fault).toStdU16String() : Text();
}

Function &SoapFunctions::add(const Text &functionName)
{
    // Function module names are upper case in every system.
    const QString name = FromSap(functionName).toUpper();
    auto info = InterfaceOf(m_connection->session(), m_connection->cacheKey(), name);
    m_functions.push_back(std::make_unique<SoapFunction>(m_connection, std::move(info)));
    return *m_functions.back();
}

} // namespace sap::soap
