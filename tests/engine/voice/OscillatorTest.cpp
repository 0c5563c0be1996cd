/*
 * Compares Radir::oscillator and Radir::harmonicWave with reference waves computed in double
 * precision. expectedWave picks the reference for a wave number, and the first test runs it over a
 * grid of phases and increments. Narrower tests then pin down what a tolerance could hide: the
 * exact band limits, the untouched stretches between edges, the symmetry of the rounded edges and
 * the fallback for unknown wave numbers. The oscillator is called with a null last argument
 * throughout.
 */
#include "Plugin.h"
#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double tolerance = 1.0e-6;

// These numbers go straight into Radir::oscillator as its wave argument, so they have to stay in
// step with the ones it selects on.
enum { wavetable = 0, sine = 1, triangle = 2, saw = 3, pulse = 4 };

// The expected waves, written straight from their definitions (one sine call per harmonic).

double triangleWave (double p, double inc)
{
    // Only odd harmonics contribute, with signs alternating as +1, -3, +5, -7. The squared
    // reciprocals of the odd numbers add up to pi^2 / 8, so the final factor brings the peak
    // towards 1 as more harmonics fit.
    double sum = 0.0;
    for (int n = 1; n <= 15 && n * inc < 0.45; n += 2)
        sum += ((n / 2) % 2 == 0 ? 1.0 : -1.0) * std::sin (n * 2.0 * pi * p) / (n * n);
    return sum * 8.0 / (pi * pi);
}

// The residual that rounds off a falling unit step of the naive saw over one sample each side.
double blep (double t, double inc)
{
    // Just after the edge the residual climbs from -1 to 0, and just before it from 0 to 1. Half
    // an increment away it is -0.25 after and 0.25 before. Above an increment of 0.5 the two
    // ranges overlap and this first one wins.
    if (t < inc)
        return 2.0 * (t / inc) - (t / inc) * (t / inc) - 1.0;
    if (t > 1.0 - inc)
        return ((t - 1.0) / inc + 1.0) * ((t - 1.0) / inc + 1.0);
    return 0.0;
}

// At phase 0 the naive value of -1 meets a residual of -1, so the result is 0, the middle of the
// jump.
double sawWave (double p, double inc) { return 2.0 * p - 1.0 - blep (p, inc); }

double pulseWave (double p, double inc)
{
    // Shifting by half a cycle moves the falling edge at 0.5 to the place where blep expects one.
    // The rising edge at 0 takes the opposite sign.
    const double q = std::fmod (p + 0.5, 1.0);
    return (p < 0.5 ? 1.0 : -1.0) + blep (p, inc) - blep (q, inc);
}

double harmonics (double p, double inc, double bandScale, double morph)
{
    // Harmonic n has the level (0.87 * morph)^(n - 1) / n. At morph 0 the power is 1 for n = 1 and
    // 0 for the rest, which leaves a plain sine.
    double sum = 0.0;
    for (int n = 1; n <= 12; ++n)
        if (n * inc < 0.45 * bandScale)
            sum += std::pow (0.87 * morph, n - 1) / n * std::sin (2.0 * pi * n * p);
    return sum;
}

double expectedWave (int wave, double p, double inc, float morph)
{
    switch (wave)
    {
        case sine:     return std::sin (2.0 * pi * p);
        case triangle: return triangleWave (p, inc);
        case saw:      return sawWave (p, inc);
        case pulse:    return pulseWave (p, inc);
        // Unknown numbers share this branch with the built-in wave, at the normal band limit.
        default:       return harmonics (p, inc, 1.0, morph);
    }
}

// Phases that land on, near and between the edges of the saw and the pulse.
const double phases[] { 0.0, 0.0004, 0.003, 0.0071, 0.013, 0.1, 0.25, 0.37, 0.4921, 0.4996, 0.5,
                        0.5003, 0.508, 0.73, 0.9912, 0.9985, 0.9999 };

// From deep bass to the voice's pitch clamp and past every band limit.
const double increments[] { 0.0005, 0.01, 0.02, 0.035, 0.07, 0.1, 0.16, 0.3, 0.4, 0.45, 0.6 };
} // namespace

TEST (Oscillator, everyWaveMatchesItsDefinitionAcrossPhasesAndIncrements)
{
    struct Shape { int wave; float morph; };
    const Shape shapes[] { { sine, 0.0f }, { triangle, 0.0f }, { saw, 0.0f }, { pulse, 0.0f },
                           { wavetable, 0.0f }, { wavetable, 0.35f }, { wavetable, 1.0f } };

    for (const auto& shape : shapes)
        for (const double inc : increments)
            for (const double p : phases)
            {
                SCOPED_TRACE (testing::Message() << "wave " << shape.wave << " morph " << shape.morph
                                                 << " inc " << inc << " phase " << p);
                EXPECT_NEAR (Radir::oscillator (p, inc, shape.wave, shape.morph, nullptr),
                             expectedWave (shape.wave, p, inc, shape.morph), tolerance);
            }
}

TEST (Oscillator, triangleKeepsOnlyTheHarmonicsBelowTheBandLimit)
{
    // A harmonic is kept only while n * inc is strictly below 0.45. At 0.04 the 11th reaches 0.44
    // and stays while the 13th would reach 0.52; at 0.45 even the fundamental is gone.
    struct Case { double inc; std::initializer_list<int> kept; };
    const Case cases[] {
        { 0.02, { 1, 3, 5, 7, 9, 11, 13, 15 } },
        { 0.04, { 1, 3, 5, 7, 9, 11 } },
        { 0.1, { 1, 3 } },
        { 0.2, { 1 } },
        { 0.44, { 1 } },
        { 0.45, {} },
        { 0.5, {} },
    };

    for (const auto& c : cases)
        for (const double p : { 0.05, 0.17, 0.31, 0.62, 0.88 })
        {
            double sum = 0.0;
            for (const int n : c.kept)
                sum += (n % 4 == 1 ? 1.0 : -1.0) * std::sin (2.0 * pi * n * p) / (n * n);

            SCOPED_TRACE (testing::Message() << "inc " << c.inc << " phase " << p);
            EXPECT_NEAR (Radir::oscillator (p, c.inc, triangle, 0.0f, nullptr), sum * 8.0 / (pi * pi), tolerance);
        }

    // A quarter cycle is where the fundamental would peak, so an exact zero shows that nothing at
    // all was added.
    EXPECT_EQ (Radir::oscillator (0.25, 0.45, triangle, 0.0f, nullptr), 0.0f);
}

TEST (Oscillator, sawAndPulseAreTheNaiveWaveAwayFromTheirEdges)
{
    for (const double inc : { 0.001, 0.013, 0.05, 0.2 })
        for (int i = 0; i < 997; ++i)
        {
            // As 997 is odd, no phase lands exactly on the pulse's edge at 0.5.
            const double p = i / 997.0;
            SCOPED_TRACE (testing::Message() << "inc " << inc << " phase " << p);

            // The bounds are inclusive because the residual has already reached zero exactly one
            // increment from the edge.
            if (p >= inc && p <= 1.0 - inc)
            {
                EXPECT_EQ (Radir::oscillator (p, inc, saw, 0.0f, nullptr), (float) (2.0 * p - 1.0));
            }

            // The pulse also has its second edge at 0.5 to stay clear of, so its untouched stretch
            // is shorter than the saw's.
            const bool nearAnEdge = p < inc || p > 1.0 - inc || std::abs (p - 0.5) < inc;
            if (! nearAnEdge)
            {
                EXPECT_EQ (Radir::oscillator (p, inc, pulse, 0.0f, nullptr), p < 0.5 ? 1.0f : -1.0f);
            }
        }
}

TEST (Oscillator, edgesAreRoundedSymmetricallyThroughTheirMidpoint)
{
    for (const double inc : { 0.001, 0.02, 0.2 })
    {
        SCOPED_TRACE (testing::Message() << "inc " << inc);
        EXPECT_EQ (Radir::oscillator (0.0, inc, saw, 0.0f, nullptr), 0.0f);
        EXPECT_EQ (Radir::oscillator (0.0, inc, pulse, 0.0f, nullptr), 0.0f);
        EXPECT_EQ (Radir::oscillator (0.5, inc, pulse, 0.0f, nullptr), 0.0f);

        // Points at equal distances on both sides of the jump must mirror each other. Half an
        // increment away the saw gives 0.75 - inc before the edge and the negative of that after
        // it.
        for (const double d : { 0.1, 0.5, 0.9 })
        {
            const double before = Radir::oscillator (1.0 - d * inc, inc, saw, 0.0f, nullptr);
            const double after = Radir::oscillator (d * inc, inc, saw, 0.0f, nullptr);
            EXPECT_NEAR (before, -after, tolerance) << "offset " << d;
            EXPECT_LT (std::abs (after), 1.0) << "offset " << d;
        }
    }
}

TEST (Oscillator, theBuiltInWaveIsASineAtMorphZeroAndPlaysForUnknownWaves)
{
    // At morph 0 both calls should give the same sine, but they may compute it differently, so a
    // few float steps of difference are accepted.
    for (const double inc : { 0.001, 0.1, 0.4 })
        for (const double p : phases)
            EXPECT_FLOAT_EQ (Radir::oscillator (p, inc, wavetable, 0.0f, nullptr),
                             Radir::oscillator (p, inc, sine, 0.0f, nullptr))
                << "inc " << inc << " phase " << p;

    for (const int unknown : { -1, 5, 99 })
        for (const double p : { 0.1, 0.6, 0.93 })
            EXPECT_EQ (Radir::oscillator (p, 0.01, unknown, 0.6f, nullptr),
                       Radir::oscillator (p, 0.01, wavetable, 0.6f, nullptr))
                << "wave " << unknown << " phase " << p;
}

TEST (Oscillator, harmonicWaveMatchesItsSumAndBandLimit)
{
    // The band scale multiplies the 0.45 limit. At an increment of 0.03 a scale of 0.5 keeps seven
    // harmonics, as 7 * 0.03 = 0.21 is below 0.225 and 8 * 0.03 is not, while a scale of 2 has
    // room for all twelve.
    struct Case { double inc, bandScale; float morph; };
    const Case cases[] {
        { 0.001, 1.0, 0.0f }, { 0.001, 1.0, 0.5f }, { 0.001, 1.0, 1.0f }, { 0.03, 1.0, 1.0f },
        { 0.06, 1.0, 0.8f },  { 0.1, 1.0, 1.0f },   { 0.2, 1.0, 1.0f },   { 0.03, 0.5, 1.0f },
        { 0.03, 2.0, 1.0f },  { 0.3, 0.5, 1.0f },   { 0.02, 1.0, 0.25f },
    };

    for (const auto& c : cases)
        for (const double p : phases)
        {
            SCOPED_TRACE (testing::Message() << "inc " << c.inc << " scale " << c.bandScale << " morph "
                                             << c.morph << " phase " << p);
            EXPECT_NEAR (Radir::harmonicWave (p, c.inc, c.bandScale, c.morph),
                         harmonics (p, c.inc, c.bandScale, c.morph), tolerance);
        }

    for (const double p : phases)
    {
        EXPECT_NEAR (Radir::harmonicWave (p, 0.02, 1.0, 0.0f), std::sin (2.0 * pi * p), tolerance);
        // The limit itself is excluded: 0.45 at full scale and 0.225 at half scale both drop the
        // fundamental, so the sum is empty and exactly zero.
        EXPECT_EQ (Radir::harmonicWave (p, 0.45, 1.0, 1.0f), 0.0f);
        EXPECT_EQ (Radir::harmonicWave (p, 0.225, 0.5, 1.0f), 0.0f);
    }
}

TEST (Oscillator, neverAllocatesOrLocks)
{
    float sum = 0.0f;
    RealtimeGuard guard;

    // The range reaches one past the known waves on either side, so the fallback is watched by the
    // guard too.
    for (int wave = -1; wave <= 5; ++wave)
        for (const double inc : increments)
            for (const double p : phases)
                sum += Radir::oscillator (p, inc, wave, 0.7f, nullptr) + Radir::harmonicWave (p, inc, 1.0, 0.4f);

    EXPECT_TRUE (guard.clean()) << sum;
}
