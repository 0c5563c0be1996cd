#pragma once

#include <cmath>

/** A phase in cycles brought back into [0, 1). A phase stepped on from [0, 1) by less than a
    cycle is at most one cycle over; taking that cycle off is exact, just as taking off its floor
    is, and needs no call to the library's floor every sample. */
inline double wrappedPhase (double phase) noexcept
{
    if (phase >= 0.0 && phase < 1.0)
        return phase;
    if (phase >= 1.0 && phase < 2.0)
        return phase - 1.0;
    return phase - std::floor (phase);
}
