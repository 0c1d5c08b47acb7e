// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include "Telling.h"

// Finding remote-enabled function modules by a name with wildcards.
namespace sap {

// How many modules one search lists at most.
inline constexpr int FunctionSearchLimit = 200;

struct FunctionMatch
{
    QString name;
    QString text; // short text in the logon language; empty when it has none
    bool operator==(const FunctionMatch &other) const = default;
};

struct FunctionSearchResult
{
    bool ok = false; // false: the logon or a read failed (a notice was told)
    QList<FunctionMatch> matches; // in name order
    bool truncated = false; // more modules match than are listed
};

// True when the name asks for a search: it holds a '*'.
bool IsSearchPattern(const QString &name);
// The name with '*' for any characters, upper-cased, as a LIKE pattern
// ('%' for '*'; '%' and '_' of the name stay wildcards of LIKE, the matches
// are checked against the name's own pattern afterwards).
QString LikePattern(const QString &pattern);
// Whether a function name fits the pattern ('*' any run of characters, all
// else literally, case-insensitive).
bool MatchesPattern(const QString &name, const QString &pattern);

// TFDIR rows with FMODE 'R' whose FUNCNAME is LIKE the pattern, at most limit
// of them, and their TFTIT short texts in the logon language (SPRAS =
// SY-LANGU). Each read logs on and off on its own. A failed logon tells
// "SAP系统登录失败,请检查网络连接是否正确.", a failed read "接口调用失败.".
FunctionSearchResult SearchFunctions(
    const QString &pattern, const Tell &tell, int limit = FunctionSearchLimit);

} // namespace sap
