// SPDX-License-Identifier: MIT
// The simulator's OpenSQL condition parser takes any text: a condition or a
// reason why not, and a parsed condition decides every row without failing.
#include "sapsim/Condition.h"
#include "sapsim/Dictionary.h"
#include "sapsim/ModuleCall.h"
#include "tests/fuzz/FuzzInput.h"

using namespace sapsim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const Dictionary dictionary;
    static const Structure *const tables[]
        = { dictionary.structure(u"T001"), dictionary.structure(u"DD03L"), dictionary.structure(u"TFDIR") };
    FuzzInput input(data, size);
    const Structure &table = *tables[input.below(int(std::size(tables)))];
    Row row = initialRow(table);
    for (QString &value : row) {
        if (input.byte() & 1)
            value = input.text();
    }
    const QString text = input.rest();

    QString error;
    const auto condition = Condition::parse(text, table, &error);
    FUZZ_CHECK(condition.has_value() || !error.isEmpty());
    if (condition) {
        condition->matches(row);
        condition->matches(initialRow(table));
    }
    return 0;
}
