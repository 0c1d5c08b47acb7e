// SPDX-License-Identifier: MIT
// Every value read from the wire can be written back, and what is written
// reads again as the same value; text no type accepts is refused with a
// SapError, never anything else. An empty value is never written (a request
// leaves it out).
#include "sap/TransportInterface.h"
#include "sap/soap/ValueCodec.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using sap::soap::FromWire;
using sap::soap::ToWire;

constexpr char16_t Types[] = u"CNDTXyFPaeIsb8g";

std::optional<QString> Read(QChar exid, const QString &wire)
{
    try {
        return FromWire(exid, wire);
    } catch (const sap::SapError &) {
        return std::nullopt;
    }
}

std::optional<QString> Write(QChar exid, const QString &display)
{
    try {
        return ToWire(exid, display);
    } catch (const sap::SapError &) {
        return std::nullopt;
    }
}

// Reading what was written gives the display form again (it may be a
// normalised one: digits without separators, no trailing blanks), and
// writing that gives the same wire form.
void CheckWrittenReadsBack(QChar exid, const QString &wire)
{
    const auto display = Read(exid, wire);
    FUZZ_CHECK(display.has_value());
    const auto again = Write(exid, *display);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == wire);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QChar exid = Types[input.below(int(std::size(Types)) - 1)];
    const QString text = input.rest();

    // As a value arrives in an answer.
    if (const auto display = Read(exid, text); display && !display->isEmpty()) {
        const auto wire = Write(exid, *display);
        FUZZ_CHECK(wire.has_value());
        CheckWrittenReadsBack(exid, *wire);
    }
    // As the user types it.
    if (const auto wire = Write(exid, text); wire && !wire->isEmpty())
        CheckWrittenReadsBack(exid, *wire);
    return 0;
}
