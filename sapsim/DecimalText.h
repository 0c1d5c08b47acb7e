// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace sapsim {

// Packed numbers as exact decimal text, so that amounts never pass through a
// double. parseDecimal accepts "-1.23", "+5", " 7.5 " and gives the canonical
// form with exactly `decimals` places, rounded half away from zero; nullopt
// when the text is no number or has more than leng - decimals integer digits.
std::optional<QString> parseDecimal(const QString &input, int leng, int decimals, QString *error = nullptr);

QString formatDecimal(bool negative, const QString &integerDigits, const QString &fractionDigits);

} // namespace sapsim
