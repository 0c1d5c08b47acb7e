// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <span>
#include <vector>

#include "AnswerPart.h"
#include "Envelope.h"
#include "Metadata.h"
#include "PlainRows.h"
#include "RowBuilder.h"

// The values part of the answer reader: the elements under a function's
// response, read into the received parameters, every value bounded by what
// its type can hold and converted from its wire form.
namespace sap::soap {

class ValuesReader
{
public:
    ValuesReader(const FunctionInfo &info, Refusal &refusal);

    // The response element itself has begun (start) or the elements and text under it arrive.
    void begin();
    // name as libxml2 hands it out (interned: the same pointer for the same
    // name), or with interned null, from elsewhere.
    Element start(QByteArrayView name, const char *interned);
    void end();
    void text(const char *utf8, int size);
    // The received parameters go over to data (a table or value the answer
    // lacks becomes empty).
    void moveInto(FunctionData &data);
    // Inside a table that is read, between its rows.
    bool betweenRows() const { return !m_stack.empty() && m_stack.back().context == Context::Table; }
    // A whole row of that table, read as start("item"), then for each piece
    // start(name), text and end() (text alone for a piece of no element),
    // then end() would read it, in one go.
    void readRow(std::span<const PlainRows::Piece> pieces);

private:
    enum class Context : std::uint8_t {
        Response,
        Scalar, // a scalar parameter's value
        Table,
        Line, // a structure, or one item of a table
        Cell,
    };
    struct Frame
    {
        Context context;
        int index = -1; // the parameter (Scalar, Table, Line) or the column (Cell)
    };
    // What reading a value of a type needs, worked out once per field rather than per cell.
    struct ValuePlan
    {
        QChar exid;
        bool verbatim = true;
        qsizetype limit = 0;
        int intLength = 0;
    };
    static ValuePlan Plan(QChar exid, int intLength);

    Element push(Frame frame);
    void collectFor(const Frame &frame);
    void beginValue(const ValuePlan &plan);
    void collectValue();
    void beginLine(int parameter);
    void indexLine(const StructureInfo &line);
    int column(QByteArrayView name, const char *interned);
    Element startParameter(QByteArrayView name);
    Element startInLine(QByteArrayView name, const char *interned);
    void endScalar(int parameter);
    void endCell(int column);

    const FunctionInfo &m_info;
    Refusal &m_refusal;
    FunctionData m_received; // until the whole answer is in
    std::vector<Frame> m_stack;
    int m_nestedItems = 0; // items of the table inside the current cell

    // The line being read.
    const StructureInfo *m_line = nullptr;
    std::vector<QByteArray> m_fieldNames;
    std::vector<const char *> m_fieldNamesSeen; // as libxml2 last handed them out
    std::vector<ValuePlan> m_plans; // per field
    qsizetype m_rowLimit = 0;
    qsizetype m_expected = 0;
    RowBuilder m_row;

    // The value being read, and where its text goes.
    bool m_textToRow = false; // straight into the row
    bool m_textToScratch = false; // or gathered, to be converted
    QString m_scratch;
    qsizetype m_valueInRow = 0; // where the value starts in the row, in bytes
    qsizetype m_valueUnits = 0; // its UTF-16 length so far, when in the row
    QChar m_valueExid;
    int m_valueIntLength = 0; // bytes, for the length of a RAW
    bool m_valueVerbatim = true;
    qsizetype m_valueLimit = 0;
};

} // namespace sap::soap
