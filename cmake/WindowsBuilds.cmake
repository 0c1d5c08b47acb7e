# The whole workbench cross-built for Windows, x86_64 and i686, each in a
# folder of its own (windows-<arch>/), when scripts/windows-qt has made or
# found Qt and the other libraries for that architecture; the window test
# program and the stand-in SAP GUI controls come with it (tests/wine/). The
# tests run them under Wine (tests/CMakeLists.txt). Per architecture:
#   KOVALIN_WINDOWS_BUILD_<arch>    the build folder, or empty
#   KOVALIN_WINDOWS_MISSING_<arch>  why there is none
include(ExternalProject)
set(KOVALIN_WINDOWS_JOBS 4 CACHE STRING "Parallel jobs of each cross build for Windows")
foreach(arch x86_64 i686)
    set(KOVALIN_WINDOWS_BUILD_${arch} "")
    set(KOVALIN_WINDOWS_MISSING_${arch} "")
    if(NOT KOVALIN_WINDOWS_TESTS)
        set(KOVALIN_WINDOWS_MISSING_${arch} "KOVALIN_WINDOWS_TESTS is OFF")
        continue()
    endif()
    if(KOVALIN_SANITIZE)
        set(KOVALIN_WINDOWS_MISSING_${arch} "the sanitizer build leaves the Windows builds to the plain one")
        continue()
    endif()
    find_program(KOVALIN_MINGW_CXX_${arch} ${arch}-w64-mingw32-g++-posix)
    if(NOT KOVALIN_MINGW_CXX_${arch})
        set(KOVALIN_WINDOWS_MISSING_${arch} "no ${arch} mingw-w64 compiler (scripts/setup --windows installs it)")
        continue()
    endif()
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-qt --prefix ${arch}
        OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE found)
    if(NOT found EQUAL 0 OR NOT prefix)
        set(KOVALIN_WINDOWS_MISSING_${arch}
            "no Qt for mingw-w64 ${arch} here or in ../shared/windows-qt (scripts/windows-qt ${arch} builds it)")
        continue()
    endif()
    set(folder ${CMAKE_BINARY_DIR}/windows-${arch})
    ExternalProject_Add(kovalin_windows_${arch}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${folder}
        CMAKE_ARGS
            -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake
            -DKOVALIN_WINDOWS_PREFIX=${prefix}
            -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
            -DKOVALIN_BUILD_TESTS=OFF
            -DKOVALIN_BUILD_BENCH=OFF
            -DKOVALIN_WINDOWS_TESTS=OFF
            -DKOVALIN_WINE_WINDOW_TEST=ON
        BUILD_COMMAND ${CMAKE_COMMAND} --build ${folder} --parallel ${KOVALIN_WINDOWS_JOBS}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
    )
    set(KOVALIN_WINDOWS_BUILD_${arch} ${folder})
    message(STATUS "Windows ${arch}: cross-built with ${prefix}")
endforeach()
