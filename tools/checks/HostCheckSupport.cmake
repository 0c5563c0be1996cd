# Shared by the zure_host checks: runs the host on BUNDLE and fails the check on a non-zero exit.

foreach(required HOST BUNDLE)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()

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
