/*
 * Gathers each voice's stored LFO settings into one row per LFO and configures the voice; LFO 1's
 * depth, field 3, sits at 1 * 7 + 3 = 10.
 */
#include "Plugin.h"

void Radir::configureModulation (double bpm, bool reset) noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        VoiceModulation::Values values;
        for (int lfo = 0; lfo < VoiceModulation::numLfos; ++lfo)
            for (int field = 0; field < VoiceModulation::numFields; ++field)
                values[(size_t) lfo][(size_t) field] = load (modulationValues[v][lfo * VoiceModulation::numFields + field]);

        modulation[(size_t) v].configure (values, bpm, reset);
    }
}
