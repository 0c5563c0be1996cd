#include "support/EngineFixture.h"
#include "support/SoundRenders.h"

#include <cmath>
#include <limits>

// A synthesised voice whose effect chain has nothing switched on passes its samples through
// inline, decided once per block. A stage switched on while the voice sounds must act from that
// very block, and the blocks before it must be those of a chain left alone.

namespace
{
constexpr int blockSize = 1024; // long enough for the styled chorus's shortest delay

struct SoundingKick
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();

    SoundingKick()
    {
        radir->setRateAndBufferSizeDetails (48000.0, blockSize);
        radir->prepareToPlay (48000.0, blockSize);
    }

    void set (const juce::String& parameterID, float plain)
    {
        auto* parameter = radir->parameters.getParameter (parameterID);
        ASSERT_NE (parameter, nullptr) << parameterID;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    Render render (int blocks, bool hit = false)
    {
        std::vector<std::pair<int, juce::MidiMessage>> midi;
        if (hit)
            midi.push_back ({ 100, juce::MidiMessage::noteOn (1, Radir::notes[0], (juce::uint8) 110) });
        return renderBlocks (*radir, blocks * blockSize, blockSize, midi);
    }
};
} // namespace

TEST (VoiceChainAtRest, aStageSwitchedOnWhileTheVoiceSoundsActsFromThatBlock)
{
    struct Change
    {
        const char* what;
        std::vector<std::pair<juce::String, float>> values;
        bool stereo; // a style takes the voice from its mono path to two channels
    };
    const Change changes[] = {
        { "crusher", { { Radir::id (0, "fxCrush"), 1.0f }, { Radir::id (0, "fxBits"), 4.0f } }, false },
        { "phaser", { { Radir::id (0, "fxPhaser"), 1.0f } }, false },
        { "compressor", { { Radir::id (0, "fxCompressor"), 1.0f }, { Radir::id (0, "fxThreshold"), -40.0f } }, false },
        { "styled chorus", { { Radir::id (0, "fxChorus"), 1.0f }, { Radir::id (0, "fxChorusStyle"), 2.0f },
                             { Radir::id (0, "fxChorusCentre"), 0.001f } }, true },
    };

    for (const auto& change : changes)
    {
        SoundingKick changed, unchanged;
        const auto before = changed.render (4, true);
        ASSERT_GT (before.peak(), 0.05f);
        EXPECT_EQ (soundRenders::differenceDb (before, unchanged.render (4, true)), -std::numeric_limits<double>::infinity())
            << change.what;

        for (const auto& [parameterID, value] : change.values)
            changed.set (parameterID, value);
        const auto after = changed.render (1);
        EXPECT_GT (soundRenders::differenceDb (after, unchanged.render (1)), -60.0)
            << change.what << " was not heard in the block it was switched on";
        if (change.stereo)
        {
            EXPECT_NE (after.left, after.right) << change.what << " stayed mono in the block it was switched on";
        }
    }
}
