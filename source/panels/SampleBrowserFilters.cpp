/*
 * Narrows a library search to the stored favourite or recent ids to get the browser's rows, and
 * maps a voice index to the category name the browser starts on.
 */
#include "panels/SampleBrowserFilters.h"

#include <algorithm>
#include <array>

namespace drumsUI
{
std::vector<int> sampleRows (const SampleLibrary& library, const juce::String& text, const juce::String& category,
                             const juce::String& collection, SampleView view, const juce::StringArray& favourites,
                             const juce::StringArray& recents)
{
    auto rows = library.find (text, category, collection);
    const auto idOf = [&library] (int row) -> const juce::String& { return library.entries[(size_t) row].id; };

    if (view == SampleView::favourites)
        rows.erase (std::remove_if (rows.begin(), rows.end(), [&] (int row) { return ! favourites.contains (idOf (row)); }),
                    rows.end());
    else if (view == SampleView::recents)
    {
        rows.erase (std::remove_if (rows.begin(), rows.end(), [&] (int row) { return ! recents.contains (idOf (row)); }),
                    rows.end());
        // A smaller position in recents sorts first: with recents {b, a}, the library order a, b
        // becomes b, a. The erase above leaves only ids that indexOf() finds, so no -1 can slip to
        // the front.
        std::stable_sort (rows.begin(), rows.end(),
                          [&] (int a, int b) { return recents.indexOf (idOf (a)) < recents.indexOf (idOf (b)); });
    }
    return rows;
}

juce::String sampleCategoryFor (int voice)
{
    // By voice index: Kick 1, Snare 1, Clap, Closed hat, Open hat, Low tom, High tom, Percussion,
    // Snare 2, Middle tom, Kick 2, Sub Kick.
    static const std::array<const char*, 12> categories { "Kick", "Snare", "Clap", "Closed Hat", "Open Hat", "Tom",
                                                          "Tom",  "Percussion", "Snare", "Tom", "Kick", "Kick" };
    // Voices outside the table are clamped to its ends: -1 reads index 0 and 20 reads index 11.
    return categories[(size_t) juce::jlimit (0, (int) categories.size() - 1, voice)];
}
} // namespace drumsUI
