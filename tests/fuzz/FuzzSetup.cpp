#include "FuzzSetup.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace
{
juce::File& scratchFolder()
{
    static juce::File folder;
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Never shut down: the fuzzer ends the process from inside an input, or after the framework's
    // own statics are gone, and the processor that a target keeps lives until the end.
    juce::initialiseJuce_GUI();

    auto& root = scratchFolder();
    root = juce::File::createTempFile ("zure-fuzz");
    root.createDirectory();
    for (const char* variable : { "ZURE_DRUMS_TEST_PRESET_LIBRARY", "ZURE_DRUMS_TEST_SAMPLE_LIBRARY", "ZURE_TEST_BROWSE_ROOT" })
    {
        const auto folder = root.getChildFile (variable);
        folder.createDirectory();
        setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    }

    // Removed at a normal exit; after a finding it stays, with the input that was read from it.
    std::atexit ([] { scratchFolder().deleteRecursively(); });
    return 0;
}

namespace fuzzSetup
{
juce::File scratchFile (const juce::String& name)
{
    return scratchFolder().getChildFile (name);
}

void fail (const char* what)
{
    std::fprintf (stderr, "fuzz finding: %s\n", what);
    std::abort();
}
} // namespace fuzzSetup
