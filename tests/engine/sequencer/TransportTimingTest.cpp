#include "support/EngineFixture.h"
#include "support/TransportReference.h"

using namespace transportReference;

namespace
{
const std::vector<int> blockSizes { 1, 2, 3, 7, 31, 64, 100, 441, 512, 1000, 1024, 2048, 4096 };

/** Even and odd (swung) steps, pairs with one or both halves on. */
const std::vector<int> pattern { 0, 1, 3, 4, 6, 9, 10, 13, 15 };
} // namespace

class TransportTiming : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        soloShortVoice (0);
        setShortHits (0, pattern);
        set ("bpm", 240.0f);
        set ("swing", 0.3f);
    }

    double beatsPerSample (double bpm) const { return bpm / (sampleRate * 60.0); }
};

TEST_F (TransportTiming, internalClockHitsLandOnTheSwingGridForEveryBlockSize)
{
    set ("run", 1.0f);

    const int numSamples = 48000 + 3000 + 100; // one bar at 240 BPM and the first step of the next pass
    const auto expected = hitOnsets (stepStarts (0.0, beatsPerSample (240.0), 16, get ("swing"), numSamples), pattern, 16);
    ASSERT_EQ (expected.size(), pattern.size() + 1);
    ASSERT_EQ (expected[3], 12001); // step 4: one beat at 240 BPM, unswung

    for (int blockSize : blockSizes)
    {
        SCOPED_TRACE ("block size " + std::to_string (blockSize));
        prepare();
        EXPECT_EQ (render (numSamples, blockSize).onsets(), expected);
    }
}

TEST_F (TransportTiming, hostClockHitsLandOnTheSwingGridForEveryBlockSize)
{
    set ("sync", 1.0f);

    // The host's tempo wins over the parameter; it starts inside step 10, which plays at once.
    const double startPpq = 2.6, hostTempo = 150.0;
    const int numSamples = 84480; // 4.4 beats at 150 BPM
    const auto expected = hitOnsets (stepStarts (startPpq, beatsPerSample (hostTempo), 16, get ("swing"), numSamples), pattern, 16);
    ASSERT_GE (expected.size(), 8u);
    ASSERT_EQ (expected.front(), 1);

    for (int blockSize : blockSizes)
    {
        SCOPED_TRACE ("block size " + std::to_string (blockSize));
        prepare();
        EXPECT_EQ (renderWithHost (numSamples, blockSize, startPpq, hostTempo).onsets(), expected);
    }
}

TEST_F (TransportTiming, stepsFollowTheClampedHostTempo)
{
    set ("sync", 1.0f);
    set ("swing", 0.0f);

    struct Case
    {
        double hostTempo;
        int secondStepSample; // a sixteenth note at the clamped tempo
    };
    for (const Case& c : { Case { 900.0, 1800 }, Case { 10.0, 36000 } })
    {
        SCOPED_TRACE (c.hostTempo);
        prepare();
        const int numSamples = c.secondStepSample + 100;
        const auto onsets = renderWithHost (numSamples, numSamples, 0.0, c.hostTempo).onsets();
        EXPECT_EQ (onsets, (std::vector<int> { 1, c.secondStepSample + 1 }));
    }
}

//==============================================================================
/** Pattern length and resolution changes while playing: the transport carries on from the matching
    step, and a change in the middle of a step does not replay that step. */
class TransportResynchronisation : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        soloShortVoice (0);
    }
};

TEST_F (TransportResynchronisation, lengthAndResolutionChangesContinueFromTheMatchingStep)
{
    struct Case
    {
        const char* name;
        bool host;
        int barsBefore, resolutionBefore;
        double changeBeat;
        int barsAfter, resolutionAfter;
        std::vector<int> stepsOn;
        std::vector<int> onsetsAfterChange;
    };

    // 120 BPM: one beat is 24000 samples, a sixteenth 6000 and a thirty-second 3000.
    const Case cases[] = {
        { "2 bars to 1 at beat 6 continue at beat 2", false, 2, 1, 6.0, 1, 1, { 8, 9 }, { 1, 6001 } },
        { "1 bar to 2 at beat 5 continue at beat 1", false, 1, 1, 5.0, 2, 1, { 4 }, { 1 } },
        { "2 bars to 1 inside a step wait for the next step", false, 2, 1, 6.125, 1, 1, { 8, 9 }, { 3001 } },
        { "16 to 32 steps inside a step wait for the next step", false, 1, 1, 1.6, 1, 2, { 12, 13 }, { 601 } },
        { "host: 16 to 32 steps inside a step wait for the next step", true, 1, 1, 1.6, 1, 2, { 12, 13 }, { 601 } },
        { "host: 1 bar to 2 inside a step wait for the next step", true, 1, 1, 5.125, 2, 1, { 4, 20, 21 }, { 3001 } },
    };

    const std::vector<int> usedSteps { 4, 8, 9, 12, 13, 20, 21 };
    const double beatsPerSample = 120.0 / (sampleRate * 60.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (int step : usedSteps)
            setStep (0, step, 0.0f);
        setShortHits (0, c.stepsOn);
        set ("bars", (float) c.barsBefore);
        set ("resolution", (float) c.resolutionBefore);
        set ("sync", c.host ? 1.0f : 0.0f);
        set ("run", c.host ? 0.0f : 1.0f);
        radir->setPlayHead (nullptr);
        prepare();

        const int changeSample = (int) std::lround (c.changeBeat / beatsPerSample);
        if (c.host)
            renderWithHost (changeSample, 1000, 0.0, 120.0);
        else
            render (changeSample, 1000);

        set ("bars", (float) c.barsAfter);
        set ("resolution", (float) c.resolutionAfter);

        const auto after = c.host ? renderWithHost (7000, 500, c.changeBeat, 120.0) : render (7000, 500);
        EXPECT_EQ (after.onsets(), c.onsetsAfterChange);
    }
}

TEST_F (TransportResynchronisation, theMetronomeKeepsCountingBeatsAcrossALengthChange)
{
    set ("metronome", 1.0f);
    prepare();
    set ("run", 1.0f);

    // At beat 5.5 of a one-bar pattern, two bars continue at beat 1.5: the next click is at beat 2.
    render (132000, 1000);
    set ("bars", 2.0f);
    EXPECT_EQ (render (13000, 500).onsets(), (std::vector<int> { 12001 }));
}
