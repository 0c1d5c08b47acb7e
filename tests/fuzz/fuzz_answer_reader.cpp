// SPDX-License-Identifier: MIT
// The answer reader fed as the transport feeds it: the whole answer at once,
// and in small deliveries of a size the input chooses, with its rows scanned
// and with all of it read by libxml2. All give the same outcome (the same
// values, the same fault, or a SapError; libxml2's at the same line);
// nothing but a SapError ever leaves the reader, and a refused answer
// changes no value.
#include <QRegularExpression>

#include "sap/TransportInterface.h"
#include "sap/soap/AnswerParser.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using namespace sap::soap;

// Builds the line type that a structure or table parameter shares. The fields go in first, in the
// given order, and index() runs once they are complete.
std::shared_ptr<StructureInfo> Line(std::initializer_list<std::tuple<const char *, char16_t, int>> fields)
{
    auto line = std::make_shared<StructureInfo>();
    for (const auto &[name, exid, length] : fields)
        line->fields.append(FieldInfo { QString::fromLatin1(name), QString(), QChar(exid), length, 0 });
    line->index();
    return line;
}

// A line type makes the parameter structured, and its kind then picks the shape: ET, a Table,
// becomes Shape::Table, while ES, an Export with the same line, becomes Shape::Structure. Without
// a line the shape keeps its default.
ParameterInfo Parameter(ParameterClass kind, const char *name, char16_t exid, int length,
    std::shared_ptr<const StructureInfo> line = nullptr)
{
    ParameterInfo parameter;
    parameter.kind = kind;
    parameter.name = QString::fromLatin1(name);
    parameter.type = FieldInfo { QString(), QString(), QChar(exid), length, 0 };
    if (line) {
        parameter.shape = kind == ParameterClass::Table ? Shape::Table : Shape::Structure;
        parameter.structure = std::move(line);
    }
    return parameter;
}

// Every type the codec knows, as scalars, structure fields and table cells.
const FunctionInfo &Function()
{
    // Built once and shared by all runs, so the values and the reader in Read() are set up from
    // the same description.
    static const FunctionInfo info = [] {
        FunctionInfo function;
        function.name = QStringLiteral("Z_FUZZ");
        const auto line = Line({ { "C", u'C', 20 }, { "N", u'N', 12 }, { "D", u'D', 16 }, { "T", u'T', 12 },
            { "X", u'X', 4 }, { "P", u'P', 7 }, { "F", u'F', 8 }, { "I", u'I', 4 }, { "G", u'g', 8 },
            { "Y", u'y', 8 }, { "/NS/F", u'C', 6 } });
        // A table line that is a single unnamed value instead of named fields, used by ET_DATES.
        auto elementary = std::make_shared<StructureInfo>();
        elementary->elementary = true;
        elementary->fields.append(FieldInfo { QString(), QString(), u'D', 16, 0 });
        function.parameters = { Parameter(ParameterClass::Export, "EV_C", u'C', 10),
            Parameter(ParameterClass::Export, "EV_I", u'I', 4),
            Parameter(ParameterClass::Changing, "CV_D", u'D', 16),
            Parameter(ParameterClass::Export, "EV_S", u'g', 8),
            Parameter(ParameterClass::Export, "ES", u'u', 0, line),
            Parameter(ParameterClass::Table, "ET", u'h', 0, line),
            Parameter(ParameterClass::Table, "ET_DATES", u'h', 0, elementary),
            Parameter(ParameterClass::Import, "IV_C", u'C', 10) };
        function.exceptions = { QStringLiteral("NOT_FOUND") };
        function.index();
        return function;
    }();
    return info;
}

// The outcome in one comparable text.
QString Outcome(const FunctionData &data, const std::optional<Fault> &fault)
{
    QStringList parts;
    if (fault) {
        parts << QStringLiteral("fault") << fault->code << fault->text << fault->exceptionName
              << fault->message << fault->errorType << fault->detail;
    }
    for (const ParameterData &parameter : data) {
        parts << parameter.scalar.value_or(QStringLiteral("(none)"));
        for (int r = 0; r < parameter.rows.rowCount(); ++r) {
            for (int c = 0; c < parameter.rows.fieldCount(); ++c)
                parts << parameter.rows.text(r, c).toString();
        }
    }
    return parts.join(u'|');
}

QString Read(const char *answer, qsizetype size, qsizetype piece, RowReading rows)
{
    FunctionData data = MakeFunctionData(Function());
    const QString before = Outcome(data, std::nullopt);
    AnswerReader reader(Function(), data, rows);
    for (qsizetype at = 0; at < size && reader.feed(answer + at, std::min(piece, size - at)); at += piece) { }
    try {
        const std::optional<Fault> fault = reader.finish();
        FUZZ_CHECK(!reader.refused());
        // A fault leaves the values alone.
        FUZZ_CHECK(!fault || Outcome(data, std::nullopt) == before);
        return Outcome(data, fault);
    } catch (const sap::SapError &error) {
        FUZZ_CHECK(Outcome(data, std::nullopt) == before);
        return QStringLiteral("refused: ") + QString::fromStdString(error.what());
    }
}

bool Refused(const QString &outcome)
{
    return outcome.startsWith(u"refused: ");
}

// Which refusal an answer meets first may differ as the pieces differ: the
// bound on attributes looks through a whole piece before libxml2 reads it,
// libxml2 words what it refuses after where its pieces end, and the row
// scanner cuts them before rows. Where both refusals are libxml2's, they are
// at the same line.
bool SameOutcome(const QString &one, const QString &other)
{
    if (!Refused(one) || !Refused(other))
        return one == other;
    static const QRegularExpression Line(QStringLiteral("\\(line [0-9]+\\)$"));
    const QRegularExpressionMatch oneLine = Line.match(one);
    const QRegularExpressionMatch otherLine = Line.match(other);
    return !oneLine.hasMatch() || !otherLine.hasMatch() || oneLine.captured() == otherLine.captured();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const qsizetype piece = 1 + input.below(64);
    const char *answer = reinterpret_cast<const char *>(data) + 1;
    const qsizetype length = size > 0 ? qsizetype(size) - 1 : 0;
    const qsizetype all = std::max<qsizetype>(length, 1);
    const QString whole = Read(answer, length, all, RowReading::Scanned);
    const QString pieces = Read(answer, length, piece, RowReading::Scanned);
    FUZZ_CHECK(SameOutcome(whole, Read(answer, length, all, RowReading::Libxml2)));
    FUZZ_CHECK(SameOutcome(pieces, Read(answer, length, piece, RowReading::Libxml2)));
    FUZZ_CHECK(Refused(whole) ? Refused(pieces) : whole == pieces);
    return 0;
}
