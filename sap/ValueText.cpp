// SPDX-License-Identifier: MIT
#include "ValueText.h"

#include <QCoreApplication>

#include "TransportInterface.h"
#include "ValueTextCore.h"

// The rules are sap/ValueTextCore's; this side converts between Qt's strings
// and the standard ones and gives each rejection its translatable text.
namespace sap {

namespace {

std::u16string_view View(QStringView text)
{
    return { reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()) };
}

// Unit for unit: QString::fromUtf16 would take a leading U+FEFF for a byte order mark.
QString FromCore(const std::u16string &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

std::optional<QString> FromCore(const std::optional<std::u16string> &text)
{
    return text ? std::optional<QString>(FromCore(*text)) : std::nullopt;
}

const char *ReasonText(valuetext::Reason reason)
{
    using valuetext::Reason;
    switch (reason) {
    case Reason::NotInteger:
        return QT_TRANSLATE_NOOP("sap", "不是整数");
    case Reason::IntegerOutOfRange:
        return QT_TRANSLATE_NOOP("sap", "整数超出范围");
    case Reason::NotHex:
        return QT_TRANSLATE_NOOP("sap", "不是十六进制文本");
    case Reason::OddHexDigits:
        return QT_TRANSLATE_NOOP("sap", "十六进制数字个数为奇数");
    case Reason::NotAllDigits:
        return QT_TRANSLATE_NOOP("sap", "不全是数字");
    case Reason::NotDate:
        return QT_TRANSLATE_NOOP("sap", "不是日期 YYYYMMDD");
    case Reason::NotTime:
        return QT_TRANSLATE_NOOP("sap", "不是时间 HHMMSS");
    case Reason::NotFloat:
        return QT_TRANSLATE_NOOP("sap", "不是浮点数");
    case Reason::NotDecimal:
        return QT_TRANSLATE_NOOP("sap", "不是十进制数");
    }
    Q_UNREACHABLE();
    return "";
}

} // namespace

void RejectText(QChar exid, const char *why)
{
    throw SapError(QCoreApplication::translate("sap", "不是 ABAP 类型 %1 的值: %2")
                       .arg(exid, QCoreApplication::translate("sap", why))
                       .toStdString());
}

QString TextForm(QChar exid, QStringView typed)
{
    valuetext::Form form = valuetext::TextForm(exid.unicode(), View(typed));
    if (form.rejected)
        RejectText(exid, ReasonText(*form.rejected));
    return FromCore(form.text);
}

bool IsIntegerType(QChar exid)
{
    return valuetext::IsIntegerType(exid.unicode());
}

bool AllDigits(QStringView text)
{
    return valuetext::AllDigits(View(text));
}

std::optional<QString> DateDigits(QStringView text)
{
    return FromCore(valuetext::DateDigits(View(text)));
}

std::optional<QString> TimeDigits(QStringView text)
{
    return FromCore(valuetext::TimeDigits(View(text)));
}

IntegerReading ReadInteger(QStringView text)
{
    return valuetext::ReadInteger(View(text));
}

std::optional<std::int64_t> ParseInteger(QStringView text)
{
    return valuetext::ParseInteger(View(text));
}

std::optional<double> ParseFloat(QStringView text)
{
    return valuetext::ParseFloat(View(text));
}

QString FloatText(double number)
{
    return FromCore(valuetext::FloatText(number));
}

QString HexText(QByteArrayView bytes)
{
    return FromCore(
        valuetext::HexText(reinterpret_cast<const std::uint8_t *>(bytes.data()), std::size_t(bytes.size())));
}

QByteArray HexBytes(QStringView hex)
{
    const auto bytes = valuetext::HexBytes(View(hex));
    if (!bytes)
        return {};
    return QByteArray(reinterpret_cast<const char *>(bytes->data()), qsizetype(bytes->size()));
}

} // namespace sap
