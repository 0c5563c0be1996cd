#include "Plugin.h"

void Radir::readSampleControls (int voice, const DrumSample* sample) noexcept
{
    auto& controls = sampleControls[voice];
    for (int c = 0; c < numSampleFields; ++c)
        controls[c] = sampleValues[voice][c]->load();

    // Positions of "sampleStart" and "sampleEnd" in sampleFields. A voice without a sample keeps
    // its previous trim.
    constexpr int startField = 1, endField = 2;
    if (sample != nullptr)
        sampleTrims[voice] = DrumSample::trimFor (sample->frames(), controls[startField], controls[endField]);
}
