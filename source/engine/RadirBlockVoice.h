#pragma once

#include "Plugin.h"
#include "engine/wavetables/CustomTable.h"
#include "engine/dsp/ChoiceIndex.h"

/** What a voice's render needs to know about the current block: the discrete choices read from
    the raw snapshot, and whether any of its smoothed controls still ramps. */
struct Radir::BlockVoice
{
    bool synth = false;
    int wave = 0;
    int filterMode = 0;
    int model = 0; // 0 = the built-in recipe
    bool sampleMode = false;
    bool ramping = false;
    const zevividoz::CustomTable* table = nullptr;
    const DrumSample* sample = nullptr;
};
