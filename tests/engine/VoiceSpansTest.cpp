#include "support/EngineFixture.h"
#include "support/SoundRenders.h"

#include <limits>

// Between two samples where control acts, each voice renders a whole span by itself and the
// master stage follows over the mix. In blocks of one sample every span is one sample long, so
// each control action meets the voices, the click and the output fade exactly at its own sample:
// every other block size must give the very same samples.

namespace
{
using Midi = std::vector<std::pair<int, juce::MidiMessage>>;

const std::vector<int> blockSizes { 5, 333, 512, 4096 };

juce::MidiMessage noteOn (int voice) { return juce::MidiMessage::noteOn (1, Radir::notes[voice], (juce::uint8) 100); }

/** Notes that land inside spans, a closed hat that chokes an open hat three samples after it,
    and an all-notes-off that drops the waiting humanized hits and fades everything out. */
const Midi notes { { 1234, noteOn (5) },      { 5000, noteOn (4) },  { 5003, noteOn (3) },
                   { 9001, noteOn (0) },      { 9001, noteOn (8) },  { 17011, juce::MidiMessage::allNotesOff (1) },
                   { 17500, noteOn (10) },    { 26003, noteOn (1) } };
} // namespace

class VoiceSpans : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        set ("bpm", 400.0f);
        set ("swing", 0.35f);
        set ("humanize", 1.0f);
        set ("metronome", 1.0f);

        // Open and closed hats in turn, so that chokes fall where humanize moves them.
        for (int step = 0; step < 16; step += 2)
        {
            setStep (4, step, 1.0f);
            setStep (3, step + 1, 1.0f);
        }

        // A voice whose LFO moves every sample, and one whose effect chain works.
        set (Radir::id (1, "mod1Target"), 1.0f);
        set (Radir::id (1, "mod1Depth"), 0.4f);
        set (Radir::id (2, "fxDelay"), 0.3f);

        // The LFO's voice through styled stages, and a styled kit bus: their chains run stage
        // after stage over each span.
        set (Radir::id (1, "fxChorusStyle"), 2.0f);
        set (Radir::id (1, "fxChorus"), 0.5f);
        set (Radir::id (1, "fxPhaser"), 0.4f);
        set (Radir::id (1, "fxReverbStyle"), 1.0f);
        set (Radir::id (1, "fxReverb"), 0.3f);
        set ("kit_fxDelayStyle", 2.0f);
        set ("kit_fxDelay", 0.3f);
        set ("kit_fxCrush", 0.2f);
        set ("kit_fxCompressor", 0.5f);
        set ("kit_saturation", 0.3f);
        for (int step : { 0, 5, 11 })
        {
            setStep (1, step, 1.0f);
            setStep (2, step + 2, 1.0f);
        }
    }
};

TEST_F (VoiceSpans, everyBlockSizeRendersTheSamplesOfOneSampleBlocks)
{
    struct Case
    {
        const char* what;
        bool running;
        bool hostClock;
        bool countIn;
        int numSamples;
    };
    const Case cases[] {
        { "internal clock", true, false, false, 30000 },
        { "count-in of one bar, then the pattern", true, false, true, 43200 },
        { "host clock", true, true, false, 30000 },
        { "stopped, the practice click", false, false, false, 30000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        set ("run", c.running ? 1.0f : 0.0f);
        set ("sync", c.hostClock ? 1.0f : 0.0f);
        set ("record", c.countIn ? 1.0f : 0.0f);
        set ("countIn", c.countIn ? 1.0f : 0.0f);

        const auto renderIn = [&] (int blockSize) {
            prepare();
            return c.hostClock ? renderWithHost (c.numSamples, blockSize, 1.3, 333.0) : render (c.numSamples, blockSize, notes);
        };

        const auto reference = renderIn (1);
        ASSERT_GT (reference.peak(), 0.1f);
        for (int blockSize : blockSizes)
        {
            SCOPED_TRACE ("block size " + std::to_string (blockSize));
            EXPECT_EQ (soundRenders::differenceDb (reference, renderIn (blockSize)), -std::numeric_limits<double>::infinity());
        }
    }
}

TEST_F (VoiceSpans, styledVoicesOfEverySourceAndFilterRenderTheSamplesOfOneSampleBlocks)
{
    // A styled voice synthesises its span ahead of its declick and drives it in one tanh loop:
    // the library's where a crusher lies ahead (the kit's, or the voice's own), else the fast one.
    struct Sound
    {
        int voice;
        const char* field;
        float value;
    };
    const Sound sounds[] { { 0, "synth", 1.0f },      { 2, "filterMode", 1.0f }, { 3, "filterMode", 2.0f },
                           { 5, "model", 1.0f },      { 7, "filterMode", 3.0f }, { 8, "model", 3.0f },
                           { 9, "filterEnv", 0.5f },  { 6, "fxCrush", 0.4f } };
    for (const auto& s : sounds)
        set (Radir::id (s.voice, s.field), s.value);

    for (int v = 0; v < numVoices; ++v)
    {
        set (Radir::id (v, "mod1Target"), 1.0f); // pitch
        set (Radir::id (v, "mod1Depth"), 0.3f);
        set (Radir::id (v, "mod2Target"), 2.0f); // cutoff
        set (Radir::id (v, "mod2Depth"), 0.3f);
        set (Radir::id (v, "fxChorusStyle"), 2.0f);
        set (Radir::id (v, "fxChorus"), 0.5f);
        set (Radir::id (v, "decay"), 0.025f); // notes end inside spans
        for (int step = v % 3; step < 16; step += 3)
            setStep (v, step, 1.0f);
    }

    for (const bool kitCrusher : { true, false })
    {
        SCOPED_TRACE (kitCrusher ? "the kit's crusher ahead" : "no kit crusher");
        set ("kit_fxCrush", kitCrusher ? 0.2f : 0.0f);

        const auto renderIn = [&] (int blockSize) {
            prepare();
            return render (20000, blockSize, notes);
        };
        const auto reference = renderIn (1);
        ASSERT_GT (reference.peak(), 0.05f);
        for (int blockSize : blockSizes)
        {
            SCOPED_TRACE ("block size " + std::to_string (blockSize));
            EXPECT_EQ (soundRenders::differenceDb (reference, renderIn (blockSize)), -std::numeric_limits<double>::infinity());
        }
    }
}
