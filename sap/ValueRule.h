// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The one rule every value meets before it is sent, wherever it comes from
// (typed into a grid, pasted, loaded from a test data set): a value the SAP
// field cannot hold exactly is refused, never cut, rounded or changed. Values
// are in the workbench's text forms (CHAR without trailing blanks, NUMC
// digits, DATS YYYYMMDD, TIMS HHMMSS, numbers with the sign first and a
// period, RAW and XSTRING as hex).
namespace sap {

struct Component;

// A field's dictionary type: the ABAP type letter (DD03L-INTTYPE) and the
// lengths (LENG in characters, digits or bytes; DECIMALS; INTLEN in bytes).
struct ValueType
{
    QChar intType = u'C';
    int leng = 0;
    int decimals = 0;
    int intLen = 0;
};

ValueType ValueTypeOf(const Component &component);

// Why the field cannot hold the value exactly ("最多 4 个字符", "日期不存在"),
// empty when it can. The empty value (nothing sent) always passes.
//  - CHAR: at most LENG characters, counted in UTF-16 code units as a Unicode
//    system counts them;
//  - NUMC: digits only, at most LENG of them;
//  - DATS: a day of the calendar (leap years included), or 00000000;
//    TIMS: 000000 to 235959;
//  - integers within their type's range; packed numbers with no more
//    decimals than the field has and no more digits before the point;
//    floating point and decimal floating point numbers as SAP writes them;
//  - RAW and XSTRING: an even number of hex digits, RAW at most LENG bytes;
//  - UTCLONG: 2024-02-29T23:59:59.9999999 or 0000-00-00T00:00:00.0000000;
//  - every type: no character XML 1.0 cannot carry (U+0000, the control
//    characters but tab and line ends, U+FFFE, U+FFFF, an unpaired
//    surrogate), which SOAP-RFC could not send.
QString ValueProblem(const ValueType &type, QStringView value);

// The notice for a refused value: "RFCCHAR4: 最多 4 个字符", field being the
// place the value stands ("IMPORTSTRUCT-RFCCHAR4", "RFCTABLE[3]-RFCINT1").
QString ValueNotice(const QString &field, const QString &problem);

// The transports' last word before a value leaves: throws sap::SapError with
// the notice when the rule refuses the value.
void RequireValue(const ValueType &type, const QString &place, QStringView value);

} // namespace sap
