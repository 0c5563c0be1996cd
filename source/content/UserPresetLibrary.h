#pragma once

#include <juce_core/juce_core.h>

/** The User preset folder that every instance of the plug-in shares. */
class UserPresetLibrary
{
public:
    explicit UserPresetLibrary (const juce::File& folderToUse) : folder (folderToUse) {}

    /** The shared folder; the environment can point it elsewhere for tests. */
    static juce::File defaultDirectory();

    const juce::File folder;
};
