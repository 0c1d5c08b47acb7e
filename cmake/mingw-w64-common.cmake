# Included by the mingw-w64 toolchain files once they have set
# CMAKE_SYSTEM_PROCESSOR: Debian's posix-thread compilers for that
# architecture, its sysroot, and the prefix of scripts/windows-qt.
set(CMAKE_SYSTEM_NAME Windows)
set(kovalin_mingw_triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${kovalin_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kovalin_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${kovalin_mingw_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${kovalin_mingw_triplet})
unset(kovalin_mingw_triplet)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-prefix.cmake)
