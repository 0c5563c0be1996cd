# A controller learned in a saved state moves its parameter through the loaded bundle: the state
# gets a "Mapping" of controller 20 on channel 1 to "master", is saved and loaded again, and a
# controller message in a render then sets the master level once the message loop has run.
# usage: cmake -DHOST=<zure_host> -DBUNDLE=<bundle.vst3> -DMAPPING=<xml> -DWORK_DIR=<dir>
#              -P CheckHostLearnedController.cmake

include(${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake)

require_definitions(MAPPING WORK_DIR)

set(state "${WORK_DIR}/learned_controller.state")
file(REMOVE "${state}")
run_host(saved --append-state-xml "${MAPPING}" --save-state "${state}")

# master_text(<variable> <--list-parameters output>): the value text of the "Master" parameter.
function(master_text variable listing)
    match_output(text "${listing}" "\n[0-9]+\t[^\t]*\tMaster\t([^\t]*)\t")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

run_host(before --load-state "${state}" --list-parameters)
master_text(before_text "${before}")

# Full scale on the learned controller; the value lands when the processor's timer drains its queue.
run_host(after
    --load-state "${state}"
    --midi 0:cc:1:20:127
    --render 0.1 "${WORK_DIR}/learned_controller.wav"
    --idle 500
    --list-parameters)
master_text(after_text "${after}")

run_host(full --set Master=1 --list-parameters)
master_text(full_text "${full}")

if(after_text STREQUAL before_text OR NOT after_text STREQUAL full_text)
    message(FATAL_ERROR "Master shows \"${after_text}\" after the learned controller; "
                        "\"${before_text}\" before it, \"${full_text}\" expected")
endif()
