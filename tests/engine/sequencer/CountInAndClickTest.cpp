/*
 * Checks the click that counts in a recording, marks the beats as a metronome and sounds on its
 * own while the transport is stopped. The fixture puts voice 0 on steps 0 and 4, so an onset is
 * either one of those hits or a click, and expectClick() judges a click's pitch, level and decay
 * from the samples alone. Beat numbers count from the start of the pattern, which makes count-in
 * beats negative. A count-in needs record to be on when run goes on or the transport is reset.
 */
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int beat = 24000; // samples per beat at 120 BPM and 48 kHz
// About 42 ms, some five times the 8 ms decay, yet far shorter than a beat, so one window holds
// one click.
constexpr int clickCheckLength = 2000;

double clickFrequency (int beatNumber)
{
    // The remainder of a negative number is negative or zero in C++, so 4 is added before the
    // second one: beat -4 gives 0 and the high pitch, beat -3 gives 1 and the low one.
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

    /** Checks the click of a beat that starts at the given sample, from what the output shows: the
        same on both channels, a sine from silence at the bar's pitch (counted from its upward zero
        crossings), at the click level, falling to 1/e in 8 ms. */
    void expectClick (const Render& out, int startSample, int beatNumber)
    {
        SCOPED_TRACE ("click of beat " + std::to_string (beatNumber) + " at sample " + std::to_string (startSample));
        // A failed ASSERT leaves this helper before the iterators below could run past the end of
        // the output; the calling test goes on.
        ASSERT_LE ((size_t) (startSample + clickCheckLength), out.left.size());
        const auto first = out.left.begin() + startSample;
        const std::vector<float> click (first, first + clickCheckLength);
        for (int m = 0; m < clickCheckLength; ++m)
            ASSERT_EQ (out.right[(size_t) (startSample + m)], click[(size_t) m]) << m;

        EXPECT_EQ (click[0], 0.0f);
        EXPECT_GT (click[1], 0.0f);

        const double frequency = clickFrequency (beatNumber);
        int upwardCrossings = 0;
        // The silent first sample isn't below zero, so the start of the click isn't counted. 2000
        // samples hold 75 cycles at 1800 Hz and 50 at 1200 Hz.
        for (size_t m = 1; m < click.size(); ++m)
            upwardCrossings += click[m - 1] < 0.0f && click[m] >= 0.0f ? 1 : 0;
        EXPECT_NEAR (upwardCrossings, frequency * clickCheckLength / sampleRate, 1.0);

        // The peak of one cycle, beginning `seconds` into the click.
        const auto period = (int) std::ceil (sampleRate / frequency);
        const auto peakFrom = [&] (double seconds)
        {
            const auto begin = click.begin() + (int) (seconds * sampleRate);
            float peak = 0.0f;
            std::for_each (begin, begin + period, [&] (float y) { peak = std::max (peak, std::abs (y)); });
            return (double) peak;
        };
        const double quarterPeriod = 0.25 / frequency;
        // The first peak comes a quarter period in, when the decay has already begun: at 1800 Hz
        // it is about 0.983 of the click level.
        EXPECT_NEAR (peakFrom (0.0), get ("clickLevel") * std::exp (-quarterPeriod / 0.008), 0.01 * get ("clickLevel"));
        // 8 ms is 14.4 cycles at 1800 Hz, so this window starts mid-cycle; the tolerance covers
        // where its peak falls.
        EXPECT_NEAR (peakFrom (0.008) / peakFrom (0.0), std::exp (-1.0), 0.02);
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
            // Each reading is taken at the end of a beat and still shows the count that beat began
            // with: 4, 3, 2, 1, 0 for one bar.
            expectedCountdown.push_back (std::max (beats - b, 0));
        }
        EXPECT_EQ (countdown, expectedCountdown);

        std::vector<int> expectedOnsets;
        for (int b = 0; b <= beats; ++b)
            expectedOnsets.push_back (b * beat + 1); // clicks on every count-in beat, then step 0 at beat 0
        EXPECT_EQ (out.onsets(), expectedOnsets);

        for (int b = 0; b < beats; ++b)
            expectClick (out, b * beat, b - beats);

        // The render ends just where step 4 would start, so step 0 is the one hit in it.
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
    // Five beats take the transport through the four of the count-in and one of the pattern.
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
    // With the pattern's hits off, the onsets below can only be clicks.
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

    // Switching on again begins a new bar at once: the high click falls on the first sample,
    // wherever the earlier beat had got to.
    set ("metronome", 1.0f);
    out = render (clickCheckLength, 512);
    expectClick (out, 0, 0);
}
