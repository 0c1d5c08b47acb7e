// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>

// How many bytes of workbench text (GBK, as the datasets count them) the whole
// text form of a dictionary type takes, so that no value of the type is cut
// on its way from SAP into a grid and back.
namespace sap {

// The size of a field that holds text of any length (STRING, XSTRING).
inline constexpr int UnboundedTextBytes = 0x3fffffff;

// By the ABAP type letter (DD03L-INTTYPE) and the dictionary lengths
// (LENG in characters or digits, DECIMALS, INTLEN in bytes):
// CHAR LENG characters, each of which may be Chinese (2 bytes), never fewer
// bytes than INTLEN; NUMC, DATS, TIMS LENG digits; INT1 3, INT2 6, INT4 11,
// INT8 20; RAW n 2n hex digits; packed its digits, sign and point; FLTP 24;
// DECFLOAT16 24, DECFLOAT34 42; STRING and XSTRING unbounded.
int TextBytes(QChar intType, int leng, int decimals, int intLen);

// How many characters the widest text form of a type shows, for the width of
// its column: TextBytes for numbers, dates, times and raw bytes; LENG for
// text (each character one, whatever its bytes); 0 for STRING and XSTRING,
// which have no widest value.
int TextCharacters(QChar intType, int leng, int decimals, int intLen);

// The ABAP type letter of a dictionary data type (DD04L / DD40L-DATATYPE:
// CHAR, NUMC, INT4, RAW, DEC, STRG, ...); 'C' for one not known.
QChar IntTypeOf(const QString &dataType);

} // namespace sap
