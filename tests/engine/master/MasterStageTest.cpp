#include "support/EngineFixture.h"
#include "support/TransportReference.h"

#include <cmath>

using transportReference::beforeMaster;

namespace
{
constexpr int beat = 24000; // samples per beat at 120 BPM and 48 kHz

/** The master delay's time in samples: `before` until sample `change`, where it crossfades to
    `after` over `fade` samples, reading both times meanwhile. */
struct DelayTime
{
    double before, after;
    size_t change;
    int fade;
};

/** The master delay as a ping-pong of two lines: each line is fed by the dry input of its side and the
    other line's echo times the feedback; what comes back is scaled by the send. */
void pingPong (const std::vector<float>& dryLeft, const std::vector<float>& dryRight, const DelayTime& time,
               float send, float feedback, std::vector<float>& left, std::vector<float>& right)
{
    const size_t n = dryLeft.size();
    std::vector<float> lineLeft (n), lineRight (n);

    // The lines hold nothing from before the first sample.
    auto read = [] (const std::vector<float>& line, size_t now, size_t distance) {
        return distance == 0 || distance > now ? 0.0f : line[now - distance];
    };
    auto tap = [&] (const std::vector<float>& line, size_t now, double delaySamples) {
        const auto whole = (size_t) std::floor (delaySamples);
        const auto fraction = (float) (delaySamples - (double) whole);
        return read (line, now, whole) * (1.0f - fraction) + read (line, now, whole + 1) * fraction;
    };
    auto echo = [&] (const std::vector<float>& line, size_t now) {
        if (now < time.change)
            return tap (line, now, time.before);
        const auto remaining = (int) std::max<ptrdiff_t> (0, (ptrdiff_t) time.fade - (ptrdiff_t) (now - time.change));
        const float weight = (float) remaining / (float) time.fade;
        return tap (line, now, time.after) * (1.0f - weight) + tap (line, now, time.before) * weight;
    };

    left.assign (n, 0.0f);
    right.assign (n, 0.0f);
    for (size_t i = 0; i < n; ++i)
    {
        const float echoLeft = echo (lineLeft, i);
        const float echoRight = echo (lineRight, i);
        lineLeft[i] = echoRight * feedback + dryLeft[i];
        lineRight[i] = echoLeft * feedback + dryRight[i];
        left[i] = dryLeft[i] + echoLeft * send;
        right[i] = dryRight[i] + echoRight * send;
    }
}

/** A hard-left hit's dry signal before the master stage: what comes out before its first echo,
    which it must have ended well before. */
void takeDryHit (const Render& out, double delaySamples, float gain, std::vector<float>& dryLeft,
                 std::vector<float>& dryRight)
{
    dryLeft.assign (out.left.size(), 0.0f);
    dryRight.assign (out.left.size(), 0.0f);
    const auto dryLength = (size_t) delaySamples;
    for (size_t i = 0; i < dryLength; ++i)
    {
        dryLeft[i] = beforeMaster (out.left[i], gain);
        ASSERT_EQ (out.right[i], 0.0f) << i;
    }
    ASSERT_GT (std::abs (dryLeft[200]), 1e-3f);
    ASSERT_EQ (dryLeft[dryLength - 1000], 0.0f);
}

double threeQuartersOfABeat (double sampleRate, float bpm)
{
    return sampleRate * 60.0 / bpm * 0.75;
}
} // namespace

using MasterOutput = EngineFixture;

TEST_F (MasterOutput, masterAtZeroLeavesOnlyTheClickAtItsOwnLevel)
{
    struct Case
    {
        float master, clickLevel;
        bool beatOn;
    };
    const Case cases[] = {
        { 0.0f, 0.1f, true },  { 0.0f, 0.3f, true },  { 0.0f, 0.0f, true },
        { 0.2f, 0.1f, false }, { 1.0f, 0.1f, false },
    };

    for (int step : { 0, 4, 8, 12 })
        setStep (0, step, 1.0f, 1.0f);
    for (int step : { 2, 6 })
        setStep (1, step, 1.0f, 1.0f);
    set ("delay", 0.5f);
    set ("metronome", 1.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("master " + std::to_string (c.master) + ", click level " + std::to_string (c.clickLevel));
        for (int voice : { 0, 1 })
            set (Radir::id (voice, "level"), c.beatOn ? 0.75f : 0.0f);
        set ("master", c.master);
        set ("clickLevel", c.clickLevel);
        set ("run", 0.0f);
        prepare();
        set ("run", 1.0f);

        const int numSamples = 2 * beat + 5000;
        const auto out = render (numSamples, 512);

        std::vector<float> expected ((size_t) numSamples, 0.0f);
        for (int b = 0; b <= 2; ++b)
        {
            const auto click = transportReference::click (b == 0 ? 1800.0 : 1200.0, get ("clickLevel"), sampleRate, 5000);
            std::copy (click.begin(), click.end(), expected.begin() + b * beat);
        }

        for (size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_NEAR (out.left[i], expected[i], 1e-6f) << i;
            ASSERT_NEAR (out.right[i], expected[i], 1e-6f) << i;
        }
    }
}

TEST_F (MasterOutput, delayPingPongsBetweenTheSidesAtThreeQuartersOfABeat)
{
    soloShortVoice (0);
    set (Radir::id (0, "pan"), -1.0f); // the dry hit is on the left only
    set ("delay", 0.5f);
    set ("feedback", 0.6f);

    for (float bpm : { 120.0f, 110.0f })
    {
        SCOPED_TRACE ("bpm " + std::to_string (bpm));
        set ("bpm", bpm);
        prepare();

        const double delaySamples = threeQuartersOfABeat (sampleRate, get ("bpm"));
        const int numSamples = (int) (3.0 * delaySamples) + 13000;

        radir->auditionTriggers[0] = 1;
        const auto out = render (numSamples, 512);

        // Before the first echo the output is the dry hit alone; it has ended well before.
        const float gain = get ("master");
        std::vector<float> dryLeft, dryRight;
        takeDryHit (out, delaySamples, gain, dryLeft, dryRight);
        if (HasFatalFailure())
            return;

        std::vector<float> expectedLeft, expectedRight;
        pingPong (dryLeft, dryRight, { delaySamples, delaySamples, (size_t) numSamples, 1 }, get ("delay"),
                  get ("feedback"), expectedLeft, expectedRight);

        for (size_t i = 0; i < (size_t) numSamples; ++i)
        {
            ASSERT_NEAR (beforeMaster (out.left[i], gain), expectedLeft[i], 2e-6f) << i;
            ASSERT_NEAR (beforeMaster (out.right[i], gain), expectedRight[i], 2e-6f) << i;
        }
    }
}

TEST_F (MasterOutput, echoesKeepTheirTimeOnceTheLinesHaveFilledAndWrapped)
{
    // Two seconds of line fill up a little after 96000 samples; the echoes go on long after that,
    // through a tempo change or none.
    struct Case
    {
        float bpm, laterBpm;
    };
    const Case cases[] = { { 110.0f, 110.0f }, { 110.0f, 130.0f }, { 120.0f, 97.0f } };

    soloShortVoice (0);
    set (Radir::id (0, "pan"), -1.0f);
    set ("delay", 0.5f);
    set ("feedback", 0.7f);
    const int change = 200 * 512, numSamples = change + 80 * 512;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("bpm " + std::to_string (c.bpm) + " then " + std::to_string (c.laterBpm));
        set ("bpm", c.bpm);
        prepare();
        const double before = threeQuartersOfABeat (sampleRate, get ("bpm"));

        radir->auditionTriggers[0] = 1;
        auto out = render (change, 512);
        set ("bpm", c.laterBpm);
        out.append (render (numSamples - change, 512));

        const float gain = get ("master");
        std::vector<float> dryLeft, dryRight;
        takeDryHit (out, before, gain, dryLeft, dryRight);
        if (HasFatalFailure())
            return;

        std::vector<float> expectedLeft, expectedRight;
        const DelayTime time { before, threeQuartersOfABeat (sampleRate, get ("bpm")), (size_t) change,
                               (int) std::floor (0.01 * sampleRate) };
        pingPong (dryLeft, dryRight, time, get ("delay"), get ("feedback"), expectedLeft, expectedRight);

        float latest = 0.0f;
        for (size_t i = 0; i < (size_t) numSamples; ++i)
        {
            ASSERT_NEAR (beforeMaster (out.left[i], gain), expectedLeft[i], 2e-6f) << i;
            ASSERT_NEAR (beforeMaster (out.right[i], gain), expectedRight[i], 2e-6f) << i;
            if (i >= (size_t) change)
                latest = std::max (latest, std::abs (expectedLeft[i]) + std::abs (expectedRight[i]));
        }
        EXPECT_GT (latest, 1e-3f); // the echoes still sound after the change
    }
}

TEST_F (MasterOutput, masterChangesRampOverFiveMilliseconds)
{
    soloShortVoice (0);
    set (Radir::id (0, "decay"), 0.55f);

    // The same hit twice: once as it is, once with "master" pulled down to 0 in the middle.
    auto play = [this] (bool pullDown) {
        set ("master", 0.75f);
        prepare();
        radir->auditionTriggers[0] = 1;
        auto out = render (2000, 500);
        if (pullDown)
            set ("master", 0.0f);
        return render (400, 400);
    };
    const auto steady = play (false);
    const auto ramped = play (true);

    const int rampLength = (int) std::floor (0.005 * sampleRate);
    for (int i = 0; i < 400; ++i)
    {
        const float sum = beforeMaster (steady.left[(size_t) i], 0.75f);
        const float gain = 0.75f * (1.0f - (float) std::min (i + 1, rampLength) / (float) rampLength);
        ASSERT_NEAR (ramped.left[(size_t) i], std::tanh (gain * sum), 1e-6f) << i;
    }
    ASSERT_GT (std::abs (steady.left[100]), 0.01f);
}

/** Renders a short loud hit into the master delay, applies an action at sample 1000 and reports the
    loudest output in the echo's first 1000 samples and after the first 2 ms. */
class MasterDelayTail : public EngineFixture
{
protected:
    using Midi = std::vector<std::pair<int, juce::MidiMessage>>;

    static constexpr int delaySamples = 18000; // three quarters of a beat at 120 BPM
    static constexpr int hitLength = 1250; // a quarter period into the second cycle of the 48 Hz kick: loud

    void SetUp() override
    {
        EngineFixture::SetUp();
        soloShortVoice (0);
        setStep (0, 0, 1.0f, 1.0f);
        set ("delay", 0.5f);
    }

    /** Starts the hit by the transport or, when stopped, by a hit request. */
    void playHit (bool running)
    {
        set ("run", 0.0f);
        prepare();
        if (running)
            set ("run", 1.0f);
        else
            radir->auditionTriggers[0] = 1;
        render (hitLength, 500);
    }

    void measure (const Midi& midi, float& echo, float& afterDeclick)
    {
        const auto out = render (2 * delaySamples, 512, midi);
        const int declick = (int) (0.002 * sampleRate);
        echo = afterDeclick = 0.0f;
        for (int i = declick; i < 2 * delaySamples; ++i)
        {
            const float value = std::abs (out.left[(size_t) i]) + std::abs (out.right[(size_t) i]);
            if (i >= delaySamples - hitLength && i < delaySamples)
                echo = std::max (echo, value);
            afterDeclick = std::max (afterDeclick, value);
        }
    }
};

TEST_F (MasterDelayTail, stoppingKeepsTheTail)
{
    struct Case
    {
        const char* name;
        Midi midi;
    };
    const Case cases[] = {
        { "stopping the transport", {} },
        { "all notes off", { { 0, juce::MidiMessage::allNotesOff (1) } } },
        { "all sound off", { { 0, juce::MidiMessage::allSoundOff (3) } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        playHit (true);
        if (c.midi.empty())
            set ("run", 0.0f);

        float echo, afterDeclick;
        measure (c.midi, echo, afterDeclick);
        EXPECT_GT (echo, 1e-3f);
    }
}

TEST_F (MasterDelayTail, resetsEmptyIt)
{
    for (auto* request : { &radir->transportReset, &radir->kitReset })
    {
        SCOPED_TRACE (request == &radir->kitReset ? "kit reset" : "transport reset");
        playHit (false);
        *request = true;

        float echo, afterDeclick;
        measure ({}, echo, afterDeclick);
        EXPECT_EQ (afterDeclick, 0.0f);
    }
}

TEST_F (MasterDelayTail, aStopWithAResetLeavesNothingInIt)
{

    // The Stop action (and a state restore while playing) stops the transport and resets in one block.
    for (auto* request : { &radir->transportReset, &radir->kitReset })
    {
        SCOPED_TRACE (request == &radir->kitReset ? "kit reset" : "transport reset");
        playHit (true);
        set ("run", 0.0f);
        *request = true;

        float echo, afterDeclick;
        measure ({}, echo, afterDeclick);
        EXPECT_EQ (afterDeclick, 0.0f);
    }
}
