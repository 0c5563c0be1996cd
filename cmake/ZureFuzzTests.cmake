# With ZURE_FUZZ_TESTS on, ctest builds the fuzz targets with clang (scripts/fuzz, in build-fuzz/)
# and runs each for a minute; without clang they are skipped. Off by default, because the sanitized
# clang build of the whole shared code is long: CI turns it on (.ci/run), a landing does not.
option(ZURE_FUZZ_TESTS "ctest builds the fuzz targets and runs each for a minute" OFF)

if(NOT ZURE_FUZZ_TESTS OR ZURE_FUZZ OR NOT BUILD_TESTING)
    return()
endif()

set(zure_fuzz_script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/fuzz)

add_test(NAME fuzz_build COMMAND ${zure_fuzz_script} --build)
set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP fuzz_targets SKIP_RETURN_CODE 77 TIMEOUT 4800)

foreach(target host_state audio_import)
    add_test(NAME fuzz_${target} COMMAND ${zure_fuzz_script} ${target} 1)
    set_tests_properties(fuzz_${target} PROPERTIES
        FIXTURES_REQUIRED fuzz_targets SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()
