// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class QPlainTextEdit;

namespace store {

// "==================" + date/time + "=================================": the
// date in the locale's short format, then a blank and the time in its long
// format unless the time is exactly 00:00:00.
QString LogSeparator(const QDateTime &when, const QLocale &locale = QLocale::system());

// Appends the separator, the message and an empty line to the pane.
void AppendLog(QPlainTextEdit &memo, const QString &message);

} // namespace store
