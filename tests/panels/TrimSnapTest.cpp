#include "panels/TrimSnap.h"
#include "support/TestSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
/** A mono sample of the given values. */
std::shared_ptr<const DrumSample> sampleOf (const std::vector<float>& values)
{
    return testSamples::make (1, (int) values.size(), [&] (int f) { return values[(size_t) f]; });
}

/** frames of 0.5, with the sign flipping at the listed frames. */
std::vector<float> flipsAt (int frames, std::initializer_list<int> flips)
{
    std::vector<float> values ((size_t) frames, 0.5f);
    float sign = 1.0f;
    for (int f = 0; f < frames; ++f)
    {
        for (int flip : flips)
            if (f == flip)
                sign = -sign;
        values[(size_t) f] = 0.5f * sign;
    }
    return values;
}
} // namespace

TEST (TrimSnap, findsTheNearestCrossingEarlierFirstWithinReach)
{
    const auto values = flipsAt (2000, { 700, 1000, 1004 });
    const float* x = values.data();
    struct Case { int centre, expected; const char* what; };
    const Case cases[] = {
        { 1000, 1000, "on a crossing" },
        { 1002, 1000, "equal distance: the earlier frame" },
        { 1003, 1004, "the nearer one after" },
        { 900, 1000, "within reach after" },
        { 1259, 1004, "255 frames away, the last frame in reach" },
        { 1260, 1260, "256 frames away: out of reach, the centre stays" },
        { 445, 700, "255 frames before the crossing" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (drumsUI::zeroCrossingNear (x, (int) values.size(), c.centre), c.expected) << c.what;

    // Frame 0 has no predecessor and a NaN product is no crossing.
    const std::vector<float> withNaN { 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f, -0.5f };
    EXPECT_EQ (drumsUI::zeroCrossingNear (withNaN.data(), 5, 0), 4);
}

TEST (TrimSnap, movesEachTrimToACrossingAndKeepsTheirOrder)
{
    // Crossings at 10 and 1990 of 2000 frames: an untrimmed sample snaps inwards, the start
    // forward (frame 0 is never a candidate) and the end back.
    const auto crossings = sampleOf (flipsAt (2000, { 10, 1990 }));
    auto snapped = drumsUI::snapTrims (*crossings, 0.0f, 1.0f);
    ASSERT_TRUE (snapped.start && snapped.end);
    EXPECT_FLOAT_EQ (*snapped.start, 10.0f / 1999.0f);
    EXPECT_FLOAT_EQ (*snapped.end, 1990.0f / 2000.0f);

    // Inside silence every frame crosses (the product is 0): a trim stays on its nearest frame.
    const auto silence = sampleOf (std::vector<float> (2000, 0.0f));
    snapped = drumsUI::snapTrims (*silence, 0.25f, 0.75f);
    EXPECT_FLOAT_EQ (*snapped.start, std::lround (0.25f * 1999.0f) / 1999.0f);
    EXPECT_FLOAT_EQ (*snapped.end, 0.75f);

    // No crossing in reach: each trim goes to the frame nearest its value.
    const auto flat = sampleOf (std::vector<float> (2000, 0.5f));
    snapped = drumsUI::snapTrims (*flat, 0.3001f, 0.7001f);
    EXPECT_FLOAT_EQ (*snapped.start, std::lround (0.3001f * 1999.0f) / 1999.0f);
    EXPECT_FLOAT_EQ (*snapped.end, std::lround (0.7001f * 2000.0f) / 2000.0f);

    // A start that would land on or after the end is left alone, and so is an end that would
    // land on or before the start as just snapped.
    const auto lateCrossing = sampleOf (flipsAt (2000, { 1100 }));
    snapped = drumsUI::snapTrims (*lateCrossing, 0.5f, 0.52f);
    EXPECT_FALSE (snapped.start) << "the start's crossing lies after the end";
    ASSERT_TRUE (snapped.end);
    EXPECT_FLOAT_EQ (*snapped.end, 1100.0f / 2000.0f);

    const auto earlyCrossing = sampleOf (flipsAt (2000, { 950 }));
    snapped = drumsUI::snapTrims (*earlyCrossing, 0.49f, 0.5f);
    ASSERT_TRUE (snapped.start);
    EXPECT_FLOAT_EQ (*snapped.start, 950.0f / 1999.0f);
    EXPECT_FALSE (snapped.end) << "950 / 2000 does not lie after 950 / 1999";
}
