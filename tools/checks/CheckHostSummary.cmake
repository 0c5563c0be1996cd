# Loads the bundle in zure_host and checks what a DAW would show about the plug-in.
# usage: cmake -DHOST=<zure_host> -DBUNDLE=<bundle.vst3> -P CheckHostSummary.cmake

include(${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake)

run_host(summary --summary)

# Whole lines, so that "programs: 1" cannot match "programs: 10" and
# "output buses: 1" proves there is no second output bus.
set(expected_lines
    "name: ZURE DRUMS"
    "vendor: Vozi Vorev"
    "version: 0.10.0"
    "category: Instrument|Synth"
    "instrument: yes"
    "input buses: 0"
    "output buses: 1"
    "output bus 0: Stereo (2 channels)"
    "midi input: yes"
    "midi output: no"
    "programs: 1"
    "program 0: Kit"
    "tail seconds: 110"
    "parameters: 21635"
    "automatable parameters: 19555")

set(missing "")
foreach(line IN LISTS expected_lines)
    string(FIND "\n${summary}" "\n${line}\n" position)
    if(position EQUAL -1)
        string(APPEND missing "  ${line}\n")
    endif()
endforeach()

if(missing)
    message(FATAL_ERROR "summary lacks these lines:\n${missing}summary was:\n${summary}")
endif()
