#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// The entry points that libFuzzer calls. Every target starts the same way (FuzzSetup.cpp): the
// framework started on this thread, which becomes the message thread, and every folder the
// plug-in reads or writes pointed at a fresh temporary folder, so that no input can touch the
// user's files. Each target defines its own test of one input.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace fuzzSetup
{
/** A file in this process's temporary folder, for inputs that are read from disk. */
juce::File scratchFile (const juce::String& name);

/** Reports a broken promise about an input and ends the process, so that the fuzzer keeps the
    input as a finding. */
[[noreturn]] void fail (const char* what);
} // namespace fuzzSetup
