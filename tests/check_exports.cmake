# Checks that the driver's library exports its nine functions and nothing else, and that the DLL needs only what
# Windows itself has.  cmake -D LIBRARY=... -D NM=... -D OBJDUMP=... -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)

set(expected CheckVersion CommandeComposante Execution ExternalTermLibrary bDLLCompatible bExternalInitLibrary
    bInitKLCalcFromVM bInitKLConvFromVM piQueryInterface)
set(windows_libraries advapi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll user32.dll)

if(LIBRARY MATCHES "\\.dll$")
    execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    list(TRANSFORM imports REPLACE "DLL Name: " "")
    list(TRANSFORM imports TOLOWER)
    list(REMOVE_ITEM imports ${windows_libraries})
    if(imports)
        message(FATAL_ERROR "${LIBRARY} needs libraries that Windows does not have: ${imports}")
    endif()
    string(REGEX MATCH "Name Pointer\\] Table[^\n]*\n(\t[^\n]+\n)+" table "${dump}")
    string(REGEX REPLACE "^[^\n]*\n(.*)" "\\1" table "${table}")
else()
    execute_process(COMMAND ${NM} --dynamic --defined-only ${LIBRARY} OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
endif()

# Both tools end each line with the name.
string(REGEX MATCHALL "[^ \n]+\n" exports "${table}")
list(TRANSFORM exports STRIP)
list(SORT exports)
if(NOT exports STREQUAL expected)
    message(FATAL_ERROR "${LIBRARY} exports\n  ${exports}\ninstead of\n  ${expected}")
endif()
