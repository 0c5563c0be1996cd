#pragma once

#include <cmath>

/** How long a clock that moves on by a fixed amount per sample surely stays short of a boundary,
    so that what waits for the boundary need not look at every sample on the way. */
namespace clockLookahead
{
    /** The number of samples from one at `position` after which the clock may first have reached
        `boundary`: none of the samples before that one can reach it, whatever the rounding of the
        clock's sums. At least 1, so that a look that cannot tell is repeated at the next sample. */
    inline int samplesBefore (double boundary, double position, double perSample, int atMost) noexcept
    {
        // A whole sample's step, and more than the grid's own tolerances and the sums' rounding.
        const double slack = perSample + 1e-8 + 1e-14 * std::abs (boundary);
        const double samples = (boundary - position - slack) / perSample;
        if (! (samples >= 1.0))
            return 1;
        return samples < (double) atMost ? (int) samples : atMost;
    }
}
