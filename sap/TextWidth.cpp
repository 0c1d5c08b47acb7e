// SPDX-License-Identifier: MIT
#include "TextWidth.h"

#include <algorithm>

namespace sap {

namespace {

// GBK bytes of the widest character a text field can hold.
constexpr int WideCharacterBytes = 2;

} // namespace

int TextBytes(QChar intType, int leng, int decimals, int intLen)
{
    leng = std::max(leng, 0);
    intLen = std::max(intLen, 0);
    switch (intType.unicode()) {
    case u'N':
    case u'D':
    case u'T':
        return std::max({ leng, intLen, 1 });
    case u'b':
        return 3; // 255
    case u's':
        return 6; // -32768
    case u'I':
        return 11; // -2147483648
    case u'8':
        return 20; // -9223372036854775808
    case u'X': {
        const int bytes = leng > 0 ? leng : intLen;
        return std::max(2 * bytes, 1);
    }
    case u'P': {
        // LENG counts the digits; without it, INTLEN bytes hold 2 * INTLEN - 1.
        const int digits = leng > 0 ? leng : std::max(2 * intLen - 1, 1);
        return digits + 1 + (decimals > 0 ? 1 : 0);
    }
    case u'F': // -1.7976931348623157e+308
    case u'a': // 16 digits, sign, point, exponent
        return 24;
    case u'e':
        return 42; // 34 digits, sign, point, exponent
    case u'g':
    case u'y':
        return UnboundedTextBytes;
    default:
        return std::max({ WideCharacterBytes * leng, intLen, 1 });
    }
}

int TextCharacters(QChar intType, int leng, int decimals, int intLen)
{
    switch (intType.unicode()) {
    case u'g':
    case u'y':
        return 0;
    case u'N':
    case u'D':
    case u'T':
    case u'b':
    case u's':
    case u'I':
    case u'8':
    case u'X':
    case u'P':
    case u'F':
    case u'a':
    case u'e':
        return TextBytes(intType, leng, decimals, intLen);
    default:
        return std::max({ leng, intLen / WideCharacterBytes, 1 });
    }
}

QChar IntTypeOf(const QString &dataType)
{
    static const struct
    {
        const char *name;
        char16_t intType;
    } types[] = {
        { "CHAR", u'C' },
        { "NUMC", u'N' },
        { "DATS", u'D' },
        { "TIMS", u'T' },
        { "ACCP", u'N' },
        { "INT1", u'b' },
        { "INT2", u's' },
        { "INT4", u'I' },
        { "INT8", u'8' },
        { "RAW", u'X' },
        { "LRAW", u'X' },
        { "DEC", u'P' },
        { "CURR", u'P' },
        { "QUAN", u'P' },
        { "FLTP", u'F' },
        { "D16D", u'a' },
        { "D16R", u'a' },
        { "D34D", u'e' },
        { "D34R", u'e' },
        { "STRG", u'g' },
        { "SSTR", u'g' },
        { "RSTR", u'y' },
        { "UTCL", u'p' },
    };
    const QString name = dataType.trimmed().toUpper();
    for (const auto &entry : types) {
        if (name == QLatin1String(entry.name))
            return QChar(entry.intType);
    }
    return u'C';
}

} // namespace sap
