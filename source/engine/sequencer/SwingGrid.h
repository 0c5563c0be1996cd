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
    inline double startOf (int64_t step, int stepsPerBar, double swing) noexcept
    {
        return ((double) step + ((step & 1) != 0 ? swing : 0.0)) * 4.0 / stepsPerBar;
    }

    /** The earliest position after the start of `step` where stepAt may give another step: the
        next step's start, or the one after it where a swing of a whole step or more skips one. */
    inline double nextChange (int64_t step, int stepsPerBar, double swing) noexcept
    {
        return std::fmin (startOf (step + 1, stepsPerBar, swing), startOf (step + 2, stepsPerBar, swing));
    }

    /** The beat that contains a position (quarter notes, the count-in's negative ones included). */
    inline int64_t beatAt (double position) noexcept
    {
        return (int64_t) std::floor (position + 1e-9);
    }
}
