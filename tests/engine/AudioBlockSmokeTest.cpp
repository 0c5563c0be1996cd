/*
 * Renders 96000 samples of one voice on four steps and checks the level and exactly four hits.
 */
#include "support/EngineFixture.h"

using AudioBlockSmoke = EngineFixture;

TEST_F (AudioBlockSmoke, defaultBeatSounds)
{
    for (int s : { 0, 4, 8, 12 })
        setStep (0, s, 1.0f);
    set ("run", 1.0f);
    auto out = render (48000 * 2);
    EXPECT_GT (out.peak(), 0.05f);
    EXPECT_LE (out.peak(), 1.0f);
    EXPECT_EQ (radir->hitCounters[0].load(), 4);
}
