#include "support/EngineFixture.h"
#include "support/TransportReference.h"

namespace
{
constexpr int beat = 24000; // samples per beat at 120 BPM and 48 kHz
constexpr int clickCheckLength = 2000;

double clickFrequency (int beatNumber)
{
    return ((beatNumber % 4) + 4) % 4 == 0 ? 1800.0 : 1200.0; // the first beat of each bar is higher
}
} // namespace

class CountInAndClick : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        soloShortVoice (0);
        setShortHits (0, { 0, 4 });
    }

    /** Checks that a click of the given beat starts at the given sample on both channels. */
    void expectClick (const Render& out, int startSample, int beatNumber)
    {
        SCOPED_TRACE ("click of beat " + std::to_string (beatNumber) + " at sample " + std::to_string (startSample));
        const auto expected = transportReference::click (clickFrequency (beatNumber), get ("clickLevel"), sampleRate,
                                                         clickCheckLength);
        ASSERT_LE ((size_t) (startSample + clickCheckLength), out.left.size());
        for (int m = 0; m < clickCheckLength; ++m)
        {
            ASSERT_NEAR (out.left[(size_t) (startSample + m)], expected[(size_t) m], 1e-6f) << m;
            ASSERT_NEAR (out.right[(size_t) (startSample + m)], expected[(size_t) m], 1e-6f) << m;
        }
    }
};

TEST_F (CountInAndClick, armedRecordingCountsInWithClicksThenPlaysStepZeroOnTheBeat)
{
    for (int bars : { 1, 2 })
    {
        SCOPED_TRACE (std::to_string (bars) + " bar count-in");
        const int beats = 4 * bars;
        set ("run", 0.0f);
        set ("record", 1.0f);
        set ("countIn", (float) bars);
        prepare();
        set ("run", 1.0f);
        const int hitsBefore = radir->hitCounters[0].load();

        Render out;
        std::vector<int> countdown, expectedCountdown;
        for (int b = 0; b <= beats; ++b)
        {
            out.append (render (beat, 4096));
            countdown.push_back (radir->countInBeats.load());
            expectedCountdown.push_back (std::max (beats - b, 0));
        }
        EXPECT_EQ (countdown, expectedCountdown);

        std::vector<int> expectedOnsets;
        for (int b = 0; b <= beats; ++b)
            expectedOnsets.push_back (b * beat + 1); // clicks on every count-in beat, then step 0 at beat 0
        EXPECT_EQ (out.onsets(), expectedOnsets);

        for (int b = 0; b < beats; ++b)
            expectClick (out, b * beat, b - beats);

        EXPECT_EQ (radir->hitCounters[0].load() - hitsBefore, 1) << "step 0 once, nothing during the count-in";
    }
}

TEST_F (CountInAndClick, armingAfterTheStartRecordsAtOnceWithoutCountIn)
{
    set ("countIn", 2.0f);
    prepare();
    set ("run", 1.0f);

    auto out = render (beat / 2, 512);
    set ("record", 1.0f);
    out.append (render (beat, 512));

    EXPECT_EQ (radir->countInBeats.load(), 0);
    EXPECT_EQ (out.onsets(), (std::vector<int> { 1, beat + 1 })) << "steps 0 and 4 on time, no clicks";
}

TEST_F (CountInAndClick, resetWhileRunningCountsInAgainButTheHostClockNever)
{
    set ("record", 1.0f);
    set ("countIn", 1.0f);
    prepare();
    set ("run", 1.0f);
    render (5 * beat, 4096);
    ASSERT_EQ (radir->countInBeats.load(), 0);

    radir->transportReset = true;
    render (100, 100);
    EXPECT_EQ (radir->countInBeats.load(), 4);

    set ("run", 0.0f);
    set ("sync", 1.0f);
    prepare();
    const auto out = renderWithHost (1000, 64, 0.0, 120.0);
    EXPECT_EQ (radir->countInBeats.load(), 0);
    EXPECT_EQ (out.onsets(), (std::vector<int> { 1 })) << "step 0 plays at once with the host clock";
}

TEST_F (CountInAndClick, metronomeClicksEveryBeatWhileRunning)
{
    setStep (0, 0, 0.0f);
    setStep (0, 4, 0.0f);
    set ("metronome", 1.0f);
    prepare();
    set ("run", 1.0f);

    const auto out = render (4 * beat + clickCheckLength, 1000);
    EXPECT_EQ (out.onsets(), (std::vector<int> { 1, beat + 1, 2 * beat + 1, 3 * beat + 1, 4 * beat + 1 }));
    for (int b = 0; b <= 4; ++b)
        expectClick (out, b * beat, b);
}

TEST_F (CountInAndClick, practiceClickWhileStoppedStartsAtItsFirstBarAndStopsWithTheMetronome)
{
    set ("metronome", 1.0f);
    prepare();

    auto out = render (beat + clickCheckLength, 512);
    EXPECT_EQ (out.onsets(), (std::vector<int> { 1, beat + 1 }));
    expectClick (out, 0, 0);
    expectClick (out, beat, 1);
    EXPECT_TRUE (radir->practiceClick.load());

    // Switched off in the middle of a click: the ringing click stops with the next block.
    render (100, 100);
    set ("metronome", 0.0f);
    EXPECT_EQ (render (1000, 500).peak(), 0.0f);
    EXPECT_FALSE (radir->practiceClick.load());

    set ("metronome", 1.0f);
    out = render (clickCheckLength, 512);
    expectClick (out, 0, 0);
}
