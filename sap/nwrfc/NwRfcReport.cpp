// SPDX-License-Identifier: MIT
#include "NwRfcReport.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace sap::nwrfc {

namespace {

// One form of the report: its English pattern, the translatable text its
// captures fill, and which capture is itself a problem to put into words.
struct Form
{
    const char *pattern;
    const char *text;
    int nestedCapture = 0;
};

// The report's own forms first, then the problems a refusal carries inside.
const Form Forms[] = {
    { R"(^NetWeaver RFC library refused: (.+)$)", QT_TRANSLATE_NOOP("sap", "NetWeaver RFC 库不可用: %1"), 1 },
    { R"(^NetWeaver RFC library not found \(looked for (.*)\)$)",
        QT_TRANSLATE_NOOP("sap", "未找到 NetWeaver RFC 库 (查找了 %1)") },
    { R"(^NetWeaver RFC library (\S+) \((.+)\)$)", QT_TRANSLATE_NOOP("sap", "NetWeaver RFC 库 %1 (%2)") },
    { R"(^(.+) is no usable NetWeaver RFC library: it lacks (.+)$)",
        QT_TRANSLATE_NOOP("sap", "%1 不是可用的 NetWeaver RFC 库: 缺少 %2") },
    { R"(^(.+) is not a full path; the library is loaded by full path only$)",
        QT_TRANSLATE_NOOP("sap", "%1 不是完整路径, 该库只按完整路径加载") },
    { R"(^(.+) cannot be loaded \(Windows error (\d+)\)$)",
        QT_TRANSLATE_NOOP("sap", "%1 无法加载 (Windows 错误 %2)") },
    { R"(^(.+) cannot be loaded: (.+)$)", QT_TRANSLATE_NOOP("sap", "%1 无法加载: %2") },
};

QString InWords(const QString &report, int depth)
{
    for (const Form &form : Forms) {
        const QRegularExpression pattern(QString::fromLatin1(form.pattern));
        const QRegularExpressionMatch match = pattern.match(report);
        if (!match.hasMatch())
            continue;
        QStringList parts;
        for (int i = 1; i <= pattern.captureCount(); ++i) {
            const QString part = match.captured(i);
            parts << (i == form.nestedCapture && depth == 0 ? InWords(part, depth + 1) : part);
        }
        QString text = QCoreApplication::translate("sap", form.text);
        return parts.size() == 1 ? text.arg(parts[0]) : text.arg(parts[0], parts[1]);
    }
    return report;
}

} // namespace

QString ReportForUser(const std::string &report)
{
    return InWords(QString::fromStdString(report), 0);
}

} // namespace sap::nwrfc
