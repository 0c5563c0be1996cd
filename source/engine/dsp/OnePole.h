#pragma once

#include <cmath>

/** Coefficient of a one-pole low-pass with the given cutoff in Hz. Callers cap the cutoff below
    the Nyquist frequency, each at the margin its effect was voiced with. */
inline float onePoleCoefficient (double cutoff, double sampleRate) noexcept
{
    return static_cast<float> (1.0 - std::exp (-2.0 * 3.141592653589793 * cutoff / sampleRate));
}

/** Moves a one-pole low-pass state towards the input and returns it. */
inline float lowPass (float& state, float input, float coefficient) noexcept
{
    state += (input - state) * coefficient;
    return state;
}
