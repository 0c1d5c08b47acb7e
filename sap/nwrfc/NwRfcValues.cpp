// SPDX-License-Identifier: MIT
#include "NwRfcValues.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <vector>

#include "NumericLocale.h"
#include "sap/TextConversion.h"
#include "sap/ValueRule.h"
#include "sap/ValueText.h"

namespace sap::nwrfc {

namespace {

using namespace ::nwrfc;

// The ABAP type letter whose text form (sap/ValueText.h) the value takes.
QChar Exid(RFCTYPE type)
{
    switch (type) {
    case RFCTYPE_NUM:
        return u'N';
    case RFCTYPE_DATE:
        return u'D';
    case RFCTYPE_TIME:
        return u'T';
    case RFCTYPE_BYTE:
        return u'X';
    case RFCTYPE_XSTRING:
        return u'y';
    case RFCTYPE_INT:
        return u'I';
    case RFCTYPE_INT2:
        return u's';
    case RFCTYPE_INT1:
        return u'b';
    case RFCTYPE_INT8:
        return u'8';
    case RFCTYPE_FLOAT:
        return u'F';
    case RFCTYPE_BCD:
        return u'P';
    case RFCTYPE_DECF16:
        return u'a';
    case RFCTYPE_DECF34:
        return u'e';
    case RFCTYPE_STRING:
        return u'g';
    case RFCTYPE_UTCLONG:
        return u'p';
    default:
        return u'C';
    }
}

[[noreturn]] void Refused(const char *what, const Text &name, const RFC_ERROR_INFO &info)
{
    throw SapError(QCoreApplication::translate("sap", what)
                       .arg(FromSap(name), QString::fromStdString(Describe(info)))
                       .toStdString());
}

// info must be the one filled by the call that gave rc, or the message describes something else.
void Check(RFC_RC rc, const char *what, const Text &name, const RFC_ERROR_INFO &info)
{
    if (rc != RFC_OK)
        Refused(what, name, info);
}

// Only the blank U+0020 counts, not tabs or line breaks; a text of blanks alone becomes empty.
Text TrimEnd(Text text)
{
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    return text;
}

// Blanks inside the text stay: "  1 2 " gives "1 2". For an all-blank text start stays 0 on an
// empty string, which substr accepts.
Text Trim(Text text)
{
    text = TrimEnd(std::move(text));
    std::size_t start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    return text.substr(start);
}

// A getter that fills a fixed number of SAP_UC.
template <typename Get> Text FixedText(unsigned length, Get get)
{
    // At least one element, so that data() points at real storage for length 0 as well; the getter
    // is still told the true length.
    std::vector<SAP_UC> buffer(std::max(1u, length));
    get(buffer.data(), length);
    // The whole length is taken, with no stop at a NUL, so padding stays in and each caller trims
    // as its type needs.
    return FromUc(buffer.data(), length);
}

// CHAR, packed and decimal floating point numbers, INT8 where the library has
// no RfcSetInt8, and what a later release adds go as text: numbers with the
// sign first and a period, whatever the process's locale.
RFC_RC SetText(const Api &api, DATA_CONTAINER_HANDLE container, const SAP_UC *field, const QString &form,
    RFC_ERROR_INFO *info)
{
    const Text text = ToSap(form);
    const CNumericLocale point;
    return api.RfcSetChars(container, field, Uc(text), unsigned(text.size()), info);
}

// Packed numbers and the rest as text, in a buffer grown when the library
// says it is too small (BCD: two characters a byte, sign and point).
RFC_RC GetText(const Api &api, DATA_CONTAINER_HANDLE container, const SAP_UC *field, const FieldType &type,
    Text *text, RFC_ERROR_INFO *info)
{
    RFC_RC rc = RFC_OK;
    unsigned length = type.type == RFCTYPE_BCD ? 2 * type.nucLength + 1 : 2 * type.nucLength + 10;
    const CNumericLocale point;
    for (int attempt = 0; attempt < 4; ++attempt, length *= 2) {
        *text = FixedText(length, [&](SAP_UC *buffer, unsigned size) {
            rc = api.RfcGetChars(container, field, buffer, size, info);
        });
        if (rc != RFC_BUFFER_TOO_SMALL)
            break;
    }
    *text = Trim(std::move(*text));
    return rc;
}

// An integer through the getter of its own width where the library has one
// (RfcGetInt8, RfcGetInt1, RfcGetInt2), else through RfcGetInt.
RFC_RC GetInteger(const Api &api, DATA_CONTAINER_HANDLE container, const SAP_UC *field, RFCTYPE type,
    Text *text, RFC_ERROR_INFO *info)
{
    RFC_RC rc = RFC_OK;
    qint64 number = 0;
    if (type == RFCTYPE_INT8) {
        RFC_INT8 wide = 0;
        rc = api.RfcGetInt8(container, field, &wide, info);
        number = wide;
    } else if (type == RFCTYPE_INT1 && api.RfcGetInt1) {
        RFC_INT1 tiny = 0;
        rc = api.RfcGetInt1(container, field, &tiny, info);
        number = tiny;
    } else if (type == RFCTYPE_INT2 && api.RfcGetInt2) {
        RFC_INT2 small = 0;
        rc = api.RfcGetInt2(container, field, &small, info);
        number = small;
    } else {
        RFC_INT whole = 0;
        rc = api.RfcGetInt(container, field, &whole, info);
        number = whole;
    }
    *text = ToSap(QString::number(number));
    return rc;
}

} // namespace

// Null gives an empty text; anything else must end in a NUL, since the loop has no other bound.
Text FromUc(const SAP_UC *text)
{
    if (!text)
        return Text();
    std::size_t length = 0;
    while (text[length])
        ++length;
    return FromUc(text, length);
}

// The cast holds only while SAP_UC is 16 bits wide, like char16_t.
Text FromUc(const SAP_UC *text, std::size_t length)
{
    return Text(reinterpret_cast<const char16_t *>(text), length);
}

// The pointer borrows the text's own buffer: it is good only while that text lives unchanged.
// Callers therefore keep converted texts in named locals until the library call returns.
const SAP_UC *Uc(const Text &text)
{
    return reinterpret_cast<const SAP_UC *>(text.c_str());
}

namespace {

// An ABAP message as SAP's own tools write it: "SV 029 E: T008X". An
// exception raised with a message has "ID:SV Type:E Number:029 T008X" as its
// text (the library has no message texts): its variables stand for it then.
QString AbapMessageText(const RFC_ERROR_INFO &info, const QString &message)
{
    const QString messageClass = FromSap(FromUc(info.abapMsgClass)).trimmed();
    const QString number = FromSap(FromUc(info.abapMsgNumber)).trimmed();
    const QString type = FromSap(FromUc(info.abapMsgType)).trimmed();
    if (messageClass.isEmpty() && (number.isEmpty() || number == u"000"))
        return message == u"Number:000" ? QString() : message; // a plain RAISE has no text
    QStringList variables;
    for (const auto *variable : { info.abapMsgV1, info.abapMsgV2, info.abapMsgV3, info.abapMsgV4 }) {
        const QString text = FromSap(FromUc(variable)).trimmed();
        if (!text.isEmpty())
            variables << text;
    }
    const QString body = message.startsWith(u"ID:") ? variables.join(u' ') : message;
    const QString head = QStringList { messageClass, number, type }.join(u' ').simplified();
    return body.isEmpty() ? head : head + QStringLiteral(": ") + body;
}

} // namespace

std::string Describe(const RFC_ERROR_INFO &info)
{
    const QString key = FromSap(FromUc(info.key)).trimmed();
    const QString message = FromSap(FromUc(info.message)).simplified();
    const QString text = AbapMessageText(info, message);
    // A message's text is its key as well: said once.
    QStringList parts;
    for (const QString &part : { key == message ? QString() : key, text }) {
        if (!part.isEmpty())
            parts << part;
    }
    if (parts.isEmpty())
        parts << (key.isEmpty() ? QCoreApplication::translate("sap", "返回码 %1").arg(int(info.code)) : key);
    return parts.join(QStringLiteral(": ")).toStdString();
}

void RequireValue(const FieldType &type, const Text &place, const Text &display)
{
    // CHAR, NUMC and RAW count their length in characters, digits or bytes;
    // packed numbers their bytes (two digits a byte, less the sign's half).
    const QChar exid = Exid(type.type);
    const bool counted = exid == u'C' || exid == u'N' || exid == u'X';
    const int length = int(type.nucLength);
    sap::RequireValue(ValueType { exid, counted ? length : 0, int(type.decimals), counted ? 0 : length },
        FromSap(place), FromSap(display));
}

void SetValue(const Api &api, DATA_CONTAINER_HANDLE container, const Text &name, const FieldType &type,
    const Text &display)
{
    // The same text forms as the other transports: what one refuses, so does the other.
    const QString form = TextForm(Exid(type.type), FromSap(display));
    const SAP_UC *field = Uc(name);
    RFC_ERROR_INFO info {};
    RFC_RC rc = RFC_OK;
    switch (type.type) {
    case RFCTYPE_NUM: {
        const Text digits = ToSap(form);
        rc = api.RfcSetNum(container, field, Uc(digits), unsigned(digits.size()), &info);
        break;
    }
    case RFCTYPE_DATE:
    case RFCTYPE_TIME: {
        const Text digits = ToSap(form);
        rc = type.type == RFCTYPE_DATE ? api.RfcSetDate(container, field, Uc(digits), &info)
                                       : api.RfcSetTime(container, field, Uc(digits), &info);
        break;
    }
    case RFCTYPE_INT:
    case RFCTYPE_INT2:
    case RFCTYPE_INT1:
        rc = api.RfcSetInt(container, field, RFC_INT(form.toLongLong()), &info);
        break;
    case RFCTYPE_INT8:
        rc = api.RfcSetInt8 ? api.RfcSetInt8(container, field, RFC_INT8(form.toLongLong()), &info)
                            : SetText(api, container, field, form, &info);
        break;
    case RFCTYPE_FLOAT:
        rc = api.RfcSetFloat(container, field, form.toDouble(), &info);
        break;
    case RFCTYPE_BYTE:
    case RFCTYPE_XSTRING: {
        const QByteArray bytes = HexBytes(form);
        const auto *raw = reinterpret_cast<const SAP_RAW *>(bytes.constData());
        rc = type.type == RFCTYPE_BYTE
            ? api.RfcSetBytes(container, field, raw, unsigned(bytes.size()), &info)
            : api.RfcSetXString(container, field, raw, unsigned(bytes.size()), &info);
        break;
    }
    case RFCTYPE_STRING: {
        rc = api.RfcSetString(container, field, Uc(display), unsigned(display.size()), &info);
        break;
    }
    case RFCTYPE_STRUCTURE:
    case RFCTYPE_TABLE:
        throw SapError(
            QCoreApplication::translate("sap", "%1 不接受单个值").arg(FromSap(name)).toStdString());
    default:
        rc = SetText(api, container, field, form, &info);
        break;
    }
    Check(rc, QT_TRANSLATE_NOOP("sap", "无法设置 %1: %2"), name, info);
}

Text GetValue(const Api &api, DATA_CONTAINER_HANDLE container, const Text &name, const FieldType &type)
{
    const SAP_UC *field = Uc(name);
    RFC_ERROR_INFO info {};
    RFC_RC rc = RFC_OK;
    Text text;
    switch (type.type) {
    case RFCTYPE_CHAR:
        text = FixedText(type.nucLength, [&](SAP_UC *buffer, unsigned length) {
            rc = api.RfcGetChars(container, field, buffer, length, &info);
        });
        text = TrimEnd(std::move(text));
        break;
    case RFCTYPE_NUM:
        text = FixedText(type.nucLength, [&](SAP_UC *buffer, unsigned length) {
            rc = api.RfcGetNum(container, field, buffer, length, &info);
        });
        break;
    case RFCTYPE_DATE:
        text = FixedText(
            8, [&](SAP_UC *buffer, unsigned) { rc = api.RfcGetDate(container, field, buffer, &info); });
        if (Trim(text).empty())
            text = u"00000000";
        break;
    case RFCTYPE_TIME:
        text = FixedText(
            6, [&](SAP_UC *buffer, unsigned) { rc = api.RfcGetTime(container, field, buffer, &info); });
        if (Trim(text).empty())
            text = u"000000";
        break;
    case RFCTYPE_INT:
    case RFCTYPE_INT2:
    case RFCTYPE_INT1:
        rc = GetInteger(api, container, field, type.type, &text, &info);
        break;
    case RFCTYPE_INT8:
        rc = api.RfcGetInt8 ? GetInteger(api, container, field, type.type, &text, &info)
                            : GetText(api, container, field, type, &text, &info);
        break;
    case RFCTYPE_FLOAT: {
        double number = 0;
        rc = api.RfcGetFloat(container, field, &number, &info);
        text = ToSap(FloatText(number));
        break;
    }
    case RFCTYPE_BYTE: {
        std::vector<SAP_RAW> bytes(std::max(1u, type.nucLength));
        rc = api.RfcGetBytes(container, field, bytes.data(), type.nucLength, &info);
        text = ToSap(HexText(QByteArrayView(bytes.data(), qsizetype(type.nucLength))));
        break;
    }
    case RFCTYPE_XSTRING: {
        unsigned length = 0;
        rc = api.RfcGetStringLength(container, field, &length, &info);
        if (rc != RFC_OK)
            break;
        std::vector<SAP_RAW> bytes(std::max(1u, length));
        unsigned got = 0;
        rc = api.RfcGetXString(container, field, bytes.data(), length, &got, &info);
        text = ToSap(HexText(QByteArrayView(bytes.data(), qsizetype(got))));
        break;
    }
    case RFCTYPE_STRING: {
        unsigned length = 0;
        rc = api.RfcGetStringLength(container, field, &length, &info);
        if (rc != RFC_OK)
            break;
        std::vector<SAP_UC> buffer(length + 1);
        unsigned got = 0;
        rc = api.RfcGetString(container, field, buffer.data(), length + 1, &got, &info);
        text = FromUc(buffer.data(), std::min(got, length));
        break;
    }
    case RFCTYPE_STRUCTURE:
    case RFCTYPE_TABLE:
        throw SapError(
            QCoreApplication::translate("sap", "%1 不返回单个值").arg(FromSap(name)).toStdString());
    default:
        rc = GetText(api, container, field, type, &text, &info);
        break;
    }
    Check(rc, QT_TRANSLATE_NOOP("sap", "无法读取 %1: %2"), name, info);
    return text;
}

} // namespace sap::nwrfc
