#pragma once

#include "engine/dsp/OnePole.h"

/** Per-sample coefficient of a follower that closes 1 - 1/e of the gap in `seconds`. */
inline float followerCoefficient (double seconds, double sampleRate) noexcept
{
    return static_cast<float> (decayFactor (seconds, sampleRate));
}

/** Peak follower step: rises with the attack coefficient, falls with the release coefficient. */
inline void followPeak (float& envelope, float level, float attack, float release) noexcept
{
    envelope = level + (envelope - level) * (level > envelope ? attack : release);
}
