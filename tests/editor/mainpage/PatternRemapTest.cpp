/*
 * Checks the code that moves a drum pattern to another number of steps per bar, and the code that
 * finds later bars holding edits. The remap tests fill a lane, pass it to toResolution with the
 * old and new steps per bar, and compare cells of the lane that comes back. The last test hands
 * discoverKnownBars a whole pattern and a bit mask in which bit n stands for bar n.
 */
#include "editor/mainpage/PatternRemap.h"

#include <gtest/gtest.h>

namespace
{
using patternRemap::Lane;

const StepCell cleared { 0.0f, 0.8f, 0.0f, 1.0f, 1.0f, 0.0f };

// The cell order is on, velocity, pitch, two values left at 1, then accent; the tests below that
// index a cell directly rely on it.
StepCell hit (float velocity, bool accent = false, float pitch = 0.0f)
{
    return { 1.0f, velocity, pitch, 1.0f, 1.0f, accent ? 1.0f : 0.0f };
}

Lane emptyLane()
{
    Lane lane;
    lane.fill (cleared);
    return lane;
}
} // namespace

TEST (PatternRemap, aFinerGridKeepsEachHitOnItsBeatAndFillsTheStepsBetweenWithClearedCells)
{
    auto lane = emptyLane();
    lane[5] = hit (0.7f, false, 3.0f);      // bar 0, step 5 of 16
    lane[16 + 15] = hit (0.9f, true);       // bar 1, last step
    lane[7 * 16 + 2] = hit (0.4f);          // bar 7
    lane[8 * 16] = hit (1.0f);              // beyond eight bars: dropped

    // A hit keeps its bar while its offset in the bar doubles: step 31 (bar 1, offset 15) goes to
    // 32 + 30 = 62, and step 114 (bar 7, offset 2) to 7 * 32 + 4 = 228.
    const auto moved = patternRemap::toResolution (lane, 16, 32, cleared);
    for (int s = 0; s < maxSteps; ++s)
    {
        const auto expected = s == 10 ? lane[5] : s == 32 + 30 ? lane[31] : s == 7 * 32 + 4 ? lane[7 * 16 + 2] : cleared;
        EXPECT_EQ (moved[(size_t) s], expected) << "step " << s;
    }

    // From 8 to 32 each step of a bar lands four steps apart.
    auto eighths = emptyLane();
    eighths[3] = hit (0.5f);
    EXPECT_EQ (patternRemap::toResolution (eighths, 8, 32, cleared)[12], eighths[3]);
}

TEST (PatternRemap, aCoarserGridSnapsToTheNearestStepAndKeepsTheFirstStrongestHit)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, StepCell>> cells;
        int oldStepsPerBar, newStepsPerBar;
        int target;
        StepCell expected;
    };
    // Going from 32 to 16 halves the step and rounds a half up, so 9 (4.5) and 10 both land on 5
    // and compete. An accent multiplies the strength by 1.3: 0.8 becomes 1.04 and beats 0.9.
    // Rounding must not leave the bar, so 31 (15.5) goes to 15 and not to 16.
    const Case cases[] = {
        { "an accent makes the later hit stronger", { { 9, hit (0.9f) }, { 10, hit (0.8f, true) } }, 32, 16, 5, hit (0.8f, true) },
        { "without the accent the first stays", { { 9, hit (0.9f) }, { 10, hit (0.8f) } }, 32, 16, 5, hit (0.9f) },
        { "an equal hit later does not win", { { 9, hit (0.6f, false, 1.0f) }, { 10, hit (0.6f, false, 2.0f) } }, 32, 16, 5, hit (0.6f, false, 1.0f) },
        { "a hit beats the empty cell landing after it", { { 1, hit (0.2f) }, { 2, StepCell { 0.0f, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f } } }, 32, 16, 1, hit (0.2f) },
        { "an empty target takes the last empty cell", { { 1, StepCell { 0.0f, 0.2f, 0.0f, 1.0f, 1.0f, 0.0f } }, { 2, StepCell { 0.0f, 0.6f, 0.0f, 1.0f, 1.0f, 0.0f } } }, 32, 16, 1, StepCell { 0.0f, 0.6f, 0.0f, 1.0f, 1.0f, 0.0f } },
        { "a step half way goes to the later target", { { 1, hit (0.5f) } }, 32, 16, 1, hit (0.5f) },
        { "the last step stays in its bar", { { 31, hit (0.5f) } }, 32, 16, 15, hit (0.5f) },
        { "the last steps of a bar of 16 stay in a bar of 8", { { 32 + 15, hit (0.7f) } }, 16, 8, 16 + 7, hit (0.7f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto lane = emptyLane();
        for (const auto& [step, cell] : c.cells)
            lane[(size_t) step] = cell;
        EXPECT_EQ (patternRemap::toResolution (lane, c.oldStepsPerBar, c.newStepsPerBar, cleared)[(size_t) c.target], c.expected);
    }

    EXPECT_FLOAT_EQ (patternRemap::strength (hit (0.8f, true)), 0.8f * 1.3f);
    EXPECT_FLOAT_EQ (patternRemap::strength (hit (0.8f)), 0.8f);
}

TEST (PatternRemap, fromThirtyTwoToEightEveryStepFromSixtyFourOnIsCleared)
{
    Lane lane;
    for (int s = 0; s < maxSteps; ++s)
        lane[(size_t) s] = hit ((float) (s % 7 + 1) / 8.0f, s % 3 == 0);

    // Eight bars of 8 steps fill exactly steps 0 to 63, and as every source step is a hit, none of
    // those may come out empty.
    const auto moved = patternRemap::toResolution (lane, 32, 8, cleared);
    for (int s = 64; s < maxSteps; ++s)
        EXPECT_EQ (moved[(size_t) s], cleared) << s;
    for (int s = 0; s < 64; ++s)
        EXPECT_EQ (moved[(size_t) s][0], 1.0f) << s;
}

TEST (PatternRemap, discoveryMarksLaterBarsThatHoldAnythingButClearedCells)
{
    patternRemap::Pattern pattern ((size_t) numVoices, emptyLane());
    pattern[11][(size_t) (5 * 16 + 3)][1] = 0.81f;          // a velocity edit without a hit
    pattern[2][(size_t) (3 * 16 + 15)][0] = 1.0f;           // a hit
    pattern[7][(size_t) (6 * 16)][2] = 0.000001f;           // too small to count
    pattern[4][(size_t) (1 * 16 + 2)][0] = 1.0f;            // inside the current bars: not looked at

    // Bars 0 and 1 come from the mask passed in; step 83 adds bar 5 and step 63 adds bar 3, which
    // gives 0b101011. Step 96 is off by only a millionth, so bar 6 stays out.
    EXPECT_EQ (patternRemap::discoverKnownBars (pattern, 2, 16, 0b11, cleared), 0b101011);
    EXPECT_EQ (patternRemap::discoverKnownBars (pattern, 4, 16, 0b1111 | 0b10000000, cleared), 0b10101111)
        << "known bars stay known";
    EXPECT_EQ (patternRemap::discoverKnownBars (pattern, 8, 16, 0xff, cleared), 0xff);

    // At 32 steps per bar the same steps lie in other bars.
    EXPECT_EQ (patternRemap::discoverKnownBars (pattern, 1, 32, 0b1, cleared), 0b111);
}
