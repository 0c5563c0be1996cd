#include "editor/beats/PatternMidi.h"

#include "editor/beats/PrivateClipFolder.h"

namespace patternMidi
{
// The clips stay where they are: a host may read a dropped file late, or keep referring to it.
juce::File makeDragFile (const Result& result, juce::String& error)
{
    if (result.data.isEmpty())
    {
        error = "Could not write the temporary MIDI clip.";
        return {};
    }

    const auto folder = privateClipFolder (error);
    if (folder == juce::File())
        return {};

    const auto file = folder.getChildFile (result.name + " - " + juce::String (result.bars) + " bars - "
                                           + juce::Uuid().toString() + ".mid");
    if (! file.replaceWithData (result.data.getData(), result.data.getSize()))
    {
        error = "Could not write the temporary MIDI clip.";
        return {};
    }
    return file;
}
} // namespace patternMidi
