# Shared by the zure_host checks: runs the host on BUNDLE and fails the check on a non-zero exit.

# require_definitions(<name>...): fails the check when one of the -D settings is missing.
function(require_definitions)
    foreach(required IN LISTS ARGN)
        if(NOT DEFINED ${required})
            message(FATAL_ERROR "${required} is not set")
        endif()
    endforeach()
endfunction()

require_definitions(HOST BUNDLE)

# match_output(<variable> <output> <regex with one group>): the group's text, or the check fails.
function(match_output variable output pattern)
    if(NOT output MATCHES "${pattern}")
        message(FATAL_ERROR "nothing matches \"${pattern}\" in:\n${output}")
    endif()
    set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# run_host(<output variable> <host arguments>...)
function(run_host output_variable)
    execute_process(
        COMMAND "${HOST}" "${BUNDLE}" ${ARGN}
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE status)

    if(NOT status EQUAL 0)
        list(JOIN ARGN " " arguments)
        message(FATAL_ERROR "zure_host ${arguments} exited with ${status}\n${errors}\n${output}")
    endif()

    if(errors)
        message(STATUS "zure_host wrote to stderr:\n${errors}")
    endif()

    set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()
