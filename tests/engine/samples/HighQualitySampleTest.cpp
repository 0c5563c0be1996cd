#include "engine/samples/HighQualitySample.h"

#include "support/TestSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using testSamples::make;

std::shared_ptr<const HighQualitySample> buildAll (std::shared_ptr<const DrumSample> sample, DrumSample::Trim trim)
{
    auto cache = HighQualitySample::build (std::move (sample), trim, [] { return false; });
    EXPECT_NE (cache, nullptr);
    return cache;
}

/** Level L's frame l stands for region frame l · 2^L; a level's middle frame is far enough from
    both ends that no edge reaches it on a long enough region. */
float middleOf (const HighQualitySample& cache, int level)
{
    return cache.levels[(size_t) level - 1].getSample (0, cache.levelLength (level) / 2);
}

constexpr int longRegion = 1 << 20;
} // namespace

TEST (HighQualitySample, everyLevelHalvesTheOneBelowRoundingUp)
{
    struct Case { int regionLength; int lengths[HighQualitySample::numLevels]; };
    const Case cases[] = {
        { 2, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
        { 1000, { 500, 250, 125, 63, 32, 16, 8, 4, 2, 1, 1, 1 } },
        { 4097, { 2049, 1025, 513, 257, 129, 65, 33, 17, 9, 5, 3, 2 } },
    };

    for (const auto& c : cases)
    {
        const auto sample = make (2, c.regionLength + 20, [] (int f) { return (float) f / 10000.0f; });
        const auto cache = buildAll (sample, { 10, 10 + c.regionLength });
        ASSERT_NE (cache, nullptr);
        ASSERT_EQ (cache->levels.size(), (size_t) HighQualitySample::numLevels);
        EXPECT_EQ (cache->levelLength (0), c.regionLength);

        for (int level = 1; level <= HighQualitySample::numLevels; ++level)
        {
            EXPECT_EQ (cache->levelLength (level), c.lengths[level - 1]) << c.regionLength << " level " << level;
            EXPECT_EQ (cache->levels[(size_t) level - 1].getNumChannels(), 2);
        }
    }
}

TEST (HighQualitySample, decimationKeepsDcAndStraightLinesInPlace)
{
    // A symmetric filter of DC gain 1 passes a straight line unchanged, so every level's frame l
    // must hold the region's frame start + l · 2^L exactly where the line has it.
    const int start = 1000;
    const auto dc = buildAll (make (1, start + longRegion, [] (int) { return 0.7f; }), { start, start + longRegion });
    const auto line = buildAll (make (1, start + longRegion, [] (int f) { return (float) f / longRegion; }),
                                { start, start + longRegion });
    ASSERT_NE (dc, nullptr);
    ASSERT_NE (line, nullptr);

    for (int level = 1; level <= HighQualitySample::numLevels; ++level)
    {
        EXPECT_NEAR (middleOf (*dc, level), 0.7, 1e-5) << level;

        const int frame = line->levelLength (level) / 2;
        const double source = (double) (start + ((juce::int64) frame << level)) / longRegion;
        EXPECT_NEAR (middleOf (*line, level), source, 1e-5) << level;
    }
}

TEST (HighQualitySample, decimationPassesTheLowBandAndStopsWhatWouldAlias)
{
    struct Case { double cyclesPerFrame; double gain, tolerance; };
    const Case cases[] = {
        { 0.05, 1.0, 1e-3 },
        { 0.1, 1.0, 1e-3 },
        { 0.3, 0.0, 1e-3 }, // would fold to 0.4 of the halved rate
        { 0.4, 0.0, 1e-3 },
    };

    for (const auto& c : cases)
    {
        auto tone = [&] (int f) { return (float) std::sin (juce::MathConstants<double>::twoPi * c.cyclesPerFrame * f); };
        const auto cache = buildAll (make (1, 20000, tone), { 0, 20000 });
        ASSERT_NE (cache, nullptr);

        // Away from the edges, frame l of level 1 is the tone at frame 2l scaled by the gain.
        const auto& level1 = cache->levels[0];
        for (int l = 100; l < 9900; l += 7)
            ASSERT_NEAR (level1.getSample (0, l), c.gain * tone (2 * l), c.tolerance) << c.cyclesPerFrame << " at " << l;
    }
}

TEST (HighQualitySample, theReadKernelSpansTwiceThirtyTwoTimesTheRemainingSpeedInTaps)
{
    // Reading a constant level beyond its ends shows how far the kernel reaches: with n taps on
    // each side, frames h - n + 1 .. h + n are touched, so the read stays non-zero until h = -n
    // before the start and h = length + n - 2 after the end.
    struct Case { int level; double speed; int n; };
    const Case cases[] = {
        { 0, 0.5, 32 }, { 0, 1.0, 32 }, { 0, 1.5, 48 }, { 0, 2.0, 64 }, { 0, 5.0, 64 },
        { 2, 4.0, 32 }, { 3, 12.0, 48 },
    };

    const int start = 300;
    const auto cache = buildAll (make (2, 5000, [] (int) { return 1.0f; }), { start, 4800 });
    ASSERT_NE (cache, nullptr);

    for (const auto& c : cases)
    {
        const int length = cache->levelLength (c.level);
        auto heard = [&] (int h) {
            const double position = start + (h + 0.5) * std::ldexp (1.0, c.level);
            const auto frame = cache->readLevel (position, c.speed, c.level);
            EXPECT_EQ (frame.left, -frame.right);
            return frame.left != 0.0f;
        };

        int first = 0, last = length - 1;
        while (heard (first - 1))
            --first;
        while (heard (last + 1))
            ++last;

        EXPECT_EQ (first, -c.n) << "level " << c.level << " speed " << c.speed;
        EXPECT_EQ (last, length + c.n - 2) << "level " << c.level << " speed " << c.speed;
    }
}

TEST (HighQualitySample, readChoosesTheLevelAndBlendsJustBelowEachHalving)
{
    juce::Random random (7);
    const auto cache = buildAll (make (1, 100000, [&] (int) { return random.nextFloat() - 0.5f; }), { 0, 100000 });
    ASSERT_NE (cache, nullptr);

    // speed, the level read, the weight of the next level up (smoothstep of (remaining - 1.8) · 5).
    struct Case { double speed; int level; float weight; };
    const Case cases[] = {
        { 0.5, 0, 0.0f }, { 1.0, 0, 0.0f }, { 1.8, 0, 0.0f }, { 1.9, 0, 0.5f }, { 1.96, 0, 0.896f },
        { 2.0, 1, 0.0f }, { 3.8, 1, 0.5f }, { 4.0, 2, 0.0f }, { 4096.0, 12, 0.0f }, { 100000.0, 12, 0.0f },
    };

    for (const auto& c : cases)
        for (double position : { 40000.0, 51234.25 })
        {
            const auto low = cache->readLevel (position, c.speed, c.level);
            const auto high = c.weight > 0.0f ? cache->readLevel (position, c.speed, c.level + 1) : low;
            const auto frame = cache->read (position, c.speed);
            EXPECT_NEAR (frame.left, low.left + c.weight * (high.left - low.left), 1e-6) << c.speed;
        }
}

TEST (HighQualitySample, aBuildStopsAtTheFirstCancelAndReturnsNothing)
{
    const auto sample = make (2, 100000, [] (int f) { return (float) (f % 100) / 100.0f; });

    for (int cancelAt : { 1, 3, 40 })
    {
        int asked = 0;
        const auto cache = HighQualitySample::build (sample, { 0, 100000 }, [&] { return ++asked == cancelAt; });
        EXPECT_EQ (cache, nullptr) << cancelAt;
        EXPECT_EQ (asked, cancelAt) << "no more work after the cancel";
    }
}

TEST (HighQualitySample, readsNothingForPositionsThatAreNotNumbers)
{
    const auto cache = buildAll (make (1, 1000, [] (int) { return 1.0f; }), { 0, 1000 });
    ASSERT_NE (cache, nullptr);

    for (double position : { std::nan (""), 1e300, -1e300, std::numeric_limits<double>::infinity() })
        for (double speed : { 1.0, std::nan (""), 1e12 })
        {
            const auto frame = cache->read (position, speed);
            EXPECT_EQ (frame.left, 0.0f);
            EXPECT_EQ (frame.right, 0.0f);
        }
}
