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

# The test programs are one unit each: the first of a set precompiles the
# headers most of them include, and the others of the set use its header.
# owner_variable names the variable (in the caller's scope) that holds the
# set's first program.
function(kovalin_precompile_tests target owner_variable)
    if(NOT KOVALIN_PCH)
        return()
    endif()
    if(DEFINED ${owner_variable})
        target_precompile_headers(${target} REUSE_FROM ${${owner_variable}})
        return()
    endif()
    target_precompile_headers(${target} PRIVATE
        <QByteArray> <QHash> <QList> <QObject> <QString> <QStringList> <QVariant>
        <QTest> <QApplication> <QWidget> <QLineEdit> <QPushButton> <QHeaderView> <QTabWidget>
        <QAbstractItemModel> <QDir> <QFile> <QProcess> <QStandardPaths> <QTemporaryDir>
        <functional> <memory> <optional>)
    set(${owner_variable} ${target} PARENT_SCOPE)
endfunction()
