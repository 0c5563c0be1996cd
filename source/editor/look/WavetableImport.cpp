/*
 * Ties a frame-size chooser and a file dialog to the processor's wavetable import, with the item
 * ID itself carrying the frame size from the box to the import.
 */
#include "editor/look/WavetableImport.h"

#include "Plugin.h"

namespace drumsUI
{
void addFrameSizes (juce::ComboBox& box, const juce::String& automatic, const juce::String& suffix)
{
    box.addItem (automatic, 1);
    // Doubling gives 32, 64, 128 and so on to 2048, so no size can collide with the automatic
    // item's ID 1.
    for (int size = 32; size <= 2048; size *= 2)
        box.addItem (juce::String (size) + suffix, size);
    box.setSelectedId (1, juce::dontSendNotification);
}

int chosenFrameSize (const juce::ComboBox& box)
{
    // An empty selection has ID 0 and so also counts as automatic.
    const int picked = box.getSelectedId();
    return picked > 1 ? picked : 0;
}

FileCompletion wavetableImport (juce::Component& page, Radir& drums, int voice, int frameSize, WavetableImported report)
{
    // The processor outlives every page, so a page that is still there vouches for it.
    return whilePageExists (page, [&drums, voice, frameSize, report = std::move (report)] (const juce::File& file)
    {
        // A path that is not an existing file ends here without a report.
        if (! file.existsAsFile())
            return;
        juce::String error;
        const bool imported = drums.import (voice, file, frameSize, error);
        report (voice, file, imported, error);
    });
}
} // namespace drumsUI
