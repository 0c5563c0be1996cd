#pragma once

#include <cstdint>

/** The engine's fixed-seed generator: xorshift32 with shifts 13, 17 and 5. */
inline uint32_t xorshift32 (uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

/** A draw in 0..1 from a generator state, in single precision as the sequencer uses it. */
inline float unitDraw (uint32_t state) noexcept
{
    return static_cast<float> (state) * 2.3283064365386962890625e-10f; // 2^-32
}
