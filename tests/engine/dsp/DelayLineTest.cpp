#include "engine/dsp/AllPass.h"
#include "engine/dsp/DelayLine.h"

#include <gtest/gtest.h>

namespace
{
DelayLine lineWithRamp (std::size_t size, int count)
{
    DelayLine line;
    line.allocate (size);
    for (int i = 1; i <= count; ++i)
        line.push ((float) i);
    return line;
}
} // namespace

TEST (DelayLine, readsBackOnlyAsFarAsItWasFilled)
{
    auto line = lineWithRamp (8, 3); // holds 1, 2, 3; the latest is 3

    EXPECT_EQ (line.back (1), 3.0f);
    EXPECT_EQ (line.back (3), 1.0f);
    EXPECT_EQ (line.back (4), 0.0f);

    // Emptying forgets the samples without zeroing them: nothing old may come back.
    line.clear();
    EXPECT_EQ (line.back (1), 0.0f);
    EXPECT_EQ (line.tap (2.5, 5.0), 0.0f);
    line.push (9.0f);
    EXPECT_EQ (line.back (1), 9.0f);
    EXPECT_EQ (line.back (2), 0.0f);
}

TEST (DelayLine, interpolatesBetweenNeighboursAndHoldsTheDelayInRange)
{
    auto line = lineWithRamp (16, 40); // wrapped; the latest is 40

    struct Case { double delay; float expected; };
    const Case cases[] = {
        { 2.25, 38.75f },
        { 7.0, 34.0f },
        { 0.3, 40.0f },     // below one sample reads one sample back
        { 100.0, 28.0f },   // beyond the longest reads the longest
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (line.tap (c.delay, 13.0), c.expected) << c.delay;

    // Half filled: the neighbour beyond the fill reads as silence.
    auto young = lineWithRamp (16, 3);
    EXPECT_FLOAT_EQ (young.tap (3.5, 13.0), 0.5f);
}

TEST (AllPass, diffuserHasTheSchroederImpulseResponseAndKeepsEnergy)
{
    constexpr float g = 0.58f;
    constexpr int length = 7;
    DelayLine line;
    line.allocate (length);

    std::vector<float> response;
    for (int n = 0; n < 400; ++n)
        response.push_back (diffuse (line, n == 0 ? 1.0f : 0.0f, g));

    EXPECT_FLOAT_EQ (response[0], -g);
    EXPECT_FLOAT_EQ (response[length], 1.0f - g * g);
    EXPECT_FLOAT_EQ (response[2 * length], g * (1.0f - g * g));
    EXPECT_EQ (response[1], 0.0f);
    EXPECT_EQ (response[length + 1], 0.0f);

    double energy = 0.0;
    for (float y : response)
        energy += (double) y * y;
    EXPECT_NEAR (energy, 1.0, 1e-5);
}

TEST (AllPass, firstOrderSectionKeepsEnergy)
{
    for (float a : { -0.9f, -0.3f, 0.0f, 0.5f, 0.95f })
    {
        float state = 0.0f;
        double energy = 0.0;
        for (int n = 0; n < 2000; ++n)
        {
            const float y = allPassSection (state, n == 0 ? 1.0f : 0.0f, a);
            energy += (double) y * y;
        }
        EXPECT_NEAR (energy, 1.0, 1e-4) << a;
    }
}
