/*
 * Checks how a wavetable is built from cycles and how it is read. Cycles are accepted or refused,
 * freed of their offset, limited in level and expanded into eight band-limited levels, and reading
 * then picks a level from the phase increment and interpolates between samples and frames. Test
 * cycles are sums of sines, so the expected values can be computed directly. Several checks demand
 * exact equality, because rebuilt tables and reads that fall on a sample must not drift.
 */
#include "engine/wavetables/CustomTable.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zevividoz::CustomTable;

namespace
{
constexpr int length = CustomTable::cycleLength;

/** Sum of harmonics, each given as {harmonic number, amplitude}, plus a DC offset. */
CustomTable::Cycle harmonics (std::initializer_list<std::pair<int, float>> partials, float dc = 0.0f)
{
    CustomTable::Cycle cycle;
    for (int i = 0; i < length; ++i)
    {
        // Summed in double and rounded once, so the reference adds little error of its own.
        double x = dc;
        for (const auto& [h, a] : partials)
            x += a * std::sin (juce::MathConstants<double>::twoPi * h * i / length);
        cycle[(size_t) i] = (float) x;
    }
    return cycle;
}

// A level holds at least one value more than a cycle; only the part they share is compared.
float largestDifference (const CustomTable::Level& level, const CustomTable::Cycle& expected)
{
    float largest = 0.0f;
    for (int i = 0; i < length; ++i)
        largest = juce::jmax (largest, std::abs (level[(size_t) i] - expected[(size_t) i]));
    return largest;
}

std::unique_ptr<CustomTable> tableOf (std::vector<CustomTable::Cycle> cycles)
{
    auto table = CustomTable::fromCycles (std::move (cycles), "test");
    EXPECT_NE (table, nullptr);
    return table;
}
} // namespace

TEST (CustomTable, fromCyclesAcceptsOneTo256FiniteCycles)
{
    const auto cycle = harmonics ({ { 1, 0.5f } });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto withNaN = cycle;
    // The bad value lies inside the cycle, and a case below puts that cycle third, so a check of
    // first samples or first cycles would not find it.
    withNaN[700] = nan;
    auto withInfinity = cycle;
    withInfinity[0] = -std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* what;
        std::vector<CustomTable::Cycle> cycles;
        bool accepted;
    };
    // 256 and 257 cycles stand on either side of the limit, and an empty list is refused too.
    const Case cases[] = {
        { "none", {}, false },
        { "one", { cycle }, true },
        { "256", std::vector<CustomTable::Cycle> (256, cycle), true },
        { "257", std::vector<CustomTable::Cycle> (257, cycle), false },
        { "NaN in a later cycle", { cycle, cycle, withNaN }, false },
        { "infinity", { withInfinity }, false },
    };

    for (const auto& c : cases)
    {
        const auto table = CustomTable::fromCycles (c.cycles, "Drawn cycle");
        EXPECT_EQ (table != nullptr, c.accepted) << c.what;
        if (table != nullptr)
        {
            EXPECT_EQ (table->name, "Drawn cycle");
            EXPECT_EQ (table->frames.size(), c.cycles.size());
            EXPECT_EQ (table->cycles.size(), c.cycles.size());
        }
    }
}

TEST (CustomTable, removesTheOffsetAndScalesOnlyLoudCyclesDown)
{
    struct Case
    {
        const char* what;
        CustomTable::Cycle cycle;
        CustomTable::Cycle expected;
    };
    // The offset goes before the peak is measured. The loud cycle runs from -7 to 1; without its
    // mean of -3 the peak is 4, so it is divided by 4. Measured first, the peak would be 7 and the
    // result about 0.57. The quiet cycle loses its 0.2 but is not raised to 1.
    const Case cases[] = {
        { "constant becomes silence", harmonics ({}, 0.7f), harmonics ({}) },
        { "quiet keeps its level", harmonics ({ { 1, 0.5f } }, 0.2f), harmonics ({ { 1, 0.5f } }) },
        { "loud is scaled to peak 1", harmonics ({ { 2, 4.0f } }, -3.0f), harmonics ({ { 2, 1.0f } }) },
    };

    for (const auto& c : cases)
    {
        const auto table = tableOf ({ c.cycle });
        CustomTable::Level stored {};
        // Copied into a level only because the comparison takes one; the extra last value stays
        // zero and is not looked at.
        std::copy (table->cycles[0].begin(), table->cycles[0].end(), stored.begin());
        EXPECT_LT (largestDifference (stored, c.expected), 1.0e-5f) << c.what;
    }
}

// A kit stores a table's normalised cycles and rebuilds the table from them; normalising again
// must not move a single value, or every save of a restored kit would differ from the one before.
TEST (CustomTable, rebuildingFromItsOwnCyclesKeepsThemExactly)
{
    // The fixed seed repeats the same cycles on every run.
    juce::Random random (1234);
    std::vector<CustomTable::Cycle> cycles (CustomTable::maxFrames);
    for (auto& cycle : cycles)
    {
        const float offset = random.nextFloat() * 2.0f - 1.0f;
        // Scales from 0 to 3 give cycles that must be turned down as well as cycles that keep
        // their level, so both paths are rebuilt.
        const float scale = random.nextFloat() * 3.0f;
        for (auto& x : cycle)
            x = offset + scale * (random.nextFloat() * 2.0f - 1.0f);
    }

    const auto table = tableOf (cycles);
    const auto rebuilt = tableOf (table->cycles);
    // Compared exactly, without a tolerance, as even a change in the last bit would alter a saved
    // kit.
    for (size_t c = 0; c < cycles.size(); ++c)
        ASSERT_EQ (rebuilt->cycles[c], table->cycles[c]) << "cycle " << c;
}

// Level k keeps harmonics 1 .. 2^k, so each level drops the partials above it.
TEST (CustomTable, buildsBandLimitedLevels)
{
    const auto cycle = harmonics ({ { 1, 0.4f }, { 3, 0.3f }, { 100, 0.2f }, { 300, 0.1f } });
    const auto levels = CustomTable::build (cycle);

    // Harmonic 3 first appears at level 2, which reaches 4, and harmonic 100 at level 7, which
    // reaches 128. Harmonic 300 lies above every level and never appears.
    const CustomTable::Cycle expected[CustomTable::numLevels] = {
        harmonics ({ { 1, 0.4f } }),
        harmonics ({ { 1, 0.4f } }),
        harmonics ({ { 1, 0.4f }, { 3, 0.3f } }),
        harmonics ({ { 1, 0.4f }, { 3, 0.3f } }),
        harmonics ({ { 1, 0.4f }, { 3, 0.3f } }),
        harmonics ({ { 1, 0.4f }, { 3, 0.3f } }),
        harmonics ({ { 1, 0.4f }, { 3, 0.3f } }),
        harmonics ({ { 1, 0.4f }, { 3, 0.3f }, { 100, 0.2f } }),
    };

    for (int k = 0; k < CustomTable::numLevels; ++k)
    {
        EXPECT_LT (largestDifference (levels[(size_t) k], expected[k]), 1.0e-4f) << "level " << k;
        // One value past the cycle repeats its first, so interpolation after the last sample meets
        // the start of the cycle.
        EXPECT_EQ (levels[(size_t) k][length], levels[(size_t) k][0]) << "level " << k;
    }
}

TEST (CustomTable, readPicksTheLevelFromTheIncrement)
{
    const auto table = tableOf ({ harmonics ({ { 1, 0.4f }, { 5, 0.3f }, { 60, 0.2f } }) });

    struct Case
    {
        double increment;
        int level;
    };
    // The expected level is the highest whose top harmonic times the increment stays below 0.45.
    // For 0.2, level 1 gives 0.4 and level 2 would give 0.8. Reaching 0.45 exactly is already too
    // much, so 0.225 stays at level 0 and 0.45 / 64 at level 5. The sign is ignored, and a zero
    // increment gets the fullest level.
    const Case cases[] = {
        { 0.3, 0 }, { 0.225, 0 }, { 0.2, 1 }, { 0.1, 2 }, { 0.45 / 64.0, 5 }, { 0.005, 6 },
        { 0.45 / 128.0, 6 }, { 0.001, 7 }, { 0.0, 7 }, { -0.001, 7 }, { -0.3, 0 },
    };

    // A cycle has 1024 samples, so j / length is exact in binary and falls right on a sample; the
    // read can then equal the stored value exactly.
    for (const auto& c : cases)
        for (int j : { 0, 17, 512, 1000 })
            EXPECT_EQ (table->read ((double) j / length, c.increment, 0.0f),
                       table->frames[0][(size_t) c.level][(size_t) j])
                << c.increment << " at " << j;
}

TEST (CustomTable, readInterpolatesBetweenSamplesAndFrames)
{
    const auto table = tableOf ({ harmonics ({ { 1, 0.8f } }), harmonics ({ { 2, 0.4f } }) });
    // Level 7 is the one picked by the increment of 0.001 used throughout this test.
    const auto& first = table->frames[0][7];
    const auto& second = table->frames[1][7];

    // Halfway between samples 100 and 101 of frame 0.
    EXPECT_FLOAT_EQ (table->read (100.5 / length, 0.001, 0.0f), 0.5f * (first[100] + first[101]));

    // Morph 0.5 on two frames is their average; morph is clamped.
    for (int j : { 3, 250, 900 })
    {
        const double phase = (double) j / length;
        EXPECT_FLOAT_EQ (table->read (phase, 0.001, 0.5f), 0.5f * (first[(size_t) j] + second[(size_t) j]));
        EXPECT_EQ (table->read (phase, 0.001, 1.0f), second[(size_t) j]);
        EXPECT_EQ (table->read (phase, 0.001, 7.0f), second[(size_t) j]);
        EXPECT_EQ (table->read (phase, 0.001, -2.0f), first[(size_t) j]);
        EXPECT_EQ (table->read (phase + 3.0, 0.001, 0.0f), first[(size_t) j]) << "whole cycles wrap";
    }

    // With a single frame morph changes nothing.
    const auto single = tableOf ({ harmonics ({ { 3, 0.5f } }) });
    EXPECT_EQ (single->read (0.3, 0.001, 0.0f), single->read (0.3, 0.001, 0.9f));
}

TEST (CustomTable, readStaysInsideTheTableForAnyInput)
{
    // Built ahead of the guard below, since building a table allocates.
    const auto table = tableOf ({ harmonics ({ { 1, 0.8f } }, 0.0f), harmonics ({ { 1, -0.8f } }) });
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // A phase just below zero leaves a fraction that rounds to a whole cycle.
    RealtimeGuard guard;
    // Subtracting the floor of -1.0e-20 gives 1.0 after rounding, not a value below it. That would
    // point at sample 1024, so it has to come out as sample 0.
    EXPECT_EQ (table->read (-1.0e-20, 0.001, 0.0f), table->frames[0][7][0]);
    EXPECT_NEAR (table->read (std::nextafter (0.0, -1.0), 0.001, 0.0f), table->frames[0][7][0], 1.0e-6f);
    // No particular value is expected for these phases, only a finite one.
    for (double phase : { nan, 1.0e300, -1.0e300 })
        EXPECT_TRUE (std::isfinite (table->read (phase, 0.01, 0.5f))) << phase;
    EXPECT_TRUE (std::isfinite (table->read (0.25, nan, std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE (guard.clean());

    EXPECT_EQ (CustomTable().read (0.25, 0.01, 0.5f), 0.0f) << "a table without frames is silent";
}
