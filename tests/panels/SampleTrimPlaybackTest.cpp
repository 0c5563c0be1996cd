#include "support/SampleEditorPage.h"
#include "support/TestSamples.h"

#include <cmath>

/** The sample editor on screen with a prepared processor: trims dragged in the waveform decide
    what the next hit plays. */
class WaveformTrimPlayback : public SampleEditorPage
{
protected:
    void SetUp() override
    {
        SampleEditorPage::SetUp();
        radir->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        radir->releaseResources();
        SampleEditorPage::TearDown();
    }

    /** The first and last output samples of a hit of voice 0 that are clearly not silent. */
    std::pair<int, int> heardSpan()
    {
        radir->auditionTriggers[0].exchange (1);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        int first = -1, last = -1;
        for (int offset = 0; offset < 7168; offset += 512)
        {
            block.clear();
            radir->processBlock (block, midi);
            for (int i = 0; i < 512; ++i)
                if (std::abs (block.getSample (0, i)) > 0.01f)
                {
                    if (first < 0)
                        first = offset + i;
                    last = offset + i;
                }
        }
        return { first, last };
    }

    /** Drags the trim nearest `from` to `to`, both sample fractions, in the view at zoom 1. */
    void drag (float from, float to)
    {
        auto& view = waveform();
        const float w = (float) view.getWidth();
        input.press (view, juce::Point<float> (from * w, 100.0f));
        input.dragTo (view, { to * w, 100.0f });
        input.release (view, juce::Point<float> (to * w, 100.0f));
    }
};

TEST_F (WaveformTrimPlayback, aTrimDraggedInTheViewChangesWhatTheVoicePlays)
{
    // 0.1 s: silent for its first half, then a steady level.
    load (0, testSamples::make (2, 4800, [] (int f) { return f < 2400 ? 0.0f : 0.5f; }));
    ASSERT_EQ (probe ("v0_sampleEnabled"), 1.0f);

    const auto whole = heardSpan();
    EXPECT_NEAR (whole.first, 2400, 8) << "the silent half plays first";
    EXPECT_NEAR (whole.second, 4800, 160);

    // START dragged to the middle: the hit begins with the sound.
    drag (0.02f, 0.5f);
    EXPECT_FLOAT_EQ (probe ("v0_sampleStart"), 0.5f);
    const auto fromMiddle = heardSpan();
    EXPECT_LT (fromMiddle.first, 8);
    EXPECT_NEAR (fromMiddle.second, whole.second - 2399, 2);

    // END dragged to three quarters: the hit stops after 1201 frames.
    drag (0.97f, 0.75f);
    EXPECT_FLOAT_EQ (probe ("v0_sampleEnd"), 0.75f);
    const auto trimmed = heardSpan();
    EXPECT_LT (trimmed.first, 8);
    EXPECT_NEAR (trimmed.second, 1201, 160);
    EXPECT_LT (trimmed.second, 1201);
}
