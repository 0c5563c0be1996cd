#pragma once

/** One sample of a linear crossfade from a held value to the live signal: with `remaining` of
    `length` samples left, the held value still weighs remaining / length. Every declick, style
    change and kit-load fade of the engine uses it. */
inline float crossfade (float live, float from, int remaining, int length) noexcept
{
    const float weight = (float) remaining / (float) length;
    return live * (1.0f - weight) + from * weight;
}
