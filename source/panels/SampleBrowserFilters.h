#pragma once

#include "content/samples/SampleLibrary.h"

#include <vector>

namespace drumsUI
{
/** The sample browser's views; each value is its item ID in the view picker. */
enum class SampleView
{
    all = 1,
    favourites = 2,
    recents = 3
};

/** Indices into the library's entries that the browser lists: the library's matches for the text,
    category and collection (empty ones match all), in library order; the favourites view keeps
    the favourite ids, the recents view the recent ids, most recently previewed first. Ids are
    compared exactly. */
std::vector<int> sampleRows (const SampleLibrary&, const juce::String& text, const juce::String& category,
                             const juce::String& collection, SampleView, const juce::StringArray& favourites,
                             const juce::StringArray& recents);

/** The drum category the browser opens on for a voice 0..11 ("Kick" for both kicks and the sub). */
juce::String sampleCategoryFor (int voice);
} // namespace drumsUI
