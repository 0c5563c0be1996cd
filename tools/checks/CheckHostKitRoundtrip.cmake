# A kit with a stereo sample, a wavetable and learned assignments, and a User preset kept in the
# state, survive a save and a load through the loaded bundle, the sample and the table bit for bit.
# usage: cmake -DHOST=<zure_host> -DBUNDLE=<bundle.vst3> -DEXTRAS=<xml> -DWORK_DIR=<dir>
#              -P CheckHostKitRoundtrip.cmake

include(${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake)

require_definitions(EXTRAS WORK_DIR)

set(state "${WORK_DIR}/kit_roundtrip.state")
file(REMOVE "${state}")
run_host(first --append-state-xml "${EXTRAS}" --save-state "${state}" --print-state)
run_host(second --load-state "${state}" --print-state)

# child_line(<variable> <output> <regex>): the one "state child:" line that matches.
function(child_line variable output pattern)
    string(REGEX MATCHALL "state child: [^\n]*" lines "${output}")
    set(found "")
    foreach(line IN LISTS lines)
        if(line MATCHES "${pattern}")
            set(found "${line}")
        endif()
    endforeach()
    if(found STREQUAL "")
        message(FATAL_ERROR "no state child matches \"${pattern}\" in:\n${output}")
    endif()
    set(${variable} "${found}" PARENT_SCOPE)
endfunction()

# The data as the fixture holds it; the plug-in must write back exactly the same text.
file(READ "${EXTRAS}" extras)
foreach(kind Sample Table)
    if(NOT extras MATCHES "<${kind} [^>]*data=\"([^\"]*)\"")
        message(FATAL_ERROR "${EXTRAS} has no ${kind} data")
    endif()
    string(SHA256 digest "${CMAKE_MATCH_1}")
    string(LENGTH "${CMAKE_MATCH_1}" length)
    set(${kind}_data "data=sha256:${digest}/${length}")
endforeach()

set(patterns
    "^state child: Sample voice=2 name=probe.wav rate=[0-9.]+ channels=2 frames=48 ${Sample_data}$"
    "^state child: Table voice=5 name=Square cycle ${Table_data}$"
    "^state child: Bank slot=0 > ZURE_DRUMS formatVersion=12 kitName=Carried preset$"
    "^state child: Mapping midi=531 target=swing$"
    "^state child: Mapping key=90 target=@hit:3$")

foreach(pattern IN LISTS patterns)
    child_line(saved "${first}" "${pattern}")
    child_line(restored "${second}" "${pattern}")
endforeach()

foreach(run first second)
    if(NOT ${run} MATCHES "state root: ZURE_DRUMS [^\n]*formatVersion=12[^\n]*sharedUserPresets=1")
        message(FATAL_ERROR "the ${run} state is not of format 12:\n${${run}}")
    endif()
    if(NOT ${run} MATCHES "state child: EditorView [^\n]*\nstate children:")
        message(FATAL_ERROR "EditorView is not the last child of the ${run} state:\n${${run}}")
    endif()
endforeach()
