#include "engine/dsp/AllPass.h"
#include "engine/dsp/DelayBank.h"
#include "engine/dsp/DelayLine.h"

#include <cmath>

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

TEST (DelayLine, readingSeveralTapsAtOnceGivesEachTapExactly)
{
    // Before the line fills, across the fill and over the wrap, with delays below, inside and
    // beyond the held range.
    const std::array<double, 8> delays { 0.2, 1.0, 1.75, 3.5, 6.125, 9.999, 12.5, 40.0 };
    DelayLine line;
    line.allocate (16);
    for (int n = 0; n < 60; ++n)
    {
        std::array<float, 8> together;
        line.taps (delays, together, 13.0);
        for (std::size_t i = 0; i < delays.size(); ++i)
            ASSERT_EQ (together[i], line.tap (delays[i], 13.0)) << "delay " << delays[i] << " after " << n;
        line.push (std::sin ((float) n * 0.7f) + (float) n);
    }
}

TEST (DelayBank, eachLineReadsAsItsOwnDelayLine)
{
    constexpr std::size_t lines = 4;
    DelayBank<lines> bank;
    bank.allocate (16);
    std::array<DelayLine, lines> reference;
    for (auto& line : reference)
        line.allocate (16);

    for (int n = 0; n < 70; ++n)
    {
        if (n == 45) // emptied lines never replay what they held
        {
            bank.clear();
            for (auto& line : reference)
                line.clear();
        }

        const std::array<double, lines> delays { 0.5 + 0.1 * (n % 7), 2.25 + (n % 5), 12.75, 7.0 + 0.37 * (n % 11) };
        std::array<float, lines> read;
        bank.taps (delays, read, 13.0);
        std::array<float, lines> written;
        for (std::size_t k = 0; k < lines; ++k)
        {
            ASSERT_EQ (read[k], reference[k].tap (delays[k], 13.0)) << "line " << k << " after " << n;
            written[k] = (float) (n * 10 + (int) k) + 0.25f;
            reference[k].push (written[k]);
        }
        bank.push (written);
    }
}

#if ZURE_WIDE_VECTORS
namespace
{
[[gnu::target ("avx2")]] void readWide (const DelayLine& line, const std::array<double, 8>& delays, std::array<float, 8>& out)
{
    line.eightTapsWide (delays, out, 13.0);
}

[[gnu::target ("avx2")]] void readWide (const DelayBank<8>& bank, const std::array<double, 8>& delays, std::array<float, 8>& out)
{
    bank.tapsWide (delays, out, 13.0);
}
} // namespace

TEST (DelayLine, wideReadsGiveThePlainReadsBitForBit)
{
    if (! wideVectorsAvailable())
        GTEST_SKIP() << "this processor has no 256-bit vectors";

    // Before and across the fill, over the wrap and after an emptying, with delays below, inside
    // and beyond the held range.
    DelayLine line;
    line.allocate (16);
    DelayBank<8> bank;
    bank.allocate (16);
    for (int n = 0; n < 90; ++n)
    {
        if (n == 60)
        {
            line.clear();
            bank.clear();
        }

        const double shift = 0.37 * (n % 11);
        const std::array<double, 8> delays { 0.2, 1.0 + shift, 1.75, 3.5 + shift, 6.125, 9.999 - shift, 12.5 + shift, 40.0 };
        std::array<float, 8> wide, plain;
        readWide (line, delays, wide);
        line.taps (delays, plain, 13.0);
        ASSERT_EQ (wide, plain) << "line after " << n;
        readWide (bank, delays, wide);
        bank.taps (delays, plain, 13.0);
        ASSERT_EQ (wide, plain) << "bank after " << n;

        std::array<float, 8> step;
        for (std::size_t k = 0; k < step.size(); ++k)
            step[k] = std::sin ((float) n * 0.7f + (float) k) + (float) n;
        line.push (step[0]);
        bank.push (step);
    }
}
#endif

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
