// SPDX-License-Identifier: MIT
#include "NumericLocale.h"

#include <locale.h> // NOLINT(modernize-deprecated-headers): newlocale and uselocale are POSIX's

namespace sap::nwrfc {

#if defined(_WIN32)

CNumericLocale::CNumericLocale()
    : m_threadMode(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE))
{
    const char *previous = setlocale(LC_NUMERIC, nullptr);
    m_previous = previous ? previous : "C";
    setlocale(LC_NUMERIC, "C");
}

CNumericLocale::~CNumericLocale()
{
    setlocale(LC_NUMERIC, m_previous.c_str());
    _configthreadlocale(m_threadMode);
}

#else

namespace {

// The process's locale with LC_NUMERIC "C", made once; it is never changed.
locale_t NumericC()
{
    static const locale_t numericC = newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE));
    return numericC;
}

} // namespace

CNumericLocale::CNumericLocale()
{
    if (const locale_t numericC = NumericC())
        m_previous = uselocale(numericC);
}

CNumericLocale::~CNumericLocale()
{
    if (m_previous)
        uselocale(m_previous);
}

#endif

} // namespace sap::nwrfc
