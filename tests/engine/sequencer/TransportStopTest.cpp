#include "support/ClickMeasure.h"
#include "support/EngineFixture.h"
#include "support/PerformanceProbe.h"

#include <cmath>

namespace
{
using Midi = std::vector<std::pair<int, juce::MidiMessage>>;
}

class TransportStop : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        soloShortVoice (0);
        set (Radir::id (0, "decay"), 0.55f); // still loud when it is stopped
        setStep (0, 0, 1.0f, 1.0f);
    }
};

TEST_F (TransportStop, stopsFadeTheSoundingVoicesOverTwoMilliseconds)
{
    struct Case
    {
        const char* name;
        bool stopRun, kitReset;
        Midi midi;
    };
    const Case cases[] = {
        { "run switched off", true, false, {} },
        { "all notes off", false, false, { { 0, juce::MidiMessage::allNotesOff (2) } } },
        { "all sound off", false, false, { { 0, juce::MidiMessage::allSoundOff (16) } } },
        { "kit reset", false, true, {} },
    };

    const int declick = (int) (0.002 * sampleRate);
    ASSERT_EQ (declick, 96);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The transport plays the hit when it is to be stopped; otherwise a hit request plays it, so that
        // a kit reset does not restart the pattern.
        set ("run", 0.0f);
        prepare();
        if (c.stopRun)
            set ("run", 1.0f);
        else
            radir->auditionTriggers[0] = 1;

        // A quarter period into the third cycle of the 48 Hz kick: near its peak.
        const auto before = render (2250, 512);
        const float last = before.left.back();
        ASSERT_GT (std::abs (last), 0.05f);

        if (c.stopRun)
            set ("run", 0.0f);
        if (c.kitReset)
            radir->kitReset = true;
        const auto after = render (1000, 512, c.midi);

        // From the last output down to silence in a straight line, within one step of the fade.
        for (int i = 0; i < declick; ++i)
        {
            const float ratio = after.left[(size_t) i] / last;
            EXPECT_GE (ratio, (float) (declick - i - 1) / declick - 0.005f) << i;
            EXPECT_LE (ratio, (float) (declick - i + 1) / declick + 0.005f) << i;
            EXPECT_EQ (after.left[(size_t) i], after.right[(size_t) i]) << i;
        }
        for (int i = declick; i < 1000; ++i)
            ASSERT_EQ (after.left[(size_t) i], 0.0f) << i;
    }
}

TEST_F (TransportStop, aStoppedTransportStartsAgainAtStepZero)
{
    soloShortVoice (0);
    setShortHits (0, { 0, 6 });
    prepare();
    set ("run", 1.0f);
    render (6000 * 5 + 300, 512); // into step 5
    EXPECT_TRUE (radir->playing.load());
    EXPECT_EQ (radir->currentStep.load(), 5);

    set ("run", 0.0f);
    render (1000, 512);
    EXPECT_FALSE (radir->playing.load());
    EXPECT_EQ (radir->currentStep.load(), -1);
    EXPECT_EQ (radir->transportStep.load(), 0);

    set ("run", 1.0f);
    EXPECT_EQ (render (6000 * 6 + 100, 512).onsets(), (std::vector<int> { 1, 36001 }));
}

/** A sine voice with reverb, hit at step 1 and still ringing when the transport is stopped or
    restarted from a learned action, with no hit at step 0 to cover a cut. */
class TransportActionFade : public EngineFixture
{
protected:
    static constexpr int voice = 1;
    static constexpr int stepLength = 6000; // a sixteenth at 120 BPM and 48 kHz

    void SetUp() override
    {
        EngineFixture::SetUp();
        for (int v = 0; v < numVoices; ++v)
            set (Radir::id (v, "level"), v == voice ? 0.75f : 0.0f);
        for (int step = 0; step < 16; ++step)
            setStep (voice, step, step == 1 ? 1.0f : 0.0f, 1.0f);

        set (Radir::id (voice, "synth"), 1.0f);
        set (Radir::id (voice, "wave"), 1.0f); // sine
        set (Radir::id (voice, "decay"), 2.0f);
        set (Radir::id (voice, "pitchEnv"), 0.0f);
        set (Radir::id (voice, "fxReverb"), 0.5f);
        prepare();
    }
};

TEST_F (TransportActionFade, stopAndRestartFadeTheOutputInsteadOfClicking)
{
    const int window = (int) (0.05 * sampleRate);
    const PerformanceProbe probe { *radir };

    for (const auto action : { Radir::Action::stop, Radir::Action::restart })
    {
        SCOPED_TRACE (action == Radir::Action::stop ? "stop" : "restart");
        set ("run", 0.0f);
        prepare();
        set ("run", 1.0f);

        // Into step 3: the hit of step 1 and its reverb sound, and the step before the event is
        // measured over the sound alone.
        auto out = render (3 * stepLength + 700, 512);
        const size_t event = out.left.size();
        ASSERT_GT (std::abs (out.left[event - 1]), 0.005f);

        radir->dispatchAction (probe.action (action));
        out.append (render (window + 10, 512));

        for (const auto* channel : { &out.left, &out.right })
        {
            const auto steps = stepsAround (*channel, event, (size_t) window);
            EXPECT_GT (steps.before, 0.0f);
            EXPECT_LE (steps.after, 2.0f * steps.before) << "before " << steps.before << ", after " << steps.after;
        }

        // The fade ends in silence: the stop leaves no tail, the restart no old sound.
        const int declick = radir->kitVoices().declickSamples();
        for (size_t i = event + (size_t) declick; i < out.left.size(); ++i)
            ASSERT_EQ (out.left[i], 0.0f) << i - event;
    }
}
