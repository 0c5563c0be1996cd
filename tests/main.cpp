#include "support/VanishedWindows.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
/** Points every folder the plug-in reads or writes at a fresh temporary folder. */
void isolateUserFolders (const juce::File& root)
{
    const char* variables[] = { "ZURE_DRUMS_TEST_PRESET_LIBRARY", "ZURE_DRUMS_TEST_SAMPLE_LIBRARY", "ZURE_TEST_BROWSE_ROOT" };
    for (const char* variable : variables)
    {
        const auto folder = root.getChildFile (variable);
        folder.createDirectory();
        setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    }
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // A plain main, not a JUCEApplication: the code must not believe it runs as the standalone app.
    juce::ScopedJuceInitialiser_GUI juce;
    tolerateVanishedWindows();

    const auto root = juce::File::createTempFile ("zure-tests");
    root.createDirectory();
    isolateUserFolders (root);

    const int result = RUN_ALL_TESTS();
    root.deleteRecursively();
    return result;
}
