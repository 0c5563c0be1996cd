#include "engine/voice/PitchRatio.h"

#include <gtest/gtest.h>

#include <cmath>

// The ratio carried from sample to sample must follow a gliding pitch as closely as the exact
// exponential, however the glide runs, and give the exact ratio whenever asked for it.

namespace
{
/** Semitones of a decaying pitch envelope on a tuned voice, as a voice computes them. */
struct Glide
{
    double tune, depth, decay;
    double at (int n) const { return tune + depth * std::pow (decay, n); }
};
} // namespace

TEST (PitchRatio, aCarriedGlideStaysOnTheExactRatio)
{
    const Glide glides[] = {
        { 0.0, 28.0, std::exp (-1.0 / (0.04 * 48000.0)) },   // a kick's sweep
        { -7.0, 48.0, std::exp (-1.0 / (0.005 * 48000.0)) }, // steep: first steps too large to carry
        { 5.0, -12.0, std::exp (-1.0 / (1.0 * 48000.0)) },   // slow and falling
    };

    for (const auto& glide : glides)
    {
        PitchRatio carried;
        double worst = 0.0;
        for (int n = 0; n < 96000; ++n)
        {
            const double semitones = glide.at (n);
            const double exact = std::exp2 (semitones / 12.0);
            worst = std::max (worst, std::abs (carried.follow (semitones, false) / exact - 1.0));
        }
        EXPECT_LT (worst, 1.0e-13) << "depth " << glide.depth;
    }
}

TEST (PitchRatio, anExactRequestIsTheExponentialItself)
{
    PitchRatio ratio;
    for (int n = 0; n < 1000; ++n)
    {
        const double semitones = 3.0 + 0.001 * n;
        ratio.follow (semitones, n % 3 == 0);
        if (n % 3 == 0)
        {
            EXPECT_EQ (ratio.ratio, std::exp2 (semitones / 12.0));
        }
    }
}
