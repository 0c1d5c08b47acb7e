// SPDX-License-Identifier: MIT
#pragma once

#if defined(_WIN32)
#include <string>
#else
#include <locale.h> // NOLINT(modernize-deprecated-headers): locale_t is POSIX's, not <clocale>'s
#endif

// SAP's library reads and writes the text of a number (BCD, DECFLOAT, INT8
// through RfcSetChars and RfcGetChars) with the decimal point of the process's
// locale, LC_NUMERIC: with a German desktop "1.2" would be read as 1. While a
// CNumericLocale lives, this thread's LC_NUMERIC is "C", so the point is '.'.
namespace sap::nwrfc {

class CNumericLocale final
{
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
#if defined(_WIN32)
    int m_threadMode = 0;
    std::string m_previous;
#else
    locale_t m_previous = nullptr;
#endif
};

} // namespace sap::nwrfc
