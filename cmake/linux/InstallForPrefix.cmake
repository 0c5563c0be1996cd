# Run by `cmake --install` after the fixed-place files: installs what depends on the prefix.
#
# Hosts scan ~/.vst3 for one user's VST3 plug-ins and <prefix>/lib/vst3 (/usr/lib/vst3,
# /usr/local/lib/vst3) for everyone's; a prefix inside the home folder is a per-user install.
# The desktop entry starts the application by its full path, which works before the prefix's bin
# folder is on the command path (a fresh ~/.local/bin joins it only at the next login).

# zure_desktop_exec_argument(<variable> <path>): the path as one quoted argument of an Exec key,
# its quoting escaped once for the command line and once more for the desktop entry's string.
function(zure_desktop_exec_argument variable path)
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${path}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    set(${variable} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

function(zure_vst3_folder variable)
    set(folder "${CMAKE_INSTALL_PREFIX}/lib/vst3")

    set(home "$ENV{HOME}")

    if(home)
        cmake_path(IS_PREFIX home "${CMAKE_INSTALL_PREFIX}" NORMALIZE per_user)
        if(per_user)
            set(folder "$ENV{HOME}/.vst3")
        endif()
    endif()

    set(${variable} "${folder}" PARENT_SCOPE)
endfunction()

zure_vst3_folder(vst3_folder)

# A new bundle replaces the old one whole, so that no file of an earlier version stays inside.
cmake_path(GET ZURE_VST3_BUNDLE FILENAME bundle_name)
file(REMOVE_RECURSE "$ENV{DESTDIR}${vst3_folder}/${bundle_name}")
file(INSTALL "${ZURE_VST3_BUNDLE}" DESTINATION "${vst3_folder}" USE_SOURCE_PERMISSIONS)

zure_desktop_exec_argument(ZURE_DESKTOP_EXEC "${CMAKE_INSTALL_PREFIX}/bin/${ZURE_APPLICATION_ID}")
string(SHA1 prefix_key "${CMAKE_INSTALL_PREFIX}")
set(desktop_entry "${ZURE_STAGING_DIR}/${prefix_key}/${ZURE_APPLICATION_ID}.desktop")
configure_file("${ZURE_DESKTOP_TEMPLATE}" "${desktop_entry}" @ONLY)
file(INSTALL "${desktop_entry}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
