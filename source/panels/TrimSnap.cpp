/*
 * Moves trims to nearby zero crossings: snapTrims turns each fraction into a frame, searches
 * around it with zeroCrossingNear and turns the result back into a fraction.
 */
#include "panels/TrimSnap.h"

#include <cmath>

namespace drumsUI
{
namespace
{
bool crossesAt (const float* samples, int frames, int i)
{
    // Written so that a NaN product is no crossing.
    return i > 0 && i < frames && samples[i] * samples[i - 1] <= 0.0f;
}
} // namespace

int zeroCrossingNear (const float* samples, int frames, int centre)
{
    for (int d = 0; d < trimSnapReach; ++d)
    {
        if (crossesAt (samples, frames, centre - d))
            return centre - d;
        if (d > 0 && crossesAt (samples, frames, centre + d))
            return centre + d;
    }
    return centre;
}

SnappedTrims snapTrims (const DrumSample& sample, float start, float end)
{
    const int n = sample.frames();
    const float* left = sample.audio.getReadPointer (0);
    SnappedTrims snapped;

    const float startScale = (float) (n - 1);
    const int startFrame = zeroCrossingNear (left, n, (int) std::lround (start * startScale));
    const float s = (float) ((double) startFrame / (double) (n - 1));
    // With a single frame s is 0 / 0, a NaN, so the comparison fails and the start is left alone.
    if (end > s)
    {
        snapped.start = juce::jlimit (0.0f, 1.0f, s);
        start = *snapped.start;
    }

    // An end of 1 maps to frame n, which crossesAt rejects, so only lower frames can match;
    // without a match it stays 1.
    const int endFrame = zeroCrossingNear (left, n, (int) std::lround (end * (float) n));
    const float e = (float) ((double) endFrame / (double) n);
    if (e > start)
        snapped.end = juce::jlimit (0.0f, 1.0f, e);

    return snapped;
}
} // namespace drumsUI
