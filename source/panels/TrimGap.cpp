/*
 * Works out how close two trims may come and clamps a moved trim to that distance.
 */
#include "panels/TrimGap.h"

#include <juce_core/juce_core.h>

namespace drumsUI
{
float trimGap (const DrumSample* sample, int framesApart)
{
    if (sample == nullptr || sample->frames() <= 0)
        return 0.0001f;
    const int frames = sample->frames();
    return (float) juce::jmin (frames, framesApart) / (float) frames;
}

float keepTrimApart (bool start, float value, float otherTrim, float gap)
{
    if (start)
        return value < 0.0f ? 0.0f : juce::jmin (value, juce::jmax (otherTrim - gap, 0.0f));
    // The limit of 1 wins over the gap: another trim at 0.995 with gap 0.01 gives 1.
    return juce::jmax (juce::jmin (otherTrim + gap, 1.0f), juce::jmin (value, 1.0f));
}
} // namespace drumsUI
