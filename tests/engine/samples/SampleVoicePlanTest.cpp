#include "engine/samples/SampleVoicePlan.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
void expectSameRead (const DrumSample::ReadSpeed& read, const DrumSample::ReadSpeed& expected, double speed)
{
    EXPECT_EQ (read.rows, expected.rows) << speed;
    EXPECT_EQ (read.nextRows, expected.nextRows) << speed;
    EXPECT_EQ (read.sums, expected.sums) << speed;
    EXPECT_EQ (read.nextSums, expected.nextSums) << speed;
    EXPECT_EQ (read.blend, expected.blend) << speed;
    EXPECT_EQ (read.unity, expected.unity) << speed;
}
} // namespace

// A voice keeps the reader's view of its speed between samples; a pitch that moves, comes back or
// turns invalid must never leave it reading with another speed's cutoff.
TEST (SampleVoicePlan, readsEverySpeedWithItsOwnCutoffAsTheSpeedMoves)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double speeds[] = { 1.0, 1.0, 1.0905, 0.65, 1.0905, 2.0, 64.0, 1.0, nan, nan, 1.3, 1.0 };

    SampleVoicePlan plan;
    for (double speed : speeds)
        expectSameRead (plan.readSpeed (speed), DrumSample::ReadSpeed::of (speed), speed);
}

// Between two tables the read blends them; on a table, or beyond the last, it reads one alone.
TEST (SampleVoicePlan, readSpeedBlendsOnlyBetweenTwoTables)
{
    struct Case
    {
        double speed;
        bool blends;
        bool unity;
    };
    const Case cases[] = {
        { 0.5, false, false },   // slower reads the full band
        { 1.0, false, true },
        { 2.0, false, false },   // cutoff 32 of 64: exactly on a table
        { 1.3, true, false },
        { 100.0, false, false }, // below the lowest cutoff
        { std::numeric_limits<double>::quiet_NaN(), false, false },
    };

    for (const auto& c : cases)
    {
        const auto read = DrumSample::ReadSpeed::of (c.speed);
        EXPECT_EQ (read.blend > 0.0f, c.blends) << c.speed;
        EXPECT_LT (read.blend, 1.0f) << c.speed;
        EXPECT_EQ (read.unity, c.unity) << c.speed;
        EXPECT_NE (read.rows, nullptr) << c.speed;
    }
}
