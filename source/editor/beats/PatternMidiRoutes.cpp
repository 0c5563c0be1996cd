#include "editor/beats/PatternMidiRoutes.h"

#include "Plugin.h"

namespace patternMidi
{
namespace
{
constexpr int channels = 16, notesPerChannel = 128;

/** The learned-map entry of a note: per channel the 128 controllers first, then the 128 notes. */
int learned (const Radir& drums, int channel, int note)
{
    return drums.midiMap[(size_t) ((channel - 1) * 256 + 128 + note)].load();
}
} // namespace

Route routeFor (const Radir& drums, int voice)
{
    const int note = Radir::notes[voice];
    const int hit = (int) drums.learnParameters.size() + voice; // the voice's hit in the learn targets

    // The drum channel first; a note learned for something else there would not play the voice.
    const auto usable = [&] (int channel)
    {
        const int target = learned (drums, channel, note);
        return target < 0 || target == hit;
    };

    if (usable (10))
        return { 10, note };
    for (int channel = 1; channel <= channels; ++channel)
        if (channel != 10 && usable (channel))
            return { channel, note };

    for (int channel = 1; channel <= channels; ++channel)
        for (int n = 0; n < notesPerChannel; ++n)
            if (learned (drums, channel, n) == hit)
                return { channel, n };

    return {};
}
} // namespace patternMidi
