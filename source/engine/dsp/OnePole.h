#pragma once

#include <cmath>

/** Coefficient of a one-pole low-pass with the given cutoff in Hz. Callers cap the cutoff below
    the Nyquist frequency, each at the margin its sound was voiced with. */
inline double onePoleCoefficient (double cutoff, double sampleRate) noexcept
{
    return 1.0 - std::exp (-2.0 * 3.141592653589793 * cutoff / sampleRate);
}

/** Per-sample factor of an exponential decay that falls to 1/e in `seconds`. */
inline double decayFactor (double seconds, double sampleRate) noexcept
{
    return std::exp (-1.0 / (seconds * sampleRate));
}

/** Moves a one-pole low-pass state towards the input and returns it. */
inline float lowPass (float& state, float input, float coefficient) noexcept
{
    state += (input - state) * coefficient;
    return state;
}
