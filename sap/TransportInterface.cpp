// SPDX-License-Identifier: MIT
#include "TransportInterface.h"

namespace sap {

Text Value::toText() const
{
    if (const auto *text = std::get_if<Text>(&m_v))
        return *text;
    if (const auto *number = std::get_if<std::int64_t>(&m_v)) {
        const auto digits = std::to_string(*number);
        return Text(digits.begin(), digits.end());
    }
    if (const auto *flag = std::get_if<bool>(&m_v))
        return *flag ? Text(u"X") : Text();
    return {};
}

void Table::readRows(RowStore &into, int rows)
{
    const int fields = into.fieldCount();
    Text text;
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(fields));
    for (int row = 1; row <= rows; ++row) {
        // The whole row is read before it is put in, so a failing cell
        // leaves no half-filled row behind.
        text.clear();
        for (int field = 0; field < fields; ++field) {
            const Value cell = value(row, field + 1);
            if (!cell.isNull())
                text += cell.toText();
            ends[std::size_t(field)] = std::uint32_t(text.size());
        }
        if (!into.appendRow(text, ends.data()))
            throw SapError("more rows than the workbench can hold");
    }
}

void Table::writeRows(const RowStore &rows)
{
    for (int row = 0; row < rows.rowCount(); ++row) {
        addRow();
        for (int field = 0; field < rows.fieldCount(); ++field) {
            Text text = rows.text(row, field);
            if (!text.empty())
                setCell(row + 1, field + 1, Value(std::move(text)));
        }
    }
}

PairedFunctionsControl::PairedFunctionsControl(std::string refusal)
    : m_refusal(std::move(refusal))
{ }

PairedFunctionsControl::~PairedFunctionsControl() = default;

void PairedFunctionsControl::setConnection(std::shared_ptr<Connection> connection)
{
    if (!connection) {
        m_connected = false;
        return;
    }
    // A refused connection leaves the control as it was.
    auto functions = connection->functions();
    if (!functions)
        throw SapError(m_refusal);
    m_functions.push_back(std::move(functions));
    m_connected = true;
}

Function &PairedFunctionsControl::add(const Text &functionName)
{
    if (!m_connected)
        throw SapError("the functions control has no connection");
    return m_functions.back()->add(functionName);
}

} // namespace sap
