// SPDX-License-Identifier: MIT
// The Windows test program, run under Wine with the stand-in controls
// registered in its prefix.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>
#include <objbase.h>

int main(int argc, char **argv)
{
    // The workbench's own thread is a single-threaded apartment; so is this one.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    doctest::Context context(argc, argv);
    const int result = context.run();
    CoUninitialize();
    return result;
}
