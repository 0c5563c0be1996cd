#pragma once

/** One first-order all-pass section with coefficient a, its state kept by the caller. */
inline float allPassSection (float& state, float input, float a) noexcept
{
    const float output = state - a * input;
    state = input + a * output;
    return output;
}
