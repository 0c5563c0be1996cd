#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/ValueBox.h"

#include <algorithm>

namespace
{
/** The first sample where a render leaves the dry one; -1 when they are the same. The effects
    add their echo to the dry signal, so everything before it is the dry hit to the sample. */
int echoOnset (const std::vector<float>& output, const std::vector<float>& dry)
{
    for (size_t i = 0; i < output.size(); ++i)
        if (output[i] != dry[i])
            return (int) i;
    return -1;
}
} // namespace

class EffectsRackRender : public EditorFixture
{
protected:
    void SetUp() override
    {
        radir->setRateAndBufferSizeDetails (48000.0, blockSize);
        radir->prepareToPlay (48000.0, blockSize);

        // Kick 1 alone, short enough to end long before any echo.
        for (int v = 0; v < numVoices; ++v)
            probe.set (Radir::id (v, "level"), v == 0 ? 0.75f : 0.0f);
        probe.set (Radir::id (0, "decay"), 0.025f);
        probe.set (Radir::id (0, "pitchEnv"), 0.0f);
    }

    /** Plays Kick 1 with the rack's Hit and renders 30,000 samples of the left channel. */
    std::vector<float> hitAndRender()
    {
        radir->transportReset.store (true);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        radir->processBlock (buffer, midi);

        input.click (*findById (editor->content.voiceFx, "fx-hit"));
        std::vector<float> output;
        while (output.size() < 30000)
        {
            radir->processBlock (buffer, midi);
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return output;
    }

    static constexpr int blockSize = 500;
    ParameterProbe probe { radir->parameters };
};

TEST_F (EffectsRackRender, aDelayTurnedOnInEitherRackEchoesTheHitAtItsTime)
{
    auto& window = open (true);
    window.content.setPage (MainPage::voiceFx);
    auto& drumRack = window.content.voiceFx;
    auto& kitRack = window.content.kitFx.rack;

    const auto dry = hitAndRender();
    const auto sounding = (int) (std::find_if (dry.begin(), dry.end(), [] (float x) { return x != 0.0f; }) - dry.begin());
    ASSERT_LT (sounding, 10) << "the hit sounds at the block's start";
    EXPECT_EQ (echoOnset (hitAndRender(), dry), -1) << "the same hit renders the same";

    // The drum's synced eighth at 120 bpm: 0.25 s.
    typeValue (*drumRack.controls[9], "50%");
    EXPECT_FLOAT_EQ (probe (Radir::id (0, "fxDelay")), 0.5f);
    EXPECT_EQ (echoOnset (hitAndRender(), dry), sounding + 12000);

    // A quarter instead: 0.5 s.
    drumRack.divisionPicker.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (echoOnset (hitAndRender(), dry), sounding + 24000);
    typeValue (*drumRack.controls[9], "0%");

    // The kit's delay, unsynced at 100 ms.
    window.content.setPage (MainPage::kitFx);
    input.click (kitRack.tempoSyncButton);
    EXPECT_EQ (probe ("kit_fxDelaySync"), 0.0f);
    window.content.timerCallback();
    ASSERT_TRUE (kitRack.controls[10]->isEnabled());
    typeValue (*kitRack.controls[10], "100 ms");
    typeValue (*kitRack.controls[9], "40%");
    window.content.setPage (MainPage::voiceFx);
    EXPECT_NEAR (echoOnset (hitAndRender(), dry), sounding + 4800, 1) << "a typed time reads between two samples";
}
