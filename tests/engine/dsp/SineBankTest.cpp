#include "engine/dsp/SineBank.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (SineBank, followsItsPhasesWhetherTheStepHoldsOrChanges)
{
    const std::array<double, 3> rates { 1.0, 1.511, 0.371 };
    const std::array<double, 3> offsets { 0.0, 0.25, 0.7 };
    SineBank<3> bank;
    bank.setLayout (rates, offsets);

    // Long stretches at one step, a ramp to another, a jump, and a restart with a new phase.
    double phase = 3.0, step = 0.0;
    double worst = 0.0;
    for (int n = 0; n < 30000; ++n)
    {
        if (n == 20000)
        {
            bank.restart();
            phase = 0.0;
        }
        const auto& sines = bank.at (phase, step);
        for (size_t i = 0; i < rates.size(); ++i)
            worst = std::max (worst, std::abs (sines[i] - std::sin (2.0 * M_PI * (rates[i] * phase + offsets[i]))));

        step = n < 8000 ? 5.0 / 48000.0 : (n < 8480 ? (5.0 - 4.0 * (n - 8000) / 480.0) / 48000.0 : 0.3 / 44100.0);
        phase += step;
    }
    EXPECT_LT (worst, 1e-8);
}

TEST (SineBank, rotatesAsAtDoesForTheCallsThatRotationsAheadCounts)
{
    // A loop at one step calls rotate for the counted calls and `at` after them: the same bits
    // as a bank that only calls `at`, over resyncs, a step change and a restart.
    const std::array<double, 3> rates { 1.0, 1.511, 0.371 };
    const std::array<double, 3> offsets { 0.0, 0.25, 0.7 };
    SineBank<3> counted, plain;
    counted.setLayout (rates, offsets);
    plain.setLayout (rates, offsets);

    double phase = 0.1;
    int done = 0;
    for (int stretch : { 1, 2, 300, 5000, 4096, 4097, 17, 9000 })
    {
        const double step = (done < 10000 ? 3.0 : 0.7) / 48000.0;
        if (stretch == 17)
        {
            counted.restart();
            plain.restart();
        }
        int rotations = counted.rotationsAhead (step);
        for (int j = 0; j < stretch; ++j, ++done)
        {
            phase += step;
            const auto& sines = rotations-- > 0 ? counted.rotate() : counted.at (phase, step);
            ASSERT_EQ (sines, plain.at (phase, step)) << "call " << done;
        }
        ASSERT_TRUE (counted.sameState (plain));
    }
}
