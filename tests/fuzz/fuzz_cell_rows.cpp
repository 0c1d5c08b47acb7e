// SPDX-License-Identifier: MIT
// The cell arena against the plainest model of it, a vector of rows of
// QString: any sequence of appends, cell changes, whole-row appends (as the
// answer reader makes them), erasures, compactions, copies and clears leaves
// both holding the same text (an empty cell reads empty).
#include <vector>

#include "platform/CellStore.h"
#include "sap/soap/RowBuilder.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using platform::CellStore;
using sap::soap::RowBuilder;
using Model = std::vector<std::vector<QString>>;

void CheckSame(const CellStore &rows, const Model &model)
{
    FUZZ_CHECK(rows.rowCount() == int(model.size()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < rows.fieldCount(); ++c)
            FUZZ_CHECK(rows.text(r, c) == model[std::size_t(r)][std::size_t(c)]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int columns = 1 + input.below(6);
    CellStore rows(columns);
    Model model;
    // Long rows reach the store's larger blocks and its compaction sooner.
    const int repeat = 1 + input.below(64);
    RowBuilder builder; // kept from row to row, as the parser keeps it
    while (!input.atEnd()) {
        switch (input.below(8)) {
        case 0:
            rows.appendRow();
            model.emplace_back(std::size_t(columns));
            break;
        case 1:
        case 2: {
            if (model.empty())
                break;
            const int row = input.below(int(model.size()));
            const int column = input.below(columns);
            const QString value = input.text().repeated(input.byte() & 1 ? repeat : 1);
            FUZZ_CHECK(rows.write(row, column, QStringView(value)));
            model[std::size_t(row)][std::size_t(column)] = value;
            break;
        }
        case 3: {
            // A row as the answer parser hands it over, its cells in any order.
            builder.start(columns);
            std::vector<QString> cells(static_cast<std::size_t>(columns));
            for (int i = 0; i < columns; ++i) {
                const int column = (i + input.below(columns)) % columns;
                if (!cells[std::size_t(column)].isNull())
                    continue;
                // The parser hands the builder UTF-8, which carries no lone surrogate.
                const QByteArray given = input.text().toUtf8();
                cells[std::size_t(column)] = sap::soap::TextOfUtf8(given.constData(), given.size());
                const QByteArray utf8 = cells[std::size_t(column)].toUtf8();
                builder.beginCell(column);
                // In two pieces, as libxml2 may hand a value over, cut anywhere.
                const qsizetype cut = input.below(int(utf8.size()) + 1);
                qsizetype units = builder.append(utf8.constData(), cut);
                units += builder.append(utf8.constData() + cut, utf8.size() - cut);
                FUZZ_CHECK(units == cells[std::size_t(column)].size());
                builder.endCell(column);
            }
            FUZZ_CHECK(builder.finish(rows));
            model.push_back(std::move(cells));
            break;
        }
        case 4: {
            CellStore copy(rows);
            CheckSame(copy, model);
            rows = copy;
            break;
        }
        case 5:
            if (input.below(16) == 0) {
                rows.clear();
                model.clear();
            }
            break;
        case 6:
            if (!model.empty()) {
                const int row = input.below(int(model.size()));
                rows.eraseRows(row, 1);
                model.erase(model.begin() + row);
            }
            break;
        case 7:
            rows.compactIfWasteful();
            break;
        }
    }
    CheckSame(rows, model);
    return 0;
}
