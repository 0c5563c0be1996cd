# The bundle's moduleinfo.json describes what the factory in its library reports, so that a host
# which scans the bundle by that file alone lists the same plug-in as one that loads the library.
# usage: cmake -DHOST=<zure_host> -DBUNDLE=<bundle.vst3> -P CheckModuleInfo.cmake

include(${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake)

set(module_info_file "${BUNDLE}/Contents/Resources/moduleinfo.json")
if(NOT EXISTS "${module_info_file}")
    message(FATAL_ERROR "the bundle has no ${module_info_file}")
endif()
file(READ "${module_info_file}" module_info)

run_host(factory --factory)

set(mismatches "")

# expect(<what> <file value> <factory line key>)
function(expect what file_value factory_key)
    if(NOT factory MATCHES "(^|\n)${factory_key}: ([^\n]*)")
        string(APPEND mismatches "  ${what}: the factory gives no \"${factory_key}\"\n")
    else()
        set(factory_value "${CMAKE_MATCH_2}")
        if(NOT "${file_value}" STREQUAL "${factory_value}")
            string(APPEND mismatches "  ${what}: \"${file_value}\" in the file, \"${factory_value}\" from the factory\n")
        endif()
    endif()
    set(mismatches "${mismatches}" PARENT_SCOPE)
endfunction()

# json(<variable> <member path>...): a member's value, or the check fails naming the member.
function(json variable)
    string(JSON value ERROR_VARIABLE error GET "${module_info}" ${ARGN})
    if(error)
        message(FATAL_ERROR "moduleinfo.json: ${error}")
    endif()
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

foreach(pair "Vendor;factory vendor" "URL;factory url" "E-Mail;factory email")
    list(GET pair 0 member)
    list(GET pair 1 key)
    json(value "Factory Info" ${member})
    expect("Factory Info/${member}" "${value}" "${key}")
endforeach()

# The factory's flag bits, by the names the file gives them.
set(flags 0)
foreach(pair "Classes Discardable;1" "Component Non Discardable;8" "Unicode;16")
    list(GET pair 0 member)
    list(GET pair 1 bit)
    json(flag_set "Factory Info" Flags ${member})
    if(flag_set)
        math(EXPR flags "${flags} | ${bit}")
    endif()
endforeach()
expect("Factory Info/Flags" "${flags}" "factory flags")

string(JSON class_count LENGTH "${module_info}" Classes)
expect("number of classes" "${class_count}" "classes")

json(module_name Name)
json(module_version Version)

math(EXPR last_class "${class_count} - 1")
foreach(index RANGE ${last_class})
    foreach(pair "CID;cid" "Category;category" "Name;name" "Cardinality;cardinality" "Class Flags;class flags"
                 "Vendor;vendor" "Version;version" "SDKVersion;sdk version")
        list(GET pair 0 member)
        list(GET pair 1 key)
        json(value Classes ${index} ${member})
        expect("class ${index} ${member}" "${value}" "class ${index} ${key}")
    endforeach()

    # The factory joins the sub-categories with "|"; the file lists them.
    string(JSON category_count LENGTH "${module_info}" Classes ${index} "Sub Categories")
    set(categories "")
    if(category_count GREATER 0)
        math(EXPR last_category "${category_count} - 1")
        foreach(category_index RANGE ${last_category})
            json(category Classes ${index} "Sub Categories" ${category_index})
            list(APPEND categories "${category}")
        endforeach()
    endif()
    list(JOIN categories "|" categories)
    expect("class ${index} Sub Categories" "${categories}" "class ${index} sub categories")

    # The module is named and versioned after the plug-in it holds.
    expect("Name" "${module_name}" "class ${index} name")
    expect("Version" "${module_version}" "class ${index} version")
endforeach()

if(mismatches)
    message(FATAL_ERROR "moduleinfo.json does not match the factory:\n${mismatches}factory:\n${factory}")
endif()
message(STATUS "moduleinfo.json matches the factory's ${class_count} classes")
