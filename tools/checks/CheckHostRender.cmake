# Renders a few notes through zure_host and checks the result: a complete stereo float WAV,
# no NaN or infinite sample, and a peak within [MIN_PEAK, MAX_PEAK]. With SET_ALL, every
# automatable parameter is first set to that value (a number, nan, inf or -inf) as a host sends it.
# usage: cmake -DHOST=<zure_host> -DBUNDLE=<bundle.vst3> -DOUTPUT=<file.wav>
#              -DMIN_PEAK=<linear> -DMAX_PEAK=<linear> [-DSET_ALL=<value>] -P CheckHostRender.cmake

include(${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake)

require_definitions(OUTPUT MIN_PEAK MAX_PEAK)

set(rate 48000)
set(seconds 2)
file(REMOVE "${OUTPUT}")

# Kick, snare and hats; one note starts on the last sample of the first 512-sample block and one
# note-off lands exactly on a block boundary, where an off-by-one in block splitting shows up.
set(settings)
if(DEFINED SET_ALL)
    set(settings --set-all ${SET_ALL})
endif()

run_host(render
    --rate ${rate} --block 512
    ${settings}
    --midi 0:noteOn:10:36:127
    --midi 511:noteOn:10:42:100
    --midi 1024:noteOff:10:36:0
    --midi 24000:noteOn:10:38:110
    --midi 24000:cc:10:7:90
    --midi 72000:noteOn:1:46:64
    --render ${seconds} "${OUTPUT}")

# read_render_value(<variable> <key>): the value of a "key: value" line of the render output.
function(read_render_value variable key)
    match_output(value "${render}" "\n${key}: ([^\n]+)\n")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

read_render_value(peak "peak")
read_render_value(rms "rms")
read_render_value(non_finite "non-finite samples")

if(NOT non_finite EQUAL 0)
    message(FATAL_ERROR "${non_finite} samples are NaN or infinite")
endif()

if(peak LESS MIN_PEAK OR peak GREATER MAX_PEAK)
    message(FATAL_ERROR "peak ${peak} (rms ${rms}) is outside [${MIN_PEAK}, ${MAX_PEAK}]")
endif()

# 2 channels of 4-byte floats for every frame, behind a header of a few dozen bytes.
math(EXPR sample_bytes "${rate} * ${seconds} * 2 * 4")
file(SIZE "${OUTPUT}" wav_bytes)
math(EXPR header_bytes "${wav_bytes} - ${sample_bytes}")
if(header_bytes LESS 44 OR header_bytes GREATER 256)
    message(FATAL_ERROR "${OUTPUT} has ${wav_bytes} bytes; ${sample_bytes} bytes of samples plus a header expected")
endif()

file(READ "${OUTPUT}" riff LIMIT 4 HEX)
if(NOT riff STREQUAL "52494646") # "RIFF"
    message(FATAL_ERROR "${OUTPUT} is not a RIFF WAV file")
endif()
