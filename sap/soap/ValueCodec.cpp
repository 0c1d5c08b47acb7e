// SPDX-License-Identifier: MIT
#include "ValueCodec.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "sap/ValueText.h"

namespace sap::soap {

namespace {

// "20020204" as "2002-02-04", "201501" as "20:15:01".
QString Separated(const QString &digits, QChar separator, std::initializer_list<int> after)
{
    QString text;
    text.reserve(digits.size() + qsizetype(after.size()));
    qsizetype from = 0;
    for (int position : after) {
        text += QStringView(digits).sliced(from, position - from);
        text += separator;
        from = position;
    }
    text += QStringView(digits).sliced(from);
    return text;
}

// Padded base64 of the standard alphabet, as SAP writes it: anything else
// would decode to bytes the system did not send.
bool IsStrictBase64(QLatin1StringView text)
{
    if (text.size() % 4 != 0)
        return false;
    qsizetype end = text.size();
    for (int pad = 0; pad < 2 && end > 0 && text[end - 1] == '='; ++pad)
        --end;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = text[i].toLatin1();
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/')
            return false;
    }
    return true;
}

QString BytesFromWire(QChar exid, QStringView wire, int intLength)
{
    const QByteArray latin = wire.trimmed().toLatin1();
    if (!IsStrictBase64(QLatin1StringView(latin)))
        RejectText(exid, QT_TRANSLATE_NOOP("sap", "不是带填充的 base64 文本"));
    auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        RejectText(exid, QT_TRANSLATE_NOOP("sap", "不是 base64 文本"));
    if (exid == u'X' && intLength > 0 && decoded.decoded.size() > intLength)
        RejectText(exid, QT_TRANSLATE_NOOP("sap", "字节数超出字段长度"));
    return HexText(decoded.decoded);
}

// A floating point number in ABAP's own form: -3.14E2.
QString FloatWire(double number)
{
    QString text = QString::number(number, 'E', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(u'E');
    QString power = text.mid(e + 1);
    const bool negative = power.startsWith(u'-');
    power.remove(0, power.startsWith(u'+') || negative ? 1 : 0);
    while (power.size() > 1 && power.startsWith(u'0'))
        power.remove(0, 1);
    return text.left(e + 1) + (negative ? QStringLiteral("-") : QString()) + power;
}

} // namespace

qsizetype MaxWireLength(QChar exid, int intLength)
{
    // Room for blanks around a value and for forms a system may choose
    // (a sign, an exponent), on top of the longest canonical form.
    constexpr qsizetype Slack = 16;
    const qsizetype bytes = intLength;
    // This switch settles the types whose longest form does not depend on intLength. The second
    // one needs the length, so an unknown length has to be dealt with in between.
    switch (exid.unicode()) {
    case u'D':
        return 10 + Slack; // 2002-02-04
    case u'T':
        return 8 + Slack; // 20:15:01
    case u'I':
    case u's':
    case u'b':
    case u'8':
        return 20 + Slack;
    case u'F':
        return 24 + Slack; // -1.7976931348623157E+308
    case u'a':
    case u'e':
        return 48 + Slack;
    case u'g':
    case u'y':
        return MaxStringWireLength;
    default:
        break;
    }
    if (bytes <= 0)
        return MaxStringWireLength;
    switch (exid.unicode()) {
    case u'C':
    case u'N':
        return bytes; // a character takes at least one byte of the field
    case u'P':
        return 2 * bytes + Slack; // two digits a byte, less the sign's half
    case u'X':
        // Base64 writes four characters for every started group of three bytes: 16 bytes make 6
        // groups, 24 characters, and 40 with the slack.
        return 4 * ((bytes + 2) / 3) + Slack; // base64
    default:
        return std::min(MaxStringWireLength, 2 * bytes + Slack);
    }
}

// Has to agree with FromWire: a letter that gets a conversion there must be listed here too, or a
// parser going by this answer would keep the raw wire text.
bool IsVerbatim(QChar exid)
{
    // The types listed are written differently on the wire than the workbench shows them.
    return !QStringView(u"NDTXyFPaeIsb8").contains(exid);
}

QString ToWire(QChar exid, QStringView display)
{
    const QString text = TextForm(exid, display);
    switch (exid.unicode()) {
    case u'D':
        return Separated(text, u'-', { 4, 6 });
    case u'T':
        return Separated(text, u':', { 2, 4 });
    case u'X':
    case u'y':
        return QString::fromLatin1(HexBytes(text).toBase64());
    case u'F':
        return FloatWire(text.toDouble());
    default:
        return text;
    }
}

QString FromWire(QChar exid, QStringView wire, int intLength)
{
    if (wire.isEmpty())
        return QString();
    switch (exid.unicode()) {
    case u'C':
        return wire.toString(); // blanks as the system sent them
    case u'D': {
        const auto digits = DateDigits(wire.trimmed());
        if (!digits)
            RejectText(exid, QT_TRANSLATE_NOOP("sap", "不是日期 YYYY-MM-DD"));
        return *digits;
    }
    case u'T': {
        const auto digits = TimeDigits(wire.trimmed());
        if (!digits)
            RejectText(exid, QT_TRANSLATE_NOOP("sap", "不是时间 HH:MM:SS"));
        return *digits;
    }
    case u'X':
    case u'y':
        return BytesFromWire(exid, wire, intLength);
    default:
        return TextForm(exid, wire);
    }
}

} // namespace sap::soap
