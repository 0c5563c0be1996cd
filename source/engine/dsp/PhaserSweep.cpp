#include "engine/dsp/PhaserSweep.h"

#include <algorithm>
#include <cmath>

double PhaserSweep::exactCoefficient (double position, double sampleRate) noexcept
{
    const double cutoff = std::min (0.4 * sampleRate, 700.0 * std::exp2 (2.5 * position));
    const double t = std::tan (3.141592653589793 * cutoff / sampleRate);
    return (1.0 - t) / (1.0 + t);
}

void PhaserSweep::prepare (double sampleRate)
{
    // One step beyond the top end, so that a position of exactly 1 still has a right neighbour.
    table.resize (2 * halfSteps + 2);
    for (int i = 0; i <= 2 * halfSteps; ++i)
        table[(std::size_t) i] = (float) exactCoefficient ((double) i / halfSteps - 1.0, sampleRate);
    table.back() = table[2 * halfSteps];
}
