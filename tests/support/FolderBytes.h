#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Every file below a folder (hidden ones too) by its relative path, with its bytes: two snapshots
    are equal exactly when nothing in the folder changed. */
std::map<juce::String, juce::MemoryBlock> folderBytes (const juce::File& folder);
