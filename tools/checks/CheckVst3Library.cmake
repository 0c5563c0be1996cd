# The VST3 library shows hosts only its entry points and loads on its own: every library it needs
# is found, no symbol stays undefined, and the C++ runtime is inside rather than required from the
# system. A release build carries no symbol table.
# usage: cmake -DLIBRARY=<lib.so> -DCONFIG=<build type> -P CheckVst3Library.cmake

foreach(required LIBRARY CONFIG)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()

# run(<output variable> <command>...): the command's output, or the check fails.
function(run variable)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command} exited with ${status}\n${errors}${output}")
    endif()
    set(${variable} "${output}${errors}" PARENT_SCOPE)
endfunction()

set(problems "")

run(symbols nm --dynamic --defined-only --format=posix "${LIBRARY}")
string(REGEX MATCHALL "(^|\n)[^ \n]+" names "${symbols}")
list(TRANSFORM names STRIP)
list(SORT names)
set(entry_points GetPluginFactory ModuleEntry ModuleExit)
if(NOT names STREQUAL entry_points)
    string(APPEND problems "the dynamic symbol table defines ${names} instead of ${entry_points}\n")
endif()

run(linkage ldd -r "${LIBRARY}")
foreach(pattern "not found" "undefined symbol" "libstdc\\+\\+" "libgcc_s")
    string(REGEX MATCHALL "[^\n]*${pattern}[^\n]*" lines "${linkage}")
    if(lines)
        list(JOIN lines "\n  " lines)
        string(APPEND problems "ldd -r reports:\n  ${lines}\n")
    endif()
endforeach()

if(CONFIG MATCHES "^(Release|MinSizeRel)$")
    run(sections readelf --section-headers --wide "${LIBRARY}")
    if(sections MATCHES "\\.symtab")
        string(APPEND problems "the ${CONFIG} build is not stripped\n")
    endif()
endif()

if(problems)
    message(FATAL_ERROR "${LIBRARY}:\n${problems}")
endif()
message(STATUS "exports ${entry_points}; ldd -r finds every library and symbol")
