# Run by `cmake --install` on Windows builds: copies into the installed
# folder every DLL that the program and its plugins import, directly or
# through another DLL, found in the given folders; what none of them holds is
# taken as the system's own (KERNEL32, USER32, ...), and a Windows without it
# would refuse to start the program.
#   KOVALIN_DEPLOY_FOLDER        the installed folder
#   KOVALIN_DEPLOY_PROGRAM       the program there
#   KOVALIN_DEPLOY_PLUGINS       the plugins there (paths below the folder)
#   KOVALIN_DEPLOY_DLL_FOLDERS   where the DLLs are looked for
#   KOVALIN_DEPLOY_TOOL(_COMMAND) objdump and its path when cross-building
if(KOVALIN_DEPLOY_TOOL)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL "${KOVALIN_DEPLOY_TOOL}")
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${KOVALIN_DEPLOY_TOOL_COMMAND}")
endif()
set(plugins "")
foreach(plugin IN LISTS KOVALIN_DEPLOY_PLUGINS)
    list(APPEND plugins "${KOVALIN_DEPLOY_FOLDER}/${plugin}")
endforeach()
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${KOVALIN_DEPLOY_FOLDER}/${KOVALIN_DEPLOY_PROGRAM}"
    LIBRARIES ${plugins}
    DIRECTORIES ${KOVALIN_DEPLOY_DLL_FOLDERS}
    PRE_EXCLUDE_REGEXES "^[Aa][Pp][Ii]-[Mm][Ss]-.*" "^[Ee][Xx][Tt]-[Mm][Ss]-.*"
    POST_EXCLUDE_REGEXES ".*[/\\\\][Ss]ystem32[/\\\\].*" ".*[/\\\\][Ss]ys[Ww][Oo][Ww]64[/\\\\].*"
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR system_dlls)
foreach(dll IN LISTS resolved)
    file(INSTALL "${dll}" DESTINATION "${KOVALIN_DEPLOY_FOLDER}")
endforeach()
list(LENGTH resolved count)
message(STATUS "Deployed ${count} DLLs; taken as the system's: ${system_dlls}")
