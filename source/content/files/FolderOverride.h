#pragma once

#include <juce_core/juce_core.h>

/** The folder named by the environment variable when it is set and not empty, else the standard
    folder. The tests point every folder the plug-in reads or writes at temporary ones this way. */
juce::File folderOrOverride (const char* variable, const juce::File& standard);
