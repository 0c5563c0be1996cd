#pragma once

#include "engine/dsp/FastTanh.h"
#include "engine/dsp/LibraryTanh.h"
#include "engine/samples/DrumSample.h"
#include "engine/wavetables/CustomTable.h"

/** What a voice's render needs to know about the current block: the discrete choices read from
    the raw snapshot, whether any of its smoothed controls still ramps, and whether a crusher lies
    ahead of it. */
struct BlockVoice
{
    bool synth = false;
    int wave = 0;
    int filterMode = 0;
    int model = 0; // 0 = the built-in recipe
    bool sampleMode = false;
    bool ramping = false;
    bool asleep = false; // silent, effects asleep: nothing to render until it is hit
    bool crushAhead = false;
    bool effectsAtRest = false; // a synthesised voice whose chain rests: passed through inline
    const zevividoz::CustomTable* table = nullptr;
    const DrumSample* sample = nullptr;

    /** The voice's drive. A crusher ahead rounds to its steps, where a sample moved in its last
        bits may land on the next step: there the library's tanh keeps the voice as it was. */
    [[gnu::always_inline]] float drive (float x) const noexcept { return crushAhead ? libraryTanh (x) : fastTanh (x); }
};
