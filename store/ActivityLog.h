// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace store {

// "==================" + date/time + "=================================": the
// date in the short date format, then, unless the time is exactly 00:00:00
// (milliseconds do not count), a blank and the time in the long time format.
//
// With a locale, its short date and long time formats are used, the latter
// without a time-zone part: Qt's locale data puts the zone into the long time
// format, the regional long time format of the desktop the log was made for
// has none. Formats are Qt date/time format strings.
QString LogSeparator(const QDateTime &when, const QLocale &locale = QLocale::system());
QString LogSeparator(const QDateTime &when, const QString &shortDateFormat, const QString &longTimeFormat);

// The locale's long time format without its time-zone fields.
QString LongTimeFormatWithoutZone(const QLocale &locale);

// Appends the separator (at when, in the system locale), the message and an
// empty line to the log pane: any pane that takes lines of plain text
// (QPlainTextEdit::appendPlainText), so that this layer needs no widgets.
template <typename Pane> void AppendLog(Pane &memo, const QString &message, const QDateTime &when)
{
    memo.appendPlainText(LogSeparator(when, QLocale::system()));
    memo.appendPlainText(message);
    memo.appendPlainText(QString());
}
// The same, now.
template <typename Pane> void AppendLog(Pane &memo, const QString &message)
{
    AppendLog(memo, message, QDateTime::currentDateTime());
}

} // namespace store
