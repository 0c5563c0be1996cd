/*
 * Blends the output from its last remembered sample into the live signal; start only sets a flag,
 * and the next faded sample captures the starting point.
 */
#include "engine/master/OutputFade.h"

#include "engine/dsp/Crossfade.h"

void OutputFade::prepare (int declickSamples) noexcept
{
    length = declickSamples;
    last[0] = last[1] = 0.0f;
    remaining = 0;
}

void OutputFade::fade (float& left, float& right) noexcept
{
    if (pending)
    {
        // Copied because apply overwrites last after each sample.
        from[0] = last[0];
        from[1] = last[1];
        remaining = length;
        pending = false;
    }

    if (remaining > 0)
    {
        left = crossfade (left, from[0], remaining, length);
        right = crossfade (right, from[1], remaining, length);
        --remaining;
    }
}
