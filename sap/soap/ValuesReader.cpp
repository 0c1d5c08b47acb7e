// SPDX-License-Identifier: MIT
#include "ValuesReader.h"

#include "ValueCodec.h"

// Parameter and field elements are matched by local name, in any order.
namespace sap::soap {

namespace {

// Names are short: compared byte by byte rather than by a call of memcmp.
bool SameName(const QByteArray &expected, QByteArrayView name)
{
    if (expected.size() != name.size())
        return false;
    const char *const bytes = expected.constData();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (bytes[i] != name[i])
            return false;
    }
    return true;
}

} // namespace

ValuesReader::ValuesReader(const FunctionInfo &info, Refusal &refusal)
    : m_info(info)
    , m_refusal(refusal)
    , m_received(MakeFunctionData(info))
{
    m_stack.reserve(8);
}

ValuesReader::ValuePlan ValuesReader::Plan(QChar exid, int intLength)
{
    return { exid, IsVerbatim(exid), MaxWireLength(exid, intLength), intLength };
}

void ValuesReader::begin()
{
    m_stack.clear();
    push({ Context::Response });
}

Element ValuesReader::push(Frame frame)
{
    m_stack.push_back(frame);
    collectFor(frame);
    return Element::Read;
}

// Where text goes while the innermost frame is read, and how much may come.
void ValuesReader::collectFor(const Frame &frame)
{
    m_textToRow = false;
    m_textToScratch = false;
    switch (frame.context) {
    case Context::Scalar:
    case Context::Cell:
        // A table inside the line is counted, not read: blanks between its items are dropped.
        if (m_valueExid != u'h')
            collectValue();
        break;
    case Context::Line:
        if (m_line->elementary)
            collectValue();
        break;
    default:
        break;
    }
}

void ValuesReader::beginValue(const ValuePlan &plan)
{
    m_nestedItems = 0;
    m_valueExid = plan.exid;
    m_valueIntLength = plan.intLength;
    m_valueVerbatim = plan.verbatim;
    m_valueLimit = plan.limit;
    m_valueUnits = 0;
    m_valueInRow = m_row.bytes();
    if (!plan.verbatim)
        m_scratch.resize(0);
}

// A value as it stands on the wire goes straight into the row; one that
// is converted to its display form is gathered first.
void ValuesReader::collectValue()
{
    if (m_valueVerbatim)
        m_textToRow = true;
    else
        m_textToScratch = true;
}

void ValuesReader::beginLine(int parameter)
{
    m_line = m_info.parameters[parameter].structure.get();
    m_row.start(int(m_line->fields.size()));
    m_expected = 0;
    if (m_line->elementary) {
        m_row.beginCell(0);
        beginValue(m_plans[0]);
    }
}

// The wire names of the line's fields in UTF-8, to match elements without converting them.
void ValuesReader::indexLine(const StructureInfo &line)
{
    m_fieldNames.clear();
    m_fieldNamesSeen.assign(line.fields.size(), nullptr);
    m_plans.clear();
    m_rowLimit = 0;
    for (const FieldInfo &field : line.fields) {
        m_fieldNames.push_back(field.wireName.toUtf8());
        m_plans.push_back(Plan(field.exid, field.intLength));
        // Display forms are at most twice their wire forms (base64 against hex).
        m_rowLimit += 2 * m_plans.back().limit;
    }
}

int ValuesReader::column(QByteArrayView name, const char *interned)
{
    if (m_expected < qsizetype(m_fieldNames.size())) {
        // libxml2 hands out each element name from its dictionary, so the
        // name seen last for this field is mostly the very same pointer.
        const char *&seen = m_fieldNamesSeen[std::size_t(m_expected)];
        if (interned && interned == seen)
            return int(m_expected);
        if (SameName(m_fieldNames[std::size_t(m_expected)], name)) {
            if (interned)
                seen = interned;
            return int(m_expected);
        }
    }
    return m_line->column(QString::fromUtf8(name), int(m_expected));
}

Element ValuesReader::start(QByteArrayView name, const char *interned)
{
    const Frame &top = m_stack.back();
    switch (top.context) {
    case Context::Response:
        return startParameter(name);
    case Context::Table:
        if (name != "item")
            return Element::Skip;
        beginLine(top.index);
        return push({ Context::Line, top.index });
    case Context::Line:
        return startInLine(name, interned);
    case Context::Scalar:
    case Context::Cell:
        // A table inside the line (a deep component): what the workbench
        // shows of it is its row count.
        if (m_valueExid == u'h' && name == "item")
            ++m_nestedItems;
        return Element::Skip;
    }
    return Element::Skip;
}

Element ValuesReader::startParameter(QByteArrayView name)
{
    const int index = m_info.findWire(QString::fromUtf8(name));
    if (index < 0 || !m_info.parameters[index].received())
        return Element::Skip;
    const ParameterInfo &parameter = m_info.parameters[index];
    ParameterData &values = m_received[std::size_t(index)];
    switch (parameter.shape) {
    case Shape::Scalar:
        m_row.start(1);
        beginValue(Plan(parameter.type.exid, parameter.type.intLength));
        return push({ Context::Scalar, index });
    case Shape::Structure:
        values.rows.clear();
        indexLine(*parameter.structure);
        beginLine(index);
        return push({ Context::Line, index });
    case Shape::Table:
        values.rows.clear();
        indexLine(*parameter.structure);
        return push({ Context::Table, index });
    }
    return Element::Skip;
}

// A field of a table's line.
Element ValuesReader::startInLine(QByteArrayView name, const char *interned)
{
    if (m_line->elementary)
        return Element::Skip;
    const int c = column(name, interned);
    if (c < 0)
        return Element::Skip;
    m_expected = c + 1;
    m_row.beginCell(c);
    beginValue(m_plans[std::size_t(c)]);
    return push({ Context::Cell, c });
}

void ValuesReader::end()
{
    const Frame frame = m_stack.back();
    m_stack.pop_back();
    switch (frame.context) {
    case Context::Scalar:
        endScalar(frame.index);
        break;
    case Context::Cell:
        endCell(frame.index);
        break;
    case Context::Line:
        if (m_line->elementary)
            endCell(0);
        if (!m_row.finish(m_received[std::size_t(frame.index)].rows))
            m_refusal.refuse("more rows than the workbench can hold");
        break;
    default:
        break;
    }
    if (!m_stack.empty())
        collectFor(m_stack.back());
}

void ValuesReader::readRow(std::span<const PlainRows::Piece> pieces)
{
    const int table = m_stack.back().index;
    beginLine(table);
    if (m_line->elementary) {
        // Its value is the text directly in the item; elements in it are skipped.
        collectFor(Frame { Context::Line, table });
        for (const PlainRows::Piece &piece : pieces) {
            if (!piece.element)
                text(piece.text.data(), int(piece.text.size()));
        }
        endCell(0);
    } else {
        for (const PlainRows::Piece &piece : pieces) {
            // Text between the fields is dropped, as are fields the line lacks.
            if (!piece.element)
                continue;
            const int c = column(piece.name, nullptr);
            if (c < 0)
                continue;
            m_expected = c + 1;
            m_row.beginCell(c);
            beginValue(m_plans[std::size_t(c)]);
            collectFor(Frame { Context::Cell, c });
            if (!piece.text.isEmpty())
                text(piece.text.data(), int(piece.text.size()));
            endCell(c);
        }
    }
    m_textToRow = false;
    m_textToScratch = false;
    if (!m_row.finish(m_received[std::size_t(table)].rows))
        m_refusal.refuse("more rows than the workbench can hold");
}

void ValuesReader::endScalar(int parameter)
{
    auto &scalar = m_received[std::size_t(parameter)].scalar;
    const QString wire = m_valueVerbatim ? m_row.text() : m_scratch;
    if (wire.isEmpty())
        scalar.reset();
    else
        scalar = m_valueVerbatim ? wire : FromWire(m_valueExid, wire, m_valueIntLength);
}

void ValuesReader::endCell(int column)
{
    if (m_valueExid == u'h') {
        // Only the count stands in the cell, not the blanks between the items.
        m_row.truncate(m_valueInRow);
        m_row.append(QString::number(m_nestedItems));
    } else if (!m_valueVerbatim)
        m_row.append(FromWire(m_valueExid, m_scratch, m_valueIntLength));
    m_row.endCell(column);
    if (m_row.units() > m_rowLimit)
        m_refusal.refuse("a row longer than its line type allows");
}

void ValuesReader::text(const char *utf8, int size)
{
    if (m_textToRow) {
        m_valueUnits += m_row.append(utf8, size);
        if (m_valueUnits > m_valueLimit)
            m_refusal.refuse("a value longer than its type allows");
    } else if (m_textToScratch) {
        AppendUtf8(m_scratch, utf8, size);
        if (m_scratch.size() > m_valueLimit)
            m_refusal.refuse("a value longer than its type allows");
    }
}

void ValuesReader::moveInto(FunctionData &data)
{
    for (qsizetype i = 0; i < m_info.parameters.size(); ++i) {
        if (m_info.parameters[i].received())
            data[std::size_t(i)] = std::move(m_received[std::size_t(i)]);
    }
}

} // namespace sap::soap
