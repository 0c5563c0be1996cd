#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** Every "Library.json" file below a folder, at any depth, following symbolic links but entering
    each real folder once, so a link back up the tree ends the walk instead of looping. The paths
    come back sorted, so the same library gives the same list on every run and machine. Stops
    early, with what it found so far, when stopRequested says so. */
std::vector<juce::File> findCatalogues (const juce::File& root, const std::function<bool()>& stopRequested);
