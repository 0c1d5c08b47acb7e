// SPDX-License-Identifier: MIT
// The simulator's request reader takes any body: a call of a known module
// with its parameters, or a SystemFailure saying why not.
#include "sapsim/Database.h"
#include "sapsim/Dictionary.h"
#include "sapsim/Soap.h"
#include "tests/fuzz/FuzzInput.h"

using namespace sapsim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const Dictionary dictionary;
    static const Database database(dictionary, QStringLiteral("001"));
    static const CallContext context { QStringLiteral("KOVALIN"), QStringLiteral("001"), u'E',
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), {} };
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QString function;
    try {
        const auto call = readRequest(body, dictionary, database, context, &function);
        FUZZ_CHECK(call != nullptr);
        FUZZ_CHECK(call->module().decl.name == function);
    } catch (const SystemFailure &failure) {
        FUZZ_CHECK(!failure.message.isEmpty());
    }
    return 0;
}
