#include "engine/dsp/PhaseSteps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <iterator>
#include <random>

// The silent kit bus moves its tremolo on by whole blocks of steps; the phase it lands on must be
// the one that stepping sample by sample gives, bit for bit, or the tremolo would sound different
// after a pause.
TEST (PhaseSteps, landsOnTheSamePhaseAsSteppingOneByOne)
{
    const auto oneByOne = [] (double phase, double step, int n) {
        for (int i = 0; i < n; ++i)
            phase = wrappedPhase (phase + step);
        return phase;
    };

    std::mt19937 random (43);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double edgeSteps[] = { 0.0, 1.0e-300, 2.3 / 48000.0, 20.0 / 44100.0, 0.25, 0.9999999, 1.0, 1.5, -0.001, nan };
    const double edgePhases[] = { 0.0, 0.5, 0.9999999999, 1.0 - 1.0e-16, 1.0, 3.7, -0.25, nan };

    for (int trial = 0; trial < 4000; ++trial)
    {
        const double phase = trial < 200 ? edgePhases[(size_t) trial % std::size (edgePhases)] : unit (random);
        const double step = trial % 3 == 0 ? edgeSteps[(size_t) (trial / 3) % std::size (edgeSteps)] : unit (random) * unit (random) * 0.01;
        const int n = (int) (unit (random) * 1030.0);

        const double expected = oneByOne (phase, step, n), got = phaseAfterSteps (phase, step, n);
        EXPECT_EQ (std::memcmp (&expected, &got, sizeof got), 0) << "phase " << phase << ", step " << step << ", " << n << " steps";
    }
}
