#include "Plugin.h"

void Radir::readSampleControls (int voice, const DrumSample* sample) noexcept
{
    auto& controls = sampleControls[voice];
    for (int c = 0; c < numSampleFields; ++c)
        controls[c] = load (sampleValues[voice][c]);

    // A voice without a sample keeps its previous trim.
    if (sample != nullptr)
        sampleTrims[voice] = DrumSample::trimFor (sample->frames(), controls[sampleStart], controls[sampleEnd]);
}
