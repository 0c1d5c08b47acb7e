// SPDX-License-Identifier: MIT
#include "SapComponents.h"

namespace sap {

Text Value::toText() const
{
    if (const auto *text = std::get_if<Text>(&m_v))
        return *text;
    if (const auto *number = std::get_if<std::int64_t>(&m_v)) {
        // The digits and minus sign are ASCII, so each char widens to one UTF-16 unit: -42 becomes
        // the three units of u"-42".
        const auto digits = std::to_string(*number);
        return Text(digits.begin(), digits.end());
    }
    if (const auto *flag = std::get_if<bool>(&m_v))
        return *flag ? Text(u"X") : Text();
    return {};
}

} // namespace sap
