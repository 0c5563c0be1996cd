#pragma once

#include "engine/dsp/DelayLine.h"

/** One first-order all-pass section with coefficient a, its state kept by the caller. */
inline float allPassSection (float& state, float input, float a) noexcept
{
    const float output = state - a * input;
    state = input + a * output;
    return output;
}

/** A Schroeder all-pass diffuser whose delay is the whole length of its line. */
inline float diffuse (DelayLine& line, float input, float gain) noexcept
{
    const float output = line.oldest() - gain * input;
    line.push (input + gain * output);
    return output;
}
