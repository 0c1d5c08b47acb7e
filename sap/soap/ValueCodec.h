// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Values in their text forms (sap/ValueText.h: DATS YYYYMMDD, TIMS HHMMSS,
// RAW as hex) against their SOAP forms (asXML: 2002-02-04, 20:15:01,
// base64). The ABAP type letter (EXID) decides.
namespace sap::soap {

// Display form -> wire form. Throws sap::SapError when the text is no value of the type.
QString ToWire(QChar exid, QStringView display);
// Wire form -> display form. Throws sap::SapError when the text is no value
// of the type: RAW and XSTRING must be padded base64 of the standard
// alphabet, and a RAW no longer than intLength bytes when that is known.
QString FromWire(QChar exid, QStringView wire, int intLength = 0);
// The longest wire form a value of the type can have, given its length in
// bytes (0 when unknown): answers with a longer value are refused. STRING,
// XSTRING and values of unknown length are bounded by MaxStringWireLength.
inline constexpr qsizetype MaxStringWireLength = qsizetype(64) << 20;
qsizetype MaxWireLength(QChar exid, int intLength);
// True when the wire form is the display form (text types), so a parser can keep it as it is.
bool IsVerbatim(QChar exid);

} // namespace sap::soap
