// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include "Telling.h"
#include "store/TableFrame.h"

namespace platform {
class ClientDataSet;
}

namespace sap {

// Executes the function once with the workbench's values and writes the
// results back: exports, export structure components, table pages. The
// component rows of a structure parameter are the rows of the component
// dataset that name it, numbered from 1 in dataset order. A value that the
// cell check of its dataset refuses (the value rule, InputChecks.h) stops the
// execution before the logon, with that check's notice. Failures tell
// "SAP系统登录失败,请检查网络连接是否正确." or "接口调用失败." (through tell, while
// the Functions control still exists); an error while the Functions control
// is created reaches the caller.
//
// failure, when given, receives why a call that was made did not succeed (the
// ABAP exception's name and message, the system failure's text, "cancelled",
// or the layer's error while values were handed over), or why the logon
// failed (wrong password, inactive service, logon page, unreachable); it is
// left empty after a successful call.
//
// The rows a table page shows: as many as the workbench saves and loads as
// test data, so that every table it shows can be kept.
inline constexpr int MaxShownRows = 1000000;

// A table page holds at most shownRows rows (MaxShownRows but in tests), the
// first ones of the answer; for each table cut so, notes (when given)
// receives TableCutText, a line for the log.
void CallFunction(platform::ClientDataSet &imp, platform::ClientDataSet &imps, platform::ClientDataSet &exp,
    platform::ClientDataSet &exps, const QString &functionName, const store::TableFrameList &frames,
    const Tell &tell, QString *failure = nullptr, QStringList *notes = nullptr, int shownRows = MaxShownRows);

// "表 X: 超过 N 行, 未全部显示", X the table parameter, N the rows shown.
QString TableCutText(const QString &table, int shownRows = MaxShownRows);

} // namespace sap
