#include "support/EngineFixture.h"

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
