# Qt's headers are most of what each unit of a library parses: each library
# parses them once, into a precompiled header, instead of once per unit.
# KOVALIN_PCH=OFF builds without (to check that every unit includes what it uses).
option(KOVALIN_PCH "Precompile the Qt headers of each library" ON)

function(kovalin_precompile_qt target)
    if(NOT KOVALIN_PCH)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE
        <QByteArray> <QHash> <QList> <QObject> <QString> <QStringList> <QVariant>
        ${ARGN})
endfunction()
