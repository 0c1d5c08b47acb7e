// SPDX-License-Identifier: MIT
#include "FunctionAttributes.h"

#include "DictionaryReads.h"
#include "RemoteTableRead.h"

namespace sap {

namespace {

// A V_FDIR line: FUNCNAME (30), AREA (26), FMODE (1).
constexpr qsizetype NameWidth = 30;
constexpr qsizetype GroupWidth = 26;

// A delivered text without the blanks that fill its slot; leading blanks are the text's own.
QString TextOf(const QString &slot)
{
    qsizetype end = slot.size();
    while (end > 0 && slot.at(end - 1).isSpace())
        --end;
    return slot.left(end);
}

struct Lines
{
    bool ok = false;
    QStringList lines;
};

Lines Read(const QString &table, const QString &condition, const QStringList &fields)
{
    Lines read;
    const ReadResult result
        = RemoteTableRead(table, condition, fields, [&](const QString &line) { read.lines << line; });
    read.ok = result.outcome == ReadOutcome::Read;
    return read;
}

// A short text of the table's row for keyCondition, in the language rule's
// order; empty when there is none. False when a read failed.
bool ReadText(const QString &table, const QString &keyCondition, const QString &field, QString &text)
{
    text.clear();
    const Lines own = Read(table, QStringLiteral("SPRAS = SY-LANGU AND ") + keyCondition, { field });
    if (!own.ok)
        return false;
    if (!own.lines.isEmpty()) {
        text = TextOf(own.lines.first());
        return true;
    }
    // SPRAS (1) and then the text.
    const Lines any = Read(table, keyCondition, { QStringLiteral("SPRAS"), field });
    if (!any.ok)
        return false;
    for (const QString &line : any.lines) {
        if (line.startsWith(u'E')) {
            text = TextOf(line.mid(1));
            return true;
        }
    }
    if (!any.lines.isEmpty())
        text = TextOf(any.lines.first().mid(1));
    return true;
}

} // namespace

QString DictionaryFunctionName(const QString &typed)
{
    return typed.trimmed().toUpper();
}

FunctionAttributes ReadFunctionAttributes(const QString &functionName)
{
    FunctionAttributes attributes;
    const QString nameCondition = QStringLiteral("FUNCNAME = ") + QuoteLiteral(functionName);
    Lines directory;
    const ReadResult result = RemoteTableRead(QStringLiteral("V_FDIR"), nameCondition,
        { QStringLiteral("FUNCNAME"), QStringLiteral("AREA"), QStringLiteral("FMODE") },
        [&](const QString &line) { directory.lines << line; });
    if (result.outcome == ReadOutcome::LogonFailed) {
        attributes.outcome = AttributesRead::LogonFailed;
        return attributes;
    }
    if (result.outcome != ReadOutcome::Read)
        return attributes;
    if (directory.lines.isEmpty()) {
        attributes.outcome = AttributesRead::NotFound;
        return attributes;
    }
    const QString &row = directory.lines.first();
    attributes.group = row.mid(NameWidth, GroupWidth).trimmed();
    attributes.remoteEnabled = row.mid(NameWidth + GroupWidth, 1) == u"R";
    if (!ReadText(QStringLiteral("TFTIT"), nameCondition, QStringLiteral("STEXT"), attributes.text))
        return attributes;
    if (!attributes.group.isEmpty()
        && !ReadText(QStringLiteral("TLIBT"), QStringLiteral("AREA = ") + QuoteLiteral(attributes.group),
            QStringLiteral("AREAT"), attributes.groupText))
        return attributes;
    attributes.outcome = AttributesRead::Read;
    return attributes;
}

} // namespace sap
