/*
 * Checks the drum models against a second set of formulas written in double precision. Most tests
 * pass an Inputs bundle to render and compare the result with expectedOutput, through
 * expectRendered where the value may be rounded to a grid. Others choose inputs that silence parts
 * of a recipe, so that a single envelope, noise share or modulation ratio can be read directly
 * from the output. The remaining ones cover class lookup, the fallback for unknown model numbers,
 * agreement between the two kinds of maths, repeatability and real-time behaviour.
 */
#include "engine/voice/DrumModels.h"
#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using drumModels::DrumClass;

constexpr double pi = 3.14159265358979323846;
constexpr double tolerance = 1.0e-6;

struct Inputs
{
    double phase, time;
    float noise, previousNoise, character, snap;
    double increment;
};

float render (int model, int voice, const Inputs& in, drumModels::Maths maths = drumModels::Maths::library)
{
    return drumModels::render (model, voice, in.phase, in.time, in.noise, in.previousNoise, in.character,
                               in.snap, in.increment, maths);
}

// Any voice outside 0 to 11, negative ones included, falls through to perc together with voice 7.
// The recipes below depend on this for the out-of-range entries in voices.
DrumClass drumOf (int voice)
{
    switch (voice)
    {
        case 0: case 10: case 11: return DrumClass::kick;
        case 1: case 8:           return DrumClass::snare;
        case 2:                   return DrumClass::clap;
        case 3: case 4:           return DrumClass::hat;
        case 5: case 6: case 9:   return DrumClass::tom;
        default:                  return DrumClass::perc;
    }
}

/** A model's output before any quantisation, and the grid it is rounded to (0: none). */
struct Expected
{
    double value;
    double levels = 0.0;
};

// Every recipe written out straight from its definition, in double.
Expected expectedOutput (int model, int voice, const Inputs& in)
{
    // The phase is used unwrapped. A partial with a fractional ratio such as 1.47 depends on the
    // whole cycles already run, so dropping them would change its value.
    const double theta = 2.0 * pi * in.phase;
    const double c = in.character, t = in.time, noise = in.noise;
    const double s1 = std::sin (theta);
    // The difference between neighbouring noise values acts as a simple high-pass: steady noise
    // input cancels to zero.
    const double hp = noise - in.previousNoise;
    // The click starts at noise times snap and decays with a 4 ms time constant, so a snap of zero
    // removes it altogether.
    const double click = std::exp (-t / 0.004) * noise * in.snap;

    // Each partial fades out as its own frequency nears the band limit: full gain up to r *
    // increment = 0.37, none from 0.45. With r = 2 and an increment of 0.2 the product is 0.4,
    // which leaves a gain of 0.05 / 0.08 = 0.625.
    const auto partial = [&] (double r) {
        return std::sin (r * theta) * std::min (1.0, std::max (0.0, (0.45 - r * in.increment) / 0.08));
    };

    // The envelope restarts at 1 on each multiple of the spacing, three times in all, then once
    // more for the slower tail. Snap lengthens the decay of the bursts from 1.5 ms to 3.5 ms but
    // leaves the tail alone.
    const auto clap = [&] (double spacing, double tail) {
        if (t < 3.0 * spacing)
            return std::exp (-std::fmod (t, spacing) / (0.0015 + 0.002 * in.snap));
        return std::exp (-(t - 3.0 * spacing) / tail);
    };

    const auto drum = drumOf (voice);

    if (model == 1)
    {
        switch (drum)
        {
            case DrumClass::kick:  return { 0.12 * click + 0.95 * s1 + 0.12 * c * partial (2.0) };
            case DrumClass::snare: return { 0.2 * click + 0.32 * (s1 + 0.45 * partial (1.47)) + (0.35 + 0.45 * c) * noise };
            case DrumClass::clap:  return { noise * clap (0.008 + 0.006 * c, 0.08) };
            case DrumClass::tom:   return { 0.1 * click + s1 + 0.15 * c * partial (1.5) };
            case DrumClass::hat:
                return { 0.12 * click + 0.2 * hp
                         + (c + 0.4) * 0.16 * (partial (2.17) + partial (3.43) + partial (5.11) + partial (7.03)) };
            case DrumClass::perc:  return { 0.2 * click + s1 * partial (1.9 + 0.9 * c) };
        }
    }

    if (model == 2)
    {
        switch (drum)
        {
            case DrumClass::kick:  return { std::tanh ((c + 1.1) * s1) + 0.25 * click };
            case DrumClass::snare: return { 0.5 * click + 0.4 * (s1 + 0.3 * partial (1.61)) + (0.3 + 0.3 * c) * hp };
            case DrumClass::clap:  return { 0.65 * hp * clap (0.006 + 0.005 * c, 0.055) };
            case DrumClass::tom:   return { 0.15 * click + 0.8 * s1 + (0.1 + 0.3 * c) * partial (2.03) };
            case DrumClass::hat:   return { 0.15 * click + 0.4 * hp + (0.2 + 0.3 * c) * 0.5 * (partial (7.88) - partial (26.74)) };
            case DrumClass::perc:  return { 0.2 * click + 0.5 * (partial (1.8 + 0.6 * c) - partial (3.8 + 0.6 * c)) };
        }
    }

    if (model == 3)
    {
        // The 2.7 partial is only an attack colour: it dies away with a 25 ms time constant and
        // leaves the plain sine.
        const double body = 0.8 * s1 + 0.18 * std::exp (-t / 0.025) * partial (2.7);
        double v = 0.0;
        switch (drum)
        {
            case DrumClass::kick:  v = 0.22 * click + body; break;
            case DrumClass::snare: v = 0.3 * body + (0.45 + 0.3 * c) * hp; break;
            case DrumClass::clap:  v = hp * 0.7 * std::exp (-t / 0.07); break;
            case DrumClass::tom:   v = 0.1 * noise + body; break;
            case DrumClass::hat:   v = 0.65 * hp; break;
            case DrumClass::perc:  v = body * partial (1.83); break;
        }
        // The click is added for every drum before rounding. The grid runs from 2^7 = 128 levels
        // at character 0 to 2^12 = 4096 at character 1, and in between the count need not be
        // whole.
        return { v + 0.15 * click, std::pow (2.0, 5.0 * c + 7.0) };
    }

    // Reached by model 4 and by any number other than 1 to 3. The cap shrinks the modulation as
    // the pitch rises: an increment of 0.1 allows (4 - 1) / 2.13, about 1.41, and from 0.4 upwards
    // nothing is left. The 1.0e-5 floor avoids a division by zero.
    const double cap = std::max (0.0, (0.4 / std::max (in.increment, 1.0e-5) - 1.0) / 2.13);
    // Character sets the starting depth, from 0.2 to 5.2, and snap sets how long it lasts, from a
    // time constant of 35 ms at 0 to 215 ms at 1.
    const double index = std::min (cap, (5.0 * c + 0.2) * std::exp (-t / (0.18 * in.snap + 0.035)));
    const double ratio = drum == DrumClass::kick ? 1.5 : 2.13;
    // Voices 1, 2 and 8 are the snares and the clap. The sine gets whatever the noise leaves, so
    // the two gains add up to 1.
    const double share = drum == DrumClass::hat ? 0.65 : (voice == 1 || voice == 2 || voice == 8 ? 0.4 : 0.04);
    return { 0.25 * click + share * noise + (1.0 - share) * std::sin (theta + index * std::sin (ratio * theta)) };
}

/** Checks a rendered value against the expected one; a quantised value must sit on its grid at
    the nearest level, or either neighbour when float rounding could tip a near-half either way. */
void expectRendered (float actual, const Expected& expected)
{
    // The exact comparison works because levels is either left at its default of zero or set to a
    // power of two that is at least 128 for characters from 0 to 1.
    if (expected.levels == 0.0)
    {
        EXPECT_NEAR (actual, expected.value, tolerance);
        return;
    }

    const double y = expected.value * expected.levels;
    const double level = actual * expected.levels;
    EXPECT_NEAR (level, std::round (level), 1.0e-3) << "off the grid";

    // Asks whether the fraction is more than 0.01 away from a half. For y = 3.7 only level 4 will
    // do, but for y = 3.496 both 3 and 4 pass, as they lie 0.496 and 0.504 away, within the 0.51
    // allowed.
    if (std::abs (std::abs (y - std::trunc (y)) - 0.5) > 0.01)
    {
        EXPECT_NEAR (actual, std::round (y) / expected.levels, tolerance);
    }
    else
    {
        EXPECT_LE (std::abs (level - y), 0.51);
    }
}

// Sets of inputs that reach every branch: attack and tail, every partial faded in full, in part
// and not at all, the DFAM index both capped and free, noise of both signs.
const Inputs inputSets[] {
    { 0.137, 0.0, 0.83f, -0.41f, 0.0f, 1.0f, 0.0005 },
    { 3.71, 0.0013, -0.62f, 0.27f, 0.37f, 0.6f, 0.015 },
    { 250.3, 0.0105, 0.12f, 0.95f, 1.0f, 0.0f, 0.06 },
    { 41.88, 0.05, -0.97f, -0.33f, 0.81f, 0.25f, 0.2 },
    { 0.61, 0.3, 0.44f, -0.58f, 0.5f, 0.9f, 0.4 },
    { 7.25, 0.021, -0.05f, 0.71f, 0.12f, 0.4f, 0.035 },
    { 19.02, 0.0004, 0.66f, 0.66f, 0.93f, 0.75f, 0.1 },
};

// The values -1, 12 and 40 lie outside the twelve voices and exercise the perc fallback.
const int voices[] { -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40 };
} // namespace

TEST (DrumModels, drumClassOfEveryVoice)
{
    struct Case { int voice; DrumClass drum; };
    const Case cases[] {
        { 0, DrumClass::kick },  { 1, DrumClass::snare }, { 2, DrumClass::clap },  { 3, DrumClass::hat },
        { 4, DrumClass::hat },   { 5, DrumClass::tom },   { 6, DrumClass::tom },   { 7, DrumClass::perc },
        { 8, DrumClass::snare }, { 9, DrumClass::tom },   { 10, DrumClass::kick }, { 11, DrumClass::kick },
        { -1, DrumClass::perc }, { 12, DrumClass::perc }, { 1000, DrumClass::perc },
    };

    for (const auto& c : cases)
        EXPECT_EQ (drumModels::classOf (c.voice), c.drum) << "voice " << c.voice;
}

TEST (DrumModels, everyModelAndDrumMatchesItsRecipe)
{
    for (int model = 1; model <= 4; ++model)
        for (const int voice : voices)
            for (const auto& in : inputSets)
            {
                SCOPED_TRACE (testing::Message() << "model " << model << " voice " << voice << " phase " << in.phase
                                                 << " time " << in.time << " inc " << in.increment);
                expectRendered (render (model, voice, in), expectedOutput (model, voice, in));
            }
}

TEST (DrumModels, polynomialMathsStaysOnTheLibrarysSoundAndLeavesTheGridModelExact)
{
    // Far below anything audible, and model 3, which rounds to its own grid, is not moved at all.
    // Late phases too: a hit's unwrapped phase runs to thousands of cycles.
    float worst = 0.0f;
    // Models 0 and 5 are included so that the fallback is compared under both kinds of maths as
    // well.
    for (int model = 0; model <= 5; ++model)
        for (const int voice : voices)
            for (const auto& early : inputSets)
                for (const double cyclesLater : { 0.0, 2987.0, 31250.0 })
                {
                    auto in = early;
                    // Adding whole cycles pushes the sine's argument up to about 198,000 radians,
                    // where a polynomial is only as good as its reduction to a single turn.
                    in.phase += cyclesLater;
                    const float library = render (model, voice, in);
                    const float polynomial = render (model, voice, in, drumModels::Maths::polynomial);
                    if (model == 3)
                    {
                        EXPECT_EQ (polynomial, library) << "voice " << voice << " phase " << in.phase;
                    }
                    worst = std::max (worst, std::abs (polynomial - library));
                }
    EXPECT_LT (worst, 3.0e-7f) << "a float step or two at most";
}

TEST (DrumModels, unknownModelNumbersPlayTheLastModel)
{
    // Equality is exact here: an unknown number has to take the same path as model 4, not merely
    // sound close to it.
    for (const int model : { -3, 0, 5, 17 })
        for (const int voice : { 0, 3, 7 })
            for (const auto& in : inputSets)
                EXPECT_EQ (render (model, voice, in), render (4, voice, in)) << "model " << model << " voice " << voice;
}

TEST (DrumModels, clapsSoundThreeBurstsThenATail)
{
    // The gain is the constant in front of the recipe's noise, so dividing by it leaves the bare
    // envelope for both models.
    struct Case { int model; float character; double spacing, tail, gain; };
    const Case cases[] {
        { 1, 0.0f, 0.008, 0.08, 1.0 },
        { 1, 1.0f, 0.014, 0.08, 1.0 },
        { 2, 0.0f, 0.006, 0.055, 0.65 },
        { 2, 1.0f, 0.011, 0.055, 0.65 },
    };

    // Sampling slightly beside each boundary avoids depending on which side of it floating-point
    // rounding would put the time.
    const double justAfter = 1.0e-6;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "model " << c.model << " character " << c.character);
        const auto envelope = [&] (double time) {
            // Noise of 1 after a previous value of 0 makes both the raw and the differenced noise
            // equal 1, so the output is the envelope times the gain. Snap 0 fixes the burst decay
            // at 1.5 ms.
            return render (c.model, 2, { 0.3, time, 1.0f, 0.0f, c.character, 0.0f, 0.01 }) / c.gain;
        };

        for (int burst = 0; burst < 3; ++burst)
        {
            const double start = burst * c.spacing;
            EXPECT_NEAR (envelope (start + justAfter), 1.0, 1.0e-3) << "burst " << burst;
            // One time constant into a burst the level has to be 1/e.
            EXPECT_NEAR (envelope (start + 0.0015), std::exp (-1.0), 1.0e-4) << "burst " << burst;
            // Even the shortest spacing, 6 ms, spans four burst time constants, which leaves about
            // 0.018 just before the next burst.
            EXPECT_LT (envelope (start + c.spacing - justAfter), 0.05) << "burst " << burst;
        }

        const double tailStart = 3.0 * c.spacing;
        EXPECT_NEAR (envelope (tailStart + justAfter), 1.0, 1.0e-3);
        EXPECT_NEAR (envelope (tailStart + c.tail), std::exp (-1.0), 1.0e-4);
        EXPECT_NEAR (envelope (tailStart + 3.0 * c.tail), std::exp (-3.0), 1.0e-4);
    }
}

TEST (DrumModels, linnStyleRoundsToItsGridToTheNearestLevel)
{
    struct Case { float character; double levels; };
    const Case cases[] { { 0.0f, 128.0 }, { 1.0f, 4096.0 } };

    for (const auto& c : cases)
        for (const int voice : voices)
            for (auto in : inputSets)
            {
                // The loop copies each input set, so the character can be replaced without
                // altering the shared table.
                in.character = c.character;
                SCOPED_TRACE (testing::Message() << "character " << c.character << " voice " << voice << " phase " << in.phase);

                const float out = render (3, voice, in);
                const double level = out * c.levels;
                // Exact equality is possible because both level counts are powers of two: a
                // multiple of 1/128 or 1/4096 of this size fits a float without rounding, and
                // scaling it back up loses nothing.
                EXPECT_EQ (level, std::round (level));

                const auto expected = expectedOutput (3, voice, in);
                ASSERT_EQ (expected.levels, c.levels);
                // Rounding to the nearest level can move a value by at most half a step, which is
                // about 0.0039 on the 128-level grid.
                EXPECT_LE (std::abs (out - expected.value), 0.5 / c.levels + tolerance);
            }

    // The hat is odd in the noise, so negative values round away from zero just like positive ones.
    for (const float hp : { 0.003f, 0.0287f, 0.1234f, 0.5f, 0.93f })
    {
        // With snap at 0 there is no click, so the hat is just 0.65 times the noise difference.
        // For 0.5 that is 0.325 * 128 = 41.6, which rounds to 42 and gives 0.328125.
        const Inputs up { 0.2, 0.1, hp, 0.0f, 0.0f, 0.0f, 0.01 };
        const Inputs down { 0.2, 0.1, -hp, 0.0f, 0.0f, 0.0f, 0.01 };
        EXPECT_EQ (render (3, 3, down), -render (3, 3, up)) << hp;
        EXPECT_NEAR (render (3, 3, up), std::round (0.65 * hp * 128.0) / 128.0, tolerance) << hp;
    }
}

TEST (DrumModels, dfamStyleNoiseShareByVoice)
{
    const float shares[] { 0.04f, 0.4f, 0.4f, 0.65f, 0.65f, 0.04f, 0.04f, 0.04f, 0.4f, 0.04f, 0.04f, 0.04f };

    for (int voice = -1; voice <= 12; ++voice)
    {
        const float share = voice >= 0 && voice < 12 ? shares[voice] : 0.04f;
        // The two inputs differ only in their noise, and snap 0 keeps the click out, so
        // subtracting the renders cancels the sine and leaves share * 0.8. For voice 3 that is
        // 0.52.
        const Inputs quiet { 1.3, 0.02, 0.0f, 0.0f, 0.6f, 0.0f, 0.01 };
        Inputs noisy = quiet;
        noisy.noise = 0.8f;

        EXPECT_NEAR (render (4, voice, noisy) - render (4, voice, quiet), share * 0.8, tolerance) << "voice " << voice;
    }
}

TEST (DrumModels, dfamStyleAtThePitchClampIsAPureSinePlusNoiseAndClick)
{
    for (const int voice : { 0, 1, 3, 7, 11 })
        for (const double time : { 0.0, 0.002, 0.1 })
        {
            // An increment of 0.4 brings the modulation cap to exactly zero, so even full
            // character cannot bend the sine.
            const Inputs in { 2.37, time, -0.3f, 0.5f, 1.0f, 1.0f, 0.4 };
            const double share = voice == 3 ? 0.65 : (voice == 1 ? 0.4 : 0.04);
            const double click = std::exp (-time / 0.004) * in.noise * in.snap;
            const double expected = 0.25 * click + share * in.noise + (1.0 - share) * std::sin (2.0 * pi * in.phase);

            EXPECT_NEAR (render (4, voice, in), expected, tolerance) << "voice " << voice << " time " << time;
        }
}

TEST (DrumModels, dfamStyleModulatesTheKickAtOneAndAHalfAndOthersAtTwoPointOneThree)
{
    // No noise, no click, an uncapped index of 0.2 + 5 * 0.5 = 2.7 at the trigger.
    const Inputs in { 0.3, 0.0, 0.0f, 0.0f, 0.5f, 0.0f, 0.001 };
    // At an increment of 0.001 the cap is about 187, far above 2.7, so the index passes through
    // unchanged.
    const double theta = 2.0 * pi * in.phase;

    // Silent noise does not raise the sine's gain: it stays at 1 minus the noise share, which is
    // 0.96 here and 0.6 for voice 1 below.
    for (const int voice : { 0, 10, 11 })
        EXPECT_NEAR (render (4, voice, in), 0.96 * std::sin (theta + 2.7 * std::sin (1.5 * theta)), tolerance) << voice;

    for (const int voice : { 1, 5, 7 })
        EXPECT_NEAR (render (4, voice, in), (voice == 1 ? 0.6 : 0.96) * std::sin (theta + 2.7 * std::sin (2.13 * theta)),
                     tolerance) << voice;
}

TEST (DrumModels, renderIsAPureFunction)
{
    // The dimensions mirror the four models, the fifteen entries of voices and the seven input
    // sets. The loop bounds below repeat them, so all of these must change together when an entry
    // is added.
    float first[4][15][7] {};
    for (int model = 1; model <= 4; ++model)
        for (int v = 0; v < 15; ++v)
            for (int i = 0; i < 7; ++i)
                first[model - 1][v][i] = render (model, voices[v], inputSets[i]);

    // Again in another order: nothing one call does may change what another returns.
    for (int i = 6; i >= 0; --i)
        for (int v = 14; v >= 0; --v)
            for (int model = 4; model >= 1; --model)
                EXPECT_EQ (render (model, voices[v], inputSets[i]), first[model - 1][v][i]);
}

TEST (DrumModels, neverAllocatesOrLocks)
{
    // Summing the results and streaming the sum into the check keeps the renders in use. The guard
    // is created after this line, so it watches little beyond the loop.
    float sum = 0.0f;
    RealtimeGuard guard;

    for (int model = 0; model <= 5; ++model)
        for (const int voice : voices)
            for (const auto& in : inputSets)
                sum += render (model, voice, in);

    EXPECT_TRUE (guard.clean()) << sum;
}
