# Included by mingw-w64-common.cmake. With KOVALIN_WINDOWS_PREFIX
# naming an install of scripts/windows-qt (Qt, libcurl, libxml2, SQLite for
# this architecture), the build finds them there and takes the build
# machine's Qt tools (moc, rcc, uic) from /usr.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KOVALIN_WINDOWS_PREFIX)
if(KOVALIN_WINDOWS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${KOVALIN_WINDOWS_PREFIX})
    list(PREPEND CMAKE_PREFIX_PATH ${KOVALIN_WINDOWS_PREFIX})
    set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt, for its tools")
    # The build machine's rcc compresses with zstd, which this Qt cannot read.
    set(CMAKE_AUTORCC_OPTIONS --no-zstd)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "The build machine's Qt CMake files")
endif()
