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
# The DLLs of the folders by their names in lower case: Windows matches DLL
# names without case, and the dependency walk gives them in lower case,
# which a build machine with a case-sensitive file system may not find.
foreach(folder IN LISTS KOVALIN_DEPLOY_DLL_FOLDERS)
    file(GLOB dlls "${folder}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" lower)
        if(NOT DEFINED dll_${lower})
            set(dll_${lower} "${dll}")
        endif()
    endforeach()
endforeach()

set(binaries "")
foreach(plugin IN LISTS KOVALIN_DEPLOY_PLUGINS)
    list(APPEND binaries "${KOVALIN_DEPLOY_FOLDER}/${plugin}")
endforeach()
# Each round walks the binaries known so far; a DLL found by its name only
# joins them for the next round, until none is new.
set(deployed "")
foreach(round RANGE 10)
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES "${KOVALIN_DEPLOY_FOLDER}/${KOVALIN_DEPLOY_PROGRAM}"
        LIBRARIES ${binaries}
        DIRECTORIES ${KOVALIN_DEPLOY_DLL_FOLDERS}
        PRE_EXCLUDE_REGEXES "^[Aa][Pp][Ii]-[Mm][Ss]-.*" "^[Ee][Xx][Tt]-[Mm][Ss]-.*"
        POST_EXCLUDE_REGEXES ".*[/\\\\][Ss]ystem32[/\\\\].*" ".*[/\\\\][Ss]ys[Ww][Oo][Ww]64[/\\\\].*"
        RESOLVED_DEPENDENCIES_VAR resolved
        UNRESOLVED_DEPENDENCIES_VAR unresolved)
    set(system_dlls "")
    set(new FALSE)
    foreach(name IN LISTS unresolved)
        string(TOLOWER "${name}" lower)
        if(DEFINED dll_${lower})
            list(APPEND resolved "${dll_${lower}}")
        else()
            list(APPEND system_dlls "${name}")
        endif()
    endforeach()
    foreach(dll IN LISTS resolved)
        if(NOT dll IN_LIST deployed)
            list(APPEND deployed "${dll}")
            list(APPEND binaries "${dll}")
            set(new TRUE)
        endif()
    endforeach()
    if(NOT new)
        break()
    endif()
endforeach()
foreach(dll IN LISTS deployed)
    file(INSTALL "${dll}" DESTINATION "${KOVALIN_DEPLOY_FOLDER}")
endforeach()
list(LENGTH deployed count)
message(STATUS "Deployed ${count} DLLs; taken as the system's: ${system_dlls}")
