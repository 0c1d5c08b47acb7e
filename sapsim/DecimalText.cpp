// SPDX-License-Identifier: MIT
#include "sapsim/DecimalText.h"

#include <QRegularExpression>

namespace sapsim {

namespace {

// Adds one unit in the last place to a digit string; "99" becomes "100".
QString incremented(QString digits)
{
    // Works from the last digit to the left: a 9 turns into 0 and carries on, any other digit
    // takes the carry and ends the loop. "199" becomes "200".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != u'9') {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    // Reached when all digits were 9, or when there were none, which gives "1".
    return u'1' + digits;
}

// The digits of text from at on, before and after one period, up to the
// first character that is neither; at ends there.
void splitDigits(const QString &text, qsizetype &at, QString &integer, QString &fraction)
{
    bool point = false;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == u'.' && !point)
            point = true;
        else if (c >= u'0' && c <= u'9')
            (point ? fraction : integer) += c;
        else
            return;
    }
}

} // namespace

QString formatDecimal(bool negative, const QString &integerDigits, const QString &fractionDigits)
{
    QString integer = integerDigits;
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    // A minus is dropped for zero, so "-0.004" with two decimals gives "0.00".
    const bool zero
        = integer == u"0" && !fractionDigits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString text = (negative && !zero) ? QStringLiteral("-") : QString();
    text += integer;
    if (!fractionDigits.isEmpty())
        text += u'.' + fractionDigits;
    return text;
}

std::optional<QString> parseDecimal(const QString &input, int leng, int decimals, QString *error)
{
    const QString text = input.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    QString integer;
    QString fraction;
    splitDigits(text, at, integer, fraction);
    // splitDigits stops at a letter, an inner blank or a second period, so anything left over
    // makes the text invalid. A lone sign or period has no digits and is refused too.
    if (at != text.size() || (integer.isEmpty() && fraction.isEmpty())) {
        if (error)
            *error = QStringLiteral("\"%1\" is no packed number").arg(input);
        return std::nullopt;
    }
    bool roundUp = false;
    if (fraction.size() > decimals) {
        // The first dropped digit alone decides. The sign is kept apart, so -1.235 becomes -1.24.
        roundUp = fraction.at(decimals) >= u'5';
        fraction.truncate(decimals);
    }
    fraction = fraction.leftJustified(decimals, u'0');
    if (roundUp) {
        // Rounding works on both parts as one digit string so that a carry crosses the period. For
        // "9.995" with two decimals, "999" becomes "1000", which splits into "10" and "00".
        const QString all = incremented(integer + fraction);
        integer = all.left(all.size() - decimals);
        fraction = all.right(decimals);
    }
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    // Must follow the rounding, which can add a digit: 9.995 with leng 3 and two decimals needs
    // two integer digits where one is allowed. A plain 0 is exempt, so leng equal to decimals
    // still admits 0.5.
    if (integer != u"0" && integer.size() > leng - decimals) {
        if (error)
            *error = QStringLiteral("%1 overflows a packed number of %2 digits").arg(input).arg(leng);
        return std::nullopt;
    }
    return formatDecimal(negative, integer, fraction);
}

} // namespace sapsim
