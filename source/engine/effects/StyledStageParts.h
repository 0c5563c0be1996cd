#pragma once

#include "engine/dsp/OnePole.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

/** What the styled chorus, echo and reverb size, read and filter alike. */
namespace styledStage
{
/** The all-pass gain of the echo's and the reverb's diffusers. */
inline constexpr float diffuserGain = 0.58f;

/** A line's length for a delay of `seconds`, in whole samples. */
inline std::size_t samplesFor (double seconds, double sampleRate) noexcept
{
    return (std::size_t) std::floor (seconds * sampleRate);
}

/** The longest modulated read a line (or each line of a bank) allows. */
template <typename Line>
double longestRead (const Line& line) noexcept
{
    // Through a signed length, which converts in one instruction where an unsigned one branches.
    return (double) (std::ptrdiff_t) line.size() - 3.0;
}

/** A one-pole coefficient for a tone or low-cut frequency, capped at 0.4 times the rate. */
inline float coefficient (double cutoff, double sampleRate) noexcept
{
    return (float) onePoleCoefficient (std::min (0.4 * sampleRate, cutoff), sampleRate);
}
} // namespace styledStage
