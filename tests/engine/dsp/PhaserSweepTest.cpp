/*
 * Compares the sweep's table lookup with the exact coefficient at six sample rates, then pins the
 * exact formula itself to a value worked out from tan at the sweep's centre.
 */
#include "engine/dsp/PhaserSweep.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (PhaserSweep, tableFollowsTheExactCoefficientAcrossTheSweep)
{
    struct Case { double rate, tolerance; };
    for (const auto& c : { Case { 44100.0, 1e-6 }, Case { 48000.0, 1e-6 }, Case { 96000.0, 1e-6 }, Case { 192000.0, 1e-6 },
                           Case { 22050.0, 1e-6 }, Case { 8000.0, 5e-4 } }) // at 8 kHz the sweep meets the 0.4 fs ceiling
    {
        PhaserSweep sweep;
        sweep.prepare (c.rate);
        double worst = 0.0;
        for (int i = 0; i <= 20000; ++i)
        {
            // i = 0 gives -1, 10000 gives 0 and 20000 gives 1, so both ends are read too.
            const double position = i / 10000.0 - 1.0;
            worst = std::max (worst, std::abs (sweep.coefficientAt (position) - PhaserSweep::exactCoefficient (position, c.rate)));
        }
        EXPECT_LT (worst, c.tolerance) << c.rate;
    }

    // The centre of the sweep is 700 Hz.
    const double t = std::tan (M_PI * 700.0 / 48000.0);
    EXPECT_NEAR (PhaserSweep::exactCoefficient (0.0, 48000.0), (1.0 - t) / (1.0 + t), 1e-12);
}
