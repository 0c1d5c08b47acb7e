# The Windows pieces (COM transport, DPAPI, the stand-in COM server and their
# doctest program) are a project of their own under windows/, cross-built
# with mingw-w64 as part of this build when the toolchain and doctest are
# there; tests/CMakeLists.txt runs the program under Wine.
set(KOVALIN_WINDOWS_BIN "")
set(KOVALIN_WINDOWS_MISSING "")
set(KOVALIN_WINDOWS_X86_BIN "")
set(KOVALIN_WINDOWS_X86_MISSING "no 32-bit mingw-w64 compiler (scripts/setup --windows installs it)")
if(NOT KOVALIN_WINDOWS_TESTS)
    set(KOVALIN_WINDOWS_MISSING "KOVALIN_WINDOWS_TESTS is OFF")
    return()
endif()
find_program(KOVALIN_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT KOVALIN_MINGW_CXX)
    set(KOVALIN_WINDOWS_MISSING "no mingw-w64 compiler (scripts/setup installs g++-mingw-w64-x86-64)")
    return()
endif()
if(NOT EXISTS /usr/include/doctest/doctest.h)
    set(KOVALIN_WINDOWS_MISSING "no doctest header (scripts/setup installs doctest-dev)")
    return()
endif()

include(ExternalProject)
# Cross-builds windows/ as target NAME into FOLDER with the toolchain of ARCH.
function(kovalin_windows_pieces name folder arch)
    ExternalProject_Add(${name}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/windows
        BINARY_DIR ${CMAKE_BINARY_DIR}/${folder}
        CMAKE_ARGS
            -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake
            -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
    )
endfunction()

kovalin_windows_pieces(kovalin_windows windows x86_64)
set(KOVALIN_WINDOWS_BIN ${CMAKE_BINARY_DIR}/windows/bin)

# The same for 32-bit Windows, where the 32-bit toolchain is installed
# (scripts/setup --windows): the build that loads SAP GUI's 32-bit controls
# in process.
find_program(KOVALIN_MINGW_I686_CXX i686-w64-mingw32-g++-posix)
if(KOVALIN_MINGW_I686_CXX)
    kovalin_windows_pieces(kovalin_windows_x86 windows-x86 i686)
    set(KOVALIN_WINDOWS_X86_BIN ${CMAKE_BINARY_DIR}/windows-x86/bin)
endif()
