/*
 * Checks that a block without samples is enough to derive the grid from the bars and resolution
 * parameters, clamp the step cursor into it and limit a heard step to its end.
 */
#include "support/EngineFixture.h"

using PatternGeometryInBlocks = EngineFixture;

TEST_F (PatternGeometryInBlocks, barsAndResolutionSetTheGridAndKeepTheCursorInside)
{
    struct Case
    {
        int bars, resolution;
        int stepsPerBar, length;
        int cursorIn, cursorOut;
    };
    // Resolution 0, 1 or 2 gives 8, 16 or 32 steps per bar, and length is that times bars: 3 * 32
    // = 96, so cursor 200 becomes 95.
    const Case cases[] = {
        { 3, 2, 32, 96, 200, 95 }, { 3, 2, 32, 96, 50, 50 }, { 1, 0, 8, 8, 50, 7 },
        { 8, 2, 32, 256, -5, 0 },  { 2, 1, 16, 32, 31, 31 }, { 8, 0, 8, 64, 64, 63 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.bars) + " bars, resolution " + std::to_string (c.resolution));
        set ("bars", (float) c.bars);
        set ("resolution", (float) c.resolution);
        radir->stepCursor = c.cursorIn;
        radir->hearStep = 1000;
        renderEmptyBlock();

        EXPECT_EQ (radir->transportState().stepsPerBar(), c.stepsPerBar);
        EXPECT_EQ (radir->transportState().patternLength(), c.length);
        EXPECT_EQ (radir->stepCursor.load(), c.cursorOut);
        EXPECT_EQ (radir->currentStep.load(), c.length - 1) << "hearing beyond the pattern plays its last step";
    }
}
