/*
 * Checks which clock drives the transport, reported as 0 for the internal clock, 1 for the host's
 * and 2 when sync is on but the host gives no usable position, and which tempo goes with it. The
 * tests set parameters and, where needed, the fake play head, render some blocks, then read the
 * engine's atomics and the onsets in the audio. An onset shows one sample after its hit starts, so
 * a hit on sample 0 is expected at 1.
 */
#include "support/EngineFixture.h"

#include <cmath>
#include <limits>

using ClockSource = EngineFixture;

TEST_F (ClockSource, hostReportsDecideTheClockSourceAndTheTempoInUse)
{
    struct Case
    {
        const char* name;
        float sync;
        bool playHead, positionAvailable;
        std::optional<double> ppq, hostTempo;
        int source;
        std::optional<double> tempo; // none: the "bpm" parameter
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // 2^40 and 2^40 + 1 are both exact in a double, so the cases sit right on the bound and one
    // beat past it.
    const double farAway = std::ldexp (1.0, 40);

    const Case cases[] = {
        { "sync off ignores the host", 0.0f, true, true, 1.0, 100.0, 0, {} },
        { "sync at one half counts as off", 0.5f, true, true, 1.0, 100.0, 0, {} },
        { "sync above one half counts as on", 0.6f, true, true, 1.0, 100.0, 1, 100.0 },
        { "host position and tempo", 1.0f, true, true, 1.0, 100.0, 1, 100.0 },
        { "host tempo below 20 gives 20", 1.0f, true, true, 0.0, 10.0, 1, 20.0 },
        { "host tempo above 400 gives 400", 1.0f, true, true, 0.0, 900.0, 1, 400.0 },
        { "host tempo not a number", 1.0f, true, true, 0.0, nan, 1, {} },
        { "host tempo infinite", 1.0f, true, true, 0.0, infinity, 1, {} },
        { "host without tempo", 1.0f, true, true, 0.0, {}, 1, {} },
        { "negative host position", 1.0f, true, true, -3.0, 100.0, 1, 100.0 },
        { "host position at 2^40 beats", 1.0f, true, true, farAway, 100.0, 1, 100.0 },
        { "host position at -2^40 beats", 1.0f, true, true, -farAway, 100.0, 1, 100.0 },
        { "no play head", 1.0f, false, true, 1.0, 100.0, 2, {} },
        { "play head without position", 1.0f, true, false, 1.0, 100.0, 2, {} },
        { "position without quarter notes", 1.0f, true, true, {}, 100.0, 2, {} },
        { "quarter notes not a number", 1.0f, true, true, nan, 100.0, 2, {} },
        { "quarter notes infinite", 1.0f, true, true, -infinity, 100.0, 2, {} },
        { "quarter notes beyond 2^40", 1.0f, true, true, farAway + 1.0, 100.0, 2, {} },
        { "quarter notes beyond -2^40", 1.0f, true, true, -farAway - 1.0, 100.0, 2, {} },
    };

    // 133 is neither a host tempo nor a limit in the table, so a case that should fall back to the
    // parameter can't pass with the host's tempo.
    set ("bpm", 133.0f);
    setStep (0, 0, 1.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set ("sync", c.sync);
        playHead.available = c.positionAvailable;
        playHead.ppq = c.ppq;
        playHead.bpm = c.hostTempo;
        playHead.isPlaying = true;
        radir->setPlayHead (c.playHead ? &playHead : nullptr);
        prepare();

        render (64, 64);
        EXPECT_EQ (radir->clockSource.load(), c.source);
        EXPECT_EQ (radir->hostBpm.load(), (float) c.tempo.value_or (get ("bpm")));
        EXPECT_EQ (radir->playing.load(), c.source == 1) << "run is off, the host plays";
    }
}

TEST_F (ClockSource, internalTempoIsStoredEveryBlock)
{
    // There is no prepare() between the tempos: each change has to reach hostBpm within a single
    // block of 16 samples.
    for (float bpm : { 240.0f, 40.0f, 97.5f })
    {
        set ("bpm", bpm);
        render (16, 16);
        EXPECT_EQ (radir->hostBpm.load(), get ("bpm"));
        EXPECT_EQ (radir->clockSource.load(), 0);
    }
}

TEST_F (ClockSource, withoutAHostPositionTheInternalClockFollowsRun)
{
    soloShortVoice (0);
    setShortHits (0, { 0, 1 });
    set ("sync", 1.0f);
    prepare();

    set ("run", 1.0f);
    auto out = render (6100, 512);
    EXPECT_EQ (radir->clockSource.load(), 2);
    EXPECT_TRUE (radir->playing.load());
    // At 120 BPM and 48 kHz a sixteenth lasts 6000 samples, which puts step 1 at 6001.
    EXPECT_EQ (out.onsets(), (std::vector<int> { 1, 6001 }));

    set ("run", 0.0f);
    // These samples are thrown away so that the tail of a voice still sounding at the stop doesn't
    // count in the peak below.
    render (1000, 512);
    out = render (12000, 512);
    EXPECT_FALSE (radir->playing.load());
    EXPECT_EQ (out.peak(), 0.0f);
}

TEST_F (ClockSource, theHostsPlayStateWinsOverRunAndItsPositionShowsWhileStopped)
{
    soloShortVoice (0);
    setShortHits (0, { 10 });
    set ("sync", 1.0f);
    set ("run", 1.0f);
    radir->setPlayHead (&playHead);
    prepare();

    // Stopped at beat 6.6 of a one-bar pattern: the position display shows step 10 (beat 2.6).
    playHead.ppq = 6.6;
    playHead.bpm = 120.0;
    playHead.isPlaying = false;
    auto out = render (2000, 512);
    EXPECT_FALSE (radir->playing.load());
    EXPECT_EQ (radir->transportStep.load(), 10);
    // The host's position reaches transportStep even while stopped, but no step is playing, so
    // currentStep stays at -1.
    EXPECT_EQ (radir->currentStep.load(), -1);
    EXPECT_EQ (out.peak(), 0.0f);

    set ("run", 0.0f);
    // Beat 6.6 lies 0.4 into step 10, so step 11 is 3600 samples away, beyond this render.
    out = renderWithHost (1000, 512, 6.6, 120.0);
    EXPECT_TRUE (radir->playing.load());
    EXPECT_EQ (out.onsets(), (std::vector<int> { 1 })) << "the host starts inside step 10, which plays at once";
}
