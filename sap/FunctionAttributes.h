// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What the workbench shows of a function module before its parameters: does
// it exist, can it be called from outside, its short text, its group and the
// group's text.
namespace sap {

// Function names in the dictionary are upper case and have no blanks around
// them: the name as typed, trimmed and upper-cased.
QString DictionaryFunctionName(const QString &typed);

enum class AttributesRead {
    Read, // the function directory (V_FDIR) has the module
    NotFound, // the directory has no such module
    LogonFailed, // nothing was read
    Failed, // a read failed after the logon
};

struct FunctionAttributes
{
    AttributesRead outcome = AttributesRead::Failed;
    bool remoteEnabled = false; // V_FDIR-FMODE (TFDIR's) is 'R'
    // Each empty when the dictionary has none: a missing text is no error.
    QString text; // TFTIT-STEXT
    QString group; // V_FDIR-AREA
    QString groupText; // TLIBT-AREAT
};

// Reads the module's row of the function directory, then its texts. A text is taken in the
// logon language (SPRAS = SY-LANGU), else in English, else in any language
// there is. Shows no box.
FunctionAttributes ReadFunctionAttributes(const QString &functionName);

} // namespace sap
