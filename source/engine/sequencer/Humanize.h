#pragma once

#include <algorithm>
#include <cmath>

/** The humanize rules the sequencer plays and the MIDI clip writes down alike. */
namespace humanize
{
/** The longest delay of a hit, in any time unit: at most the humanize time, and short enough that
    a delayed hit stays clear of the next step, even when that step is swung. */
inline double maxDelay (double swing, double unitsPerStep, double humanizeSeconds, double unitsPerSecond) noexcept
{
    return std::fmin ((1.0 - swing) * unitsPerStep * 0.45, humanizeSeconds * unitsPerSecond);
}

/** A hit's velocity moved by up to +-amount of itself by a draw in 0..1, held to 0..1. */
inline float velocity (float velocity, float draw, float amount) noexcept
{
    return std::clamp (velocity * ((2.0f * draw - 1.0f) * amount + 1.0f), 0.0f, 1.0f);
}
} // namespace humanize
