# The Windows package: one folder with kovalin.exe, the delivered database,
# the DLLs the program loads (Qt's, the mingw runtime's, libcurl, libxml2,
# SQLite) and the Qt plugins it needs in Qt's own subfolders, zipped by CPack
# as kovalin-windows-x64.zip or kovalin-windows-x86.zip. The DLLs are found
# by walking the imports of the program and its plugins at install time
# (DeployWindows.cmake), as windeployqt does.
install(TARGETS kovalin RUNTIME DESTINATION .)
install(FILES ${KOVALIN_DELIVERED_DB} DESTINATION .)
install(FILES README-windows.txt DESTINATION . RENAME README.txt)

# Qt's own texts (standard buttons, file dialogs, --help) in the languages the
# workbench speaks besides English, in translations/ beside the program: a
# Qt whose DLLs sit beside the program takes that folder as its prefix, and
# reads its translations from there. This Qt, built from qtbase alone, has none:
# they come from the build machine's Qt of the same version
# (qt6-translations-l10n), plain .qm files that do not depend on the
# platform, with their copyright and licence (GPL-3 with the Qt exception).
set(qt_translations_folder "")
foreach(folder IN ITEMS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} ${KOVALIN_WINDOWS_PREFIX}/translations
        ${QT_HOST_PATH}/share/qt6/translations)
    if(NOT qt_translations_folder AND EXISTS ${folder}/qtbase_zh_CN.qm)
        set(qt_translations_folder ${folder})
    endif()
endforeach()
if(qt_translations_folder)
    install(FILES ${qt_translations_folder}/qtbase_zh_CN.qm ${qt_translations_folder}/qtbase_zh_TW.qm
        DESTINATION translations)
    set(qt_translations_copyright /usr/share/doc/qt6-translations-l10n/copyright)
    if(EXISTS ${qt_translations_copyright})
        install(FILES ${qt_translations_copyright} DESTINATION translations RENAME COPYRIGHT-qttranslations.txt)
    endif()
    if(EXISTS /usr/share/common-licenses/GPL-3)
        install(FILES /usr/share/common-licenses/GPL-3 DESTINATION translations RENAME GPL-3.txt)
    endif()
else()
    message(WARNING "No qtbase_zh_CN.qm (scripts/setup installs qt6-translations-l10n): "
        "Qt's own dialogs in the Windows package stay English in a Chinese session")
endif()

# Plugin folder -> the plugins the workbench uses there (those this Qt has).
set(plugin_folders platforms sqldrivers styles)
set(plugins_platforms Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin)
set(plugins_sqldrivers Qt6::QSQLiteDriverPlugin Qt6::QODBCDriverPlugin)
set(plugins_styles Qt6::QWindowsVistaStylePlugin)
set(plugin_files "")
foreach(folder IN LISTS plugin_folders)
    foreach(plugin IN LISTS plugins_${folder})
        if(TARGET ${plugin})
            install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${folder})
            list(APPEND plugin_files "${folder}/$<TARGET_FILE_NAME:${plugin}>")
        endif()
    endforeach()
endforeach()

# Where the DLLs may come from: Qt's folder, the bin folders of the prefixes
# searched, and with GCC the compiler's runtime folders.
set(dll_folders "$<TARGET_FILE_DIR:Qt6::Core>")
foreach(prefix IN LISTS CMAKE_PREFIX_PATH CMAKE_FIND_ROOT_PATH)
    list(APPEND dll_folders ${prefix}/bin)
endforeach()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(runtime libstdc++-6.dll libwinpthread-1.dll libgcc_s_seh-1.dll libgcc_s_dw2-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
            OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(IS_ABSOLUTE "${runtime_path}")
            get_filename_component(runtime_folder "${runtime_path}" DIRECTORY)
            list(APPEND dll_folders ${runtime_folder})
        endif()
    endforeach()
endif()
if(CMAKE_CROSSCOMPILING)
    # Read the imports with the cross toolchain's objdump.
    set(dependency_tool "objdump")
    set(dependency_command "${CMAKE_OBJDUMP}")
else()
    set(dependency_tool "")
    set(dependency_command "")
endif()
list(REMOVE_DUPLICATES dll_folders)
install(CODE "
    cmake_policy(VERSION 3.25)
    set(KOVALIN_DEPLOY_FOLDER \"\${CMAKE_INSTALL_PREFIX}\")
    set(KOVALIN_DEPLOY_PROGRAM \"kovalin.exe\")
    set(KOVALIN_DEPLOY_PLUGINS \"${plugin_files}\")
    set(KOVALIN_DEPLOY_DLL_FOLDERS \"${dll_folders}\")
    set(KOVALIN_DEPLOY_TOOL \"${dependency_tool}\")
    set(KOVALIN_DEPLOY_TOOL_COMMAND \"${dependency_command}\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/DeployWindows.cmake\")
")

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME kovalin-windows-x64)
else()
    set(CPACK_PACKAGE_FILE_NAME kovalin-windows-x86)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kovalin)
set(CPACK_PACKAGE_VENDOR "Kovalin")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
