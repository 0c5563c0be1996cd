# `cmake --install` puts what a musician runs where their system looks for it: the VST3 bundle in a
# folder that hosts scan, the standalone application on the command path as `zure-drums`, and its
# desktop entry and icon where desktops build their application menus from.

# Without a prefix, the install is the building user's own (~/.local, and ~/.vst3 for the bundle),
# which needs no administrator rights.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix" FORCE)
endif()

set(zure_application_id zure-drums)

# The application's own icon image, the same one the program carries among its resources.
set(zure_application_icon ${PROJECT_SOURCE_DIR}/source/resources/RadiZevedIcon.svg)

install(PROGRAMS $<TARGET_FILE:ZureDrums_Standalone>
    DESTINATION bin
    RENAME ${zure_application_id})

install(FILES ${zure_application_icon}
    DESTINATION share/icons/hicolor/scalable/apps
    RENAME ${zure_application_id}.svg)

# The bundle's folder and the desktop entry's command line depend on the prefix, which
# `cmake --install --prefix` may choose only now.
install(CODE "
set(ZURE_VST3_BUNDLE \"${zure_vst3_bundle}\")
set(ZURE_APPLICATION_ID ${zure_application_id})
set(ZURE_APPLICATION_NAME \"$<TARGET_PROPERTY:ZureDrums,JUCE_PRODUCT_NAME>\")
set(ZURE_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/linux/zure-drums.desktop.in\")
set(ZURE_STAGING_DIR \"${CMAKE_CURRENT_BINARY_DIR}/install-staging\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/linux/InstallForPrefix.cmake)
