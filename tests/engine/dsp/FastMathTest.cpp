/*
 * Checks the approximations of sine, tanh and exp against the standard library, and their span and
 * pair forms against the single-sample ones. There are two kinds of promise. The fast functions
 * only have to stay within an error bound of the library, while libraryTanh must return the very
 * bits of std::tanh. Every span or pair form must match its single form to the bit, because
 * callers may switch between them in the middle of a sound. NaN results are only required to be
 * NaN, whatever their bits.
 */
#include "engine/dsp/ChoiceIndex.h"
#include "engine/dsp/FastExp.h"
#include "engine/dsp/FastSine.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/LibraryTanh.h"
#include "engine/dsp/LibraryTanhSpan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <limits>

TEST (FastMath, sineMatchesTheLibraryAtAnyPhaseTheEffectsReach)
{
    constexpr double twoPi = 6.283185307179586;
    double worst = 0.0;
    for (double base : { 0.0, -3.0, 17.0, 12345.0, 4.0e6 })
        for (int i = 0; i <= 4000; ++i)
        {
            // Every base is a whole number of cycles, so the exact value needs the fraction alone.
            // At 4.0e6 cycles a double is spaced about 4.7e-10 apart, which costs up to 1.5e-9 in
            // the sine and still leaves room under the 1e-8 limit.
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
    // The second argument is the highest index, not the number of choices: 5.4 and 7.0 both give
    // 5. Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and NaN falls back to 0.
    const Case cases[] = { { 0.0f, 0 }, { 1.4f, 1 }, { 2.5f, 2 }, { 3.5f, 4 }, { 5.4f, 5 },
                           { 7.0f, 5 }, { -1.0f, 0 }, { -0.4f, 0 }, { NAN, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (choiceIndex (c.value, 5), c.expected) << c.value;
}

TEST (FastMath, tanhMatchesTheLibraryOverEveryDriveAndLevel)
{
    double worst = 0.0, worstRelativeNearZero = 0.0;
    for (int i = -2000000; i <= 2000000; ++i)
    {
        const float x = (float) i * 1.0e-5f;
        const double exact = std::tanh ((double) x);
        const double error = std::abs ((double) fastTanh (x) - exact);
        worst = std::max (worst, error);
        // An absolute limit says little near zero: an error of 3e-7 at x = 0.001 would be 0.03
        // percent of the signal. Zero itself is left out because the relative error divides by it.
        if (std::abs (x) < 0.01f && x != 0.0f)
            worstRelativeNearZero = std::max (worstRelativeNearZero, error / std::abs (exact));
        ASSERT_EQ (fastTanh (-x), -fastTanh (x)) << x;
    }
    EXPECT_LT (worst, 3e-7);
    EXPECT_LT (worstRelativeNearZero, 1e-6) << "quiet signals keep their level";

    for (float x : { 9.0f, 40.0f, 1.0e30f, std::numeric_limits<float>::infinity() })
    {
        EXPECT_LE (fastTanh (x), 1.0f) << x;
        EXPECT_GT (fastTanh (x), 1.0f - 3e-7f) << x;
    }
    EXPECT_EQ (fastTanh (0.0f), 0.0f);
}

// Comparing bits tells -0.0f from 0.0f, which == treats as equal.
static uint32_t bitsOf (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

TEST (FastMath, libraryTanhHasTheLibrarysBitsForEveryKindOfInput)
{
    // Every 4099th bit pattern reaches each of the method's ranges in both signs many times over;
    // the edges of those ranges are added exactly.
    std::vector<uint32_t> patterns;
    // The counter has 64 bits because a 32-bit one would wrap before reaching the limit and never
    // end the loop.
    for (uint64_t bits = 0; bits < (1ull << 32); bits += 4099)
        patterns.push_back ((uint32_t) bits);
    for (uint32_t edge : { 0x24000000u, 0x33000000u, 0x3eb17218u, 0x3f000000u, 0x3f800000u, 0x3f851592u,
                           0x4195b844u, 0x41b00000u, 0x7f800000u, 0x7fc00000u })
        for (uint32_t sign : { 0u, 0x80000000u })
            for (uint32_t nearby : { edge - 1, edge, edge + 1 })
                patterns.push_back (sign | nearby);

    const auto expectLibraryBits = [] (float x, float got)
    {
        const float expected = std::tanh (x);
        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (got)) << std::hexfloat << x;
        else
            EXPECT_EQ (bitsOf (got), bitsOf (expected)) << std::hexfloat << x;
    };

    // Stops at the first mismatch, since a broken range could otherwise print a message for each
    // of about a million patterns.
    for (std::size_t i = 0; i < patterns.size() && ! HasFailure(); ++i)
    {
        float x;
        std::memcpy (&x, &patterns[i], sizeof x);
        expectLibraryBits (x, libraryTanh (x));
    }

    // Over a span, eight at a time where the processor has the vectors, with the remainders.
    std::vector<float> inputs (patterns.size()), outputs (patterns.size());
    std::memcpy (inputs.data(), patterns.data(), patterns.size() * sizeof (float));
    const int total = (int) inputs.size();
    // Length 3 never fills a vector of eight, 8 fills one exactly, and 13 leaves a remainder of
    // five. The last piece of each pass is cut to what is left.
    for (int n : { 3, 8, 13, total })
    {
        for (int from = 0; from < total; from += n)
            libraryTanhSpan (inputs.data() + from, outputs.data() + from, std::min (n, total - from));
        for (std::size_t i = 0; i < inputs.size() && ! HasFailure(); ++i)
            expectLibraryBits (inputs[i], outputs[i]);
    }
}

TEST (FastMath, tanhOverASpanGivesEachSampleTheBitsOfTheSingleTanh)
{
    // A voice's drive runs either way depending on where its span falls, so the two must agree to
    // the bit, also at the clamp's edges, at signed zeros, at infinities and at NaN.
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The clamp's edge, tested together with the next float on either side of it, in both signs.
    const float edge = 7.90531110763549805f;
    std::vector<float> inputs { 0.0f, -0.0f, 1e-45f, -1e-45f, 1e-30f, 0.5f, -0.5f, 1.0f, -3.25f,
                                edge, -edge, std::nextafter (edge, 0.0f), std::nextafter (edge, inf),
                                -std::nextafter (edge, 0.0f), -std::nextafter (edge, inf), 20.0f, -20.0f,
                                1e30f, -1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN() };
    for (int i = -4000; i <= 4000; ++i)
        inputs.push_back ((float) i * 0.0023f);

    // Short and long lengths back to back, so that a vector body, its remainder and unaligned
    // starts each see every input.
    std::vector<float> out (inputs.size());
    for (int n : { 1, 2, 3, 5, 8, 13, 17, (int) inputs.size() })
        for (int from = 0; from + n <= (int) inputs.size(); from += n)
        {
            fastTanhSpan (inputs.data() + from, out.data() + from, n);
            for (int k = from; k < from + n; ++k)
            {
                const float single = fastTanh (inputs[(size_t) k]);
                if (std::isnan (single))
                    ASSERT_TRUE (std::isnan (out[(size_t) k])) << inputs[(size_t) k];
                else
                    ASSERT_EQ (bitsOf (out[(size_t) k]), bitsOf (single))
                        << inputs[(size_t) k] << " at " << k << ", length " << n;
            }
        }
}

TEST (FastMath, tanhOfAPairHasTheBitsOfEachChannelAlone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // 7.905311f rounds to the clamp's edge itself and 7.9053116f to the next float above it.
    const float awkward[] = { 0.0f, -0.0f, 7.905311f, -7.905311f, 7.9053116f, 1.0e-40f, -3.0e38f, inf, -inf, nan };

    const auto check = [&] (float left, float right) {
        float l = left, r = right;
        fastTanhPair (l, r);
        const float soloLeft = fastTanh (left), soloRight = fastTanh (right);
        if (std::isnan (soloLeft))
            EXPECT_TRUE (std::isnan (l)) << left;
        else
            EXPECT_EQ (bitsOf (l), bitsOf (soloLeft)) << left;
        if (std::isnan (soloRight))
            EXPECT_TRUE (std::isnan (r)) << right;
        else
            EXPECT_EQ (bitsOf (r), bitsOf (soloRight)) << right;
    };

    // The channels get opposite signs and different sizes, so they reach the clamp at different
    // times: with left at 7.0, right is already beyond it at -9.1. A clamp decided for both
    // channels together would show here.
    for (int i = -900000; i <= 900000; i += 7)
        check ((float) i * 1.0e-5f, (float) -i * 1.3e-5f);
    // Every awkward value meets every other, so a NaN or infinity in one channel must not disturb
    // its neighbour.
    for (float a : awkward)
        for (float b : awkward)
            check (a, b);
}

TEST (FastMath, exponentialMatchesTheLibraryFromTheLoudestToTheFaintestDecay)
{
    // Every reduction interval, both ends of the range, and the points where the rounding to the
    // nearest power of two changes its mind.
    double worst = 0.0;
    for (int i = -700000; i <= 700000; ++i)
    {
        // The small term shifts the points off an even grid. It is zero at both ends, as 700000
        // divides by 7, so x stays within ±700.
        const double x = i * 1.0e-3 + 1.0e-7 * (i % 7);
        // The error is relative because the results run from about 1e-304 to 1e304.
        worst = std::max (worst, std::abs (fastExp (x) / std::exp (x) - 1.0));
    }
    for (int k = -1000; k <= 1000; ++k)
        for (const double offset : { -1.0e-12, 0.0, 1.0e-12 })
        {
            // Halfway between multiples of ln 2 the nearest power of two changes: for k = 0, just
            // below 0.3466 rounds to 0 and just above it to 1.
            const double x = (k + 0.5) * 0.6931471805599453 + offset;
            worst = std::max (worst, std::abs (fastExp (x) / std::exp (x) - 1.0));
        }
    EXPECT_LT (worst, 1e-11);

    struct Case { double x, expected; };
    // Below the tested range the result is exactly zero, although exp (-700.5) still fits in a
    // double. The cutoff therefore has to lie between -700, which must be accurate, and -700.5.
    const Case exactly[] = { { 0.0, 1.0 }, { -700.5, 0.0 }, { -1.0e300, 0.0 },
                             { -std::numeric_limits<double>::infinity(), 0.0 } };
    for (const auto& c : exactly)
        EXPECT_EQ (fastExp (c.x), c.expected) << c.x;
}
