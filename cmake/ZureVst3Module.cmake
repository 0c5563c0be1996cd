# The VST3 module as it ships. It shows hosts its entry points and nothing else, carries the C++
# runtime inside, is stripped in release builds (its symbols kept in a file beside the bundle) and
# holds a moduleinfo.json, from which hosts learn its classes without loading the library. Only the
# module's own link changes: the tests, benchmarks and tools link the shared code as before.

set(zure_linux_dir ${CMAKE_CURRENT_LIST_DIR}/linux)

# JUCE records where each plug-in format puts its bundle; for VST3 that is the .vst3 folder.
set(zure_vst3_bundle "$<TARGET_GENEX_EVAL:ZureDrums_VST3,$<TARGET_PROPERTY:ZureDrums_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")

# Dropping unused sections keeps only the parts of the static runtime that the module calls; the
# rest would also raise the oldest C library the module loads with (the runtime's random device
# wants a newer one than anything else in the module).
target_link_options(ZureDrums_VST3 PRIVATE
    -static-libstdc++
    -static-libgcc
    LINKER:--gc-sections
    "LINKER:--version-script=${zure_linux_dir}/vst3-entry-points.map")

# The framework's VST3 wrapper searches the whole parameter tree for each parameter's group while
# it is instantiated; the module answers for its flat tree at once instead
# (source/processor/ParameterGroupShortcutLink.cpp).
target_link_options(ZureDrums_VST3 PRIVATE
    "LINKER:--wrap=_ZNK4juce28AudioProcessorParameterGroup21getGroupsForParameterEPNS_23AudioProcessorParameterE")

# zure_json_string(<variable> <text>): the text as a JSON string literal.
function(zure_json_string variable text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

# zure_plugin_property(<variable> <JUCE property>): a property juce_add_plugin set, empty when unset.
function(zure_plugin_property variable property)
    get_target_property(value ZureDrums ${property})
    if(NOT value)
        set(value "")
    endif()
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# zure_vst3_class_id(<variable> <class words>): JUCE makes each class ID of its factory from two
# words of its own for the class, then the maker code and the plug-in code as four bytes each.
function(zure_vst3_class_id variable class_words)
    zure_plugin_property(maker_code JUCE_PLUGIN_MANUFACTURER_CODE)
    zure_plugin_property(plugin_code JUCE_PLUGIN_CODE)
    string(HEX "${maker_code}${plugin_code}" codes)
    string(TOUPPER "${class_words}${codes}" class_id)
    set(${variable} "${class_id}" PARENT_SCOPE)
endfunction()

# moduleinfo.json, from the same plug-in properties that the framework compiles into the factory.
function(zure_write_module_info output)
    zure_plugin_property(name JUCE_PLUGIN_NAME)
    zure_plugin_property(vendor JUCE_COMPANY_NAME)
    zure_plugin_property(version JUCE_VERSION)
    zure_plugin_property(url JUCE_COMPANY_WEBSITE)
    zure_plugin_property(email JUCE_COMPANY_EMAIL)
    zure_plugin_property(categories JUCE_VST3_CATEGORIES)
    zure_plugin_property(is_synth JUCE_IS_SYNTH)

    zure_json_string(ZURE_MODULE_NAME "${name}")
    zure_json_string(ZURE_MODULE_VENDOR "${vendor}")
    zure_json_string(ZURE_MODULE_VERSION "${version}")
    zure_json_string(ZURE_MODULE_URL "${url}")
    zure_json_string(ZURE_MODULE_EMAIL "${email}")

    set(sdk_header ${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK/pluginterfaces/vst/vsttypes.h)
    file(STRINGS ${sdk_header} sdk_line REGEX "^#define kVstVersionString")
    if(NOT sdk_line MATCHES "\"([^\"]+)\"")
        message(FATAL_ERROR "no SDK version string in ${sdk_header}")
    endif()
    zure_json_string(sdk_version "${CMAKE_MATCH_1}")

    set(sub_categories "")
    foreach(category IN LISTS categories)
        zure_json_string(category "${category}")
        list(APPEND sub_categories "${category}")
    endforeach()
    list(JOIN sub_categories ", " sub_categories)

    # Instruments tell hosts they support the simple mode; other plug-ins set no class flag.
    if(is_synth)
        set(class_flags 2)
    else()
        set(class_flags 0)
    endif()

    # Every class of the factory allows any number of instances.
    set(ZURE_MODULE_CLASS_FIELDS
"      \"Name\": ${ZURE_MODULE_NAME},
      \"Vendor\": ${ZURE_MODULE_VENDOR},
      \"Version\": ${ZURE_MODULE_VERSION},
      \"SDKVersion\": ${sdk_version},
      \"Sub Categories\": [${sub_categories}],
      \"Class Flags\": ${class_flags},
      \"Cardinality\": 2147483647,
      \"Snapshots\": []")

    zure_vst3_class_id(ZURE_MODULE_COMPONENT_CID ABCDEF019182FAEB)
    zure_vst3_class_id(ZURE_MODULE_CONTROLLER_CID ABCDEF011234ABCD)
    configure_file(${zure_linux_dir}/moduleinfo.json.in ${output} @ONLY)
endfunction()

set(zure_module_info ${CMAKE_CURRENT_BINARY_DIR}/moduleinfo.json)
zure_write_module_info(${zure_module_info})

# A changed map or module description relinks the module, so that the bundle never carries a
# stale copy.
set_property(TARGET ZureDrums_VST3 APPEND PROPERTY LINK_DEPENDS
    ${zure_linux_dir}/vst3-entry-points.map
    ${zure_module_info})

add_custom_command(TARGET ZureDrums_VST3 POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${zure_vst3_bundle}/Contents/Resources"
    COMMAND ${CMAKE_COMMAND} -E copy ${zure_module_info} "${zure_vst3_bundle}/Contents/Resources/moduleinfo.json"
    COMMAND ${CMAKE_COMMAND}
        -DCONFIG=$<CONFIG>
        -DLIBRARY=$<TARGET_FILE:ZureDrums_VST3>
        "-DDEBUG_FILE=${zure_vst3_bundle}/../$<TARGET_FILE_NAME:ZureDrums_VST3>.debug"
        -DOBJCOPY=${CMAKE_OBJCOPY}
        -DSTRIP=${CMAKE_STRIP}
        -P ${zure_linux_dir}/SplitDebugFile.cmake
    VERBATIM)
