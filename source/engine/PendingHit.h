#pragma once

#include <cstdint>
#include <limits>

/** A humanised hit that waits for its moment; one slot per voice. */
struct PendingHit
{
    static constexpr int64_t empty = std::numeric_limits<int64_t>::max();

    int64_t due = empty;
    int32_t step = 0;
    float velocity = 0.0f;
    float pitch = 0.0f;
    float gate = 0.0f;
};
