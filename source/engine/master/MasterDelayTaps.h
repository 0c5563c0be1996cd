#pragma once

#include <cstdint>
#include <limits>

/** A delay time in samples split into the distance of its nearer tap and the weights of the two
    taps it lies between. The master delay reads at one time for whole blocks, so it keeps the
    split of the time it reads at instead of working it out every sample. */
struct MasterDelayTaps
{
    double time = std::numeric_limits<double>::quiet_NaN(); // NaN equals no time: nothing kept yet
    std::uint64_t whole = 0;                                // the nearer tap's distance
    float fraction = 0.0f;                                  // the farther tap's weight
    float nearWeight = 1.0f;                                // the nearer tap's weight

    /** The split of a time of at least zero. */
    static MasterDelayTaps at (double time) noexcept
    {
        MasterDelayTaps taps;
        taps.time = time;
        taps.whole = (std::uint64_t) time;
        taps.fraction = (float) (time - (double) taps.whole);
        taps.nearWeight = 1.0f - taps.fraction;
        return taps;
    }

    /** The delayed sample from the samples at the nearer and the farther tap. */
    float between (float nearer, float farther) const noexcept
    {
        return nearer * nearWeight + farther * fraction;
    }
};
