# Strips a release build of a library and keeps its symbols in a separate file, which the stripped
# library names so that a debugger finds it when it is placed beside the library.
# usage: cmake -DCONFIG=<build type> -DLIBRARY=<lib.so> -DDEBUG_FILE=<lib.so.debug>
#              -DOBJCOPY=<objcopy> -DSTRIP=<strip> -P SplitDebugFile.cmake

if(NOT CONFIG MATCHES "^(Release|MinSizeRel)$")
    return()
endif()

foreach(step
        "${OBJCOPY};--only-keep-debug;${LIBRARY};${DEBUG_FILE}"
        "${STRIP};--strip-all;${LIBRARY}"
        "${OBJCOPY};--add-gnu-debuglink=${DEBUG_FILE};${LIBRARY}")
    execute_process(COMMAND ${step} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${step} failed: ${status}")
    endif()
endforeach()
