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
