// SPDX-License-Identifier: MIT
#include "ActivityLog.h"

namespace store {

// Formats the separator lines of the activity log and appends entries to a text pane. AppendLog
// without a time takes the current one and calls its overload, which gets the separator from
// LogSeparator in the system locale. That in turn uses the format built here: the locale's long
// time format is copied character by character, leaving out each unquoted run of "t".
QString LongTimeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    result.reserve(format.size());
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            // A doubled quote, which stands for a literal one, toggles twice and leaves the state
            // as it was.
            quoted = !quoted;
            result += c;
        } else if (!quoted && c == u't') {
            // The whole run goes at once, and one blank with it: "HH:mm:ss tttt" becomes
            // "HH:mm:ss", and "h:mm t AP" becomes "h:mm AP" with a single blank.
            while (i + 1 < format.size() && format[i + 1] == u't')
                ++i;
            // The blank that separated the zone goes with it.
            if (result.endsWith(u' '))
                result.chop(1);
            else if (i + 1 < format.size() && format[i + 1] == u' ')
                ++i;
        } else {
            result += c;
        }
    }
    return result.trimmed();
}

QString LogSeparator(const QDateTime &when, const QString &shortDateFormat, const QString &longTimeFormat)
{
    const QTime time = when.time();
    QString stamp = when.date().toString(shortDateFormat);
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        stamp += u' ' + time.toString(longTimeFormat);
    return QString(18, u'=') + stamp + QString(33, u'=');
}

QString LogSeparator(const QDateTime &when, const QLocale &locale)
{
    const QTime time = when.time();
    QString stamp = locale.toString(when.date(), locale.dateFormat(QLocale::ShortFormat));
    // The locale formats the time itself, so day-period texts come out in its language.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        stamp += u' ' + locale.toString(time, LongTimeFormatWithoutZone(locale));
    return QString(18, u'=') + stamp + QString(33, u'=');
}

} // namespace store
