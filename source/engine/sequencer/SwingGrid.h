#pragma once

#include <cmath>
#include <cstdint>

/** Musical time on the pattern grid: positions in quarter notes, steps in pairs whose second step
    starts "swing" steps late. */
namespace swingGrid
{
    /** The unwrapped step that contains a position. */
    inline int64_t stepAt (double position, int stepsPerBar, double swing) noexcept
    {
        const double x = position * stepsPerBar * 0.25 + 1e-9;
        const double first = 2.0 * std::floor (0.5 * x);
        return (int64_t) first + (swing + 1.0 <= x - first ? 1 : 0);
    }

    /** A step index wrapped into 0 .. length - 1. */
    inline int wrap (int64_t step, int length) noexcept
    {
        return (int) (((step % length) + length) % length);
    }

    /** The start of a step in quarter notes. */
    inline double startOf (int step, int stepsPerBar, double swing) noexcept
    {
        return ((double) step + ((step & 1) != 0 ? swing : 0.0)) * 4.0 / stepsPerBar;
    }
}
