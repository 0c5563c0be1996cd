# `cmake --install` puts the plug-in, the standalone application, its desktop entry and its icon
# where a user's system looks for them: the bundle in ~/.vst3 for a prefix inside the home folder
# and in <prefix>/lib/vst3 otherwise, the rest under the prefix as the desktop's menus expect.
# The desktop entry is followed the way a desktop does: its command must run the installed
# application and its icon name must find the icon in the icon theme.
# usage: cmake -DBUILD_DIR=<build tree> -DHOST=<zure_host> -DWORK_DIR=<scratch folder>
#              -P CheckInstall.cmake

include(${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake)
require_definitions(BUILD_DIR WORK_DIR)

set(root "${WORK_DIR}/install check")
file(REMOVE_RECURSE "${root}")
set(home "${root}/home")
file(MAKE_DIRECTORY "${home}")

cmake_path(GET BUNDLE FILENAME bundle_name)
cmake_path(GET BUNDLE STEM bundle_stem)
set(bundle_library "Contents/x86_64-linux/${bundle_stem}.so")

function(install_into prefix)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR "HOME=${home}"
            ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
        OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cmake --install --prefix ${prefix} exited with ${status}\n${errors}${output}")
    endif()
endfunction()

function(expect_file path)
    if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endfunction()

function(expect_absent path)
    if(EXISTS "${path}")
        message(FATAL_ERROR "installed where it does not belong: ${path}")
    endif()
endfunction()

# check_desktop_entry(<prefix>): the prefix holds one desktop entry, valid, whose command is the
# installed application and whose icon the hicolor theme under the prefix provides.
function(check_desktop_entry prefix)
    file(GLOB entries "${prefix}/share/applications/*.desktop")
    list(LENGTH entries count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one desktop entry in ${prefix}/share/applications, found: ${entries}")
    endif()

    execute_process(COMMAND desktop-file-validate ${entries} OUTPUT_VARIABLE report ERROR_VARIABLE report
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR report)
        message(FATAL_ERROR "desktop-file-validate ${entries}:\n${report}")
    endif()

    file(READ ${entries} entry)
    match_output(command "\n${entry}" "\nExec=([^\n]*)")
    match_output(icon "\n${entry}" "\nIcon=([^\n]*)")

    # The command is the quoted full path of the application, with no arguments.
    if(NOT command MATCHES "^\"(.*)\"$")
        message(FATAL_ERROR "Exec=${command} is not one quoted path")
    endif()
    set(application "${CMAKE_MATCH_1}")
    if(NOT application STREQUAL "${prefix}/bin/zure-drums")
        message(FATAL_ERROR "Exec=${command} does not start ${prefix}/bin/zure-drums")
    endif()
    execute_process(COMMAND test -x "${application}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the desktop entry's command ${application} is not an installed program")
    endif()

    expect_file("${prefix}/share/icons/hicolor/scalable/apps/${icon}.svg")
endfunction()

# The bundle loads from its installed place as the plug-in the build made.
function(check_bundle bundle)
    expect_file("${bundle}/${bundle_library}")
    expect_file("${bundle}/Contents/Resources/moduleinfo.json")
    set(BUNDLE "${bundle}")
    run_host(summary --summary)
    if(NOT summary MATCHES "(^|\n)name: ZURE DRUMS\n")
        message(FATAL_ERROR "the installed bundle ${bundle} loads as:\n${summary}")
    endif()
endfunction()

# A system prefix: everything below it, nothing in the home folder.
set(system_prefix "${root}/usr")
install_into("${system_prefix}")
check_bundle("${system_prefix}/lib/vst3/${bundle_name}")
check_desktop_entry("${system_prefix}")
expect_absent("${home}/.vst3")

# A per-user prefix: the bundle in ~/.vst3, replacing an earlier one whole.
set(user_prefix "${home}/.local")
set(user_bundle "${home}/.vst3/${bundle_name}")
file(WRITE "${user_bundle}/Contents/left-over-from-an-earlier-version" "")
install_into("${user_prefix}")
check_bundle("${user_bundle}")
expect_absent("${user_bundle}/Contents/left-over-from-an-earlier-version")
expect_absent("${user_prefix}/lib/vst3")
check_desktop_entry("${user_prefix}")

file(REMOVE_RECURSE "${root}")
message(STATUS "installed for the system and for one user where their systems look")
