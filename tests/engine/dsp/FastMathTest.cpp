#include "engine/dsp/ChoiceIndex.h"
#include "engine/dsp/FastSine.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (FastMath, sineMatchesTheLibraryAtAnyPhaseTheEffectsReach)
{
    constexpr double twoPi = 6.283185307179586;
    double worst = 0.0;
    for (double base : { 0.0, -3.0, 17.0, 12345.0, 4.0e6 })
        for (int i = 0; i <= 4000; ++i)
        {
            const double fraction = i / 4000.0 - 0.5;
            const double exact = std::sin (twoPi * fraction);
            worst = std::max (worst, std::abs (sineOfCycles (base + fraction) - exact));
            worst = std::max (worst, std::abs (cosineOfCycles (base + fraction) - std::cos (twoPi * fraction)));
        }
    EXPECT_LT (worst, 1e-8);
}

TEST (FastMath, choicesRoundHalvesToEvenAndStayInTheirList)
{
    struct Case { float value; int expected; };
    const Case cases[] = { { 0.0f, 0 }, { 1.4f, 1 }, { 2.5f, 2 }, { 3.5f, 4 }, { 5.4f, 5 },
                           { 7.0f, 5 }, { -1.0f, 0 }, { -0.4f, 0 }, { NAN, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (choiceIndex (c.value, 5), c.expected) << c.value;
}
