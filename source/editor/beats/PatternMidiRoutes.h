#pragma once

class Radir;

namespace patternMidi
{
/** The MIDI channel (1..16) and note that trigger a voice; channel 0 when none can. */
struct Route
{
    int channel = 0;
    int note = 0;
};

/** The route for a voice, taking the learned note mappings into account: its default note on
    channel 10, else on the first other channel where that note is free or already plays the voice,
    else the first learned note of the voice. Learned controllers are never used. */
Route routeFor (const Radir&, int voice);
} // namespace patternMidi
