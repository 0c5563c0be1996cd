#include "support/EngineFixture.h"
#include "support/SoundRenders.h"

#include <cmath>
#include <limits>

// Silence costs nothing: once a hit's tails have died away under the silence floor the units
// sleep and whole blocks are written as zeros. What must hold is that no tail is cut while it
// can still be heard, that a unit wakes exactly as a cleared one, and that what keeps time (an
// LFO, the tremolo, the delay's place) keeps it through the skipped blocks.

namespace
{
using Midi = std::vector<std::pair<int, juce::MidiMessage>>;

const Midi kick { { 100, juce::MidiMessage::noteOn (1, Radir::notes[0], (juce::uint8) 110) } };

/** A kick through the master delay's echoes and the kit bus's low cut: tails of several seconds. */
struct EchoingKit
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();

    EchoingKit()
    {
        set ("delay", 0.4f);
        set ("feedback", 0.3f);
        set ("kit_highpass", 120.0f);
    }

    void set (const juce::String& parameterID, float plain)
    {
        auto* parameter = radir->parameters.getParameter (parameterID);
        ASSERT_NE (parameter, nullptr) << parameterID;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** Free-running modulation: a pitch LFO on the kick and the kit bus's tremolo. */
    void keepTime()
    {
        const auto lfo = [] (const char* field) { return Radir::id (0, juce::String ("mod1") + field); };
        set (lfo ("Target"), 1.0f);
        set (lfo ("Depth"), 0.5f);
        set (lfo ("Rate"), 3.3f);
        set (lfo ("Sync"), 0.0f);
        set (lfo ("Retrigger"), 0.0f);
        set ("kit_tremolo", 0.7f);
        set ("kit_tremoloRate", 2.3f);
    }

    void prepare()
    {
        radir->setRateAndBufferSizeDetails (48000.0, 512);
        radir->prepareToPlay (48000.0, 512);
    }

    Render render (int seconds, const Midi& midi = {}) { return renderBlocks (*radir, seconds * 48000, 512, midi); }

    bool asleep() const
    {
        bool voices = true;
        for (int v = 0; v < numVoices; ++v)
            voices = voices && radir->voiceEffectsOf (v).isAsleep();
        return voices && radir->masterStage().delayIsAsleep() && radir->kitEffectBus().isAsleep();
    }
};
} // namespace

TEST (SilentBlock, aStoppedInstrumentSleepsFromItsFirstBlock)
{
    EchoingKit kit;
    kit.prepare();
    EXPECT_EQ (kit.render (1).peak(), 0.0f);
    EXPECT_TRUE (kit.asleep());
}

TEST (SilentBlock, tailsFadeUnderTheFloorBeforeTheUnitsSleep)
{
    EchoingKit kit;
    kit.prepare();
    const auto out = kit.render (10, kick);

    ASSERT_GT (out.peak(), 0.05f);
    auto lastSound = (int) out.left.size() - 1;
    while (lastSound >= 0 && out.left[(size_t) lastSound] == 0.0f && out.right[(size_t) lastSound] == 0.0f)
        --lastSound;
    ASSERT_LT (lastSound, (int) out.left.size() - 48000) << "the echoes never went quiet";

    // The last tenth of a second before the zeros is far below hearing: nothing was cut short.
    float before = 0.0f;
    for (int i = std::max (0, lastSound - 4800); i <= lastSound; ++i)
        before = std::max ({ before, std::abs (out.left[(size_t) i]), std::abs (out.right[(size_t) i]) });
    EXPECT_LT (before, 1.0e-6f);
    EXPECT_TRUE (kit.asleep());
}

TEST (SilentBlock, aSleepingKitWakesAsAFreshOne)
{
    EchoingKit woken, fresh;
    woken.prepare();
    fresh.prepare();
    woken.render (10, kick);
    ASSERT_TRUE (woken.asleep());

    const auto again = woken.render (3, kick);
    EXPECT_GT (again.peak(), 0.05f);
    EXPECT_LE (soundRenders::differenceDb (again, fresh.render (3, kick)), -120.0);
}

// Blocks carrying a MIDI message that plays nothing take the sample-by-sample path; empty ones
// are skipped whole. Both must leave the LFO, the tremolo and the delay where they would be.
TEST (SilentBlock, skippedBlocksKeepTime)
{
    EchoingKit skipped, walked;
    for (auto* kit : { &skipped, &walked })
    {
        kit->keepTime();
        kit->prepare();
    }

    Midi pressures;
    for (int at = 0; at < 2 * 48000; at += 512)
        pressures.push_back ({ at, juce::MidiMessage::channelPressureChange (1, 0) });
    skipped.render (2);
    walked.render (2, pressures);

    const auto a = skipped.render (1, kick), b = walked.render (1, kick);
    EXPECT_GT (a.peak(), 0.01f);
    EXPECT_EQ (soundRenders::differenceDb (a, b), -std::numeric_limits<double>::infinity());
}

// A sleeping effect chain is not handed the same settings again every block, nor a silent voice
// its control targets or its LFOs, and parameters that did not change are not read again at all.
// Settings changed while they sleep - one value alone, or a whole restored state - must still
// reach them within the block, and a second of silence later they play a hit exactly as a kit
// that had them from the start.
TEST (SilentBlock, settingsChangedWhileAChainSleepsReachIt)
{
    using Values = std::vector<std::pair<juce::String, float>>;
    const auto lfo = [] (const char* field) { return Radir::id (0, juce::String ("mod1") + field); };
    const Values pitchLfoWithoutDepth { { lfo ("Target"), 1.0f }, { lfo ("Rate"), 4.0f }, { lfo ("Sync"), 0.0f } };

    struct Change
    {
        const char* what;
        Values values;
        Values everyKit = {}; // set in every kit from the start
        bool restored = false; // reaches the sleeping kit as a state restored from a kit that has it
    };
    const Change changes[] = {
        { "voice delay", { { Radir::id (0, "fxDelay"), 0.5f } } },
        { "voice reverb and its room", { { Radir::id (0, "fxReverb"), 0.6f }, { Radir::id (0, "fxRoom"), 0.9f } } },
        { "styled chorus", { { Radir::id (0, "fxChorus"), 0.7f }, { Radir::id (0, "fxChorusStyle"), 2.0f } } },
        { "styled echo and the tempo", { { Radir::id (0, "fxDelay"), 0.4f }, { Radir::id (0, "fxDelayStyle"), 1.0f }, { "bpm", 97.0f } } },
        { "kit reverb", { { "kit_fxReverb", 0.6f } } },
        { "kit trim and width", { { "kit_trim", -9.0f }, { "kit_width", 0.2f } } },
        { "voice tune, decay and cutoff", { { Radir::id (0, "tune"), 5.0f }, { Radir::id (0, "decay"), 0.9f }, { Radir::id (0, "cutoff"), 900.0f } } },
        { "voice LFO on the pitch", { { Radir::id (0, "mod1Target"), 1.0f }, { Radir::id (0, "mod1Depth"), 0.8f }, { Radir::id (0, "mod1Rate"), 4.0f }, { Radir::id (0, "mod1Sync"), 0.0f } } },
        { "voice cutoff alone", { { Radir::id (0, "cutoff"), 900.0f } } },
        { "voice LFO depth alone", { { lfo ("Depth"), 0.8f } }, pitchLfoWithoutDepth },
        { "kit trim alone", { { "kit_trim", -9.0f } } },
        { "restored voice echo, cutoff and LFO depth and kit reverb",
          { { Radir::id (0, "fxDelay"), 0.5f }, { Radir::id (0, "cutoff"), 900.0f }, { lfo ("Depth"), 0.8f }, { "kit_fxReverb", 0.6f } },
          pitchLfoWithoutDepth, true },
    };

    for (const auto& change : changes)
    {
        EchoingKit slept, fresh, unchanged;
        const auto apply = [] (EchoingKit& kit, const Values& values) {
            for (const auto& [parameterID, value] : values)
                kit.set (parameterID, value);
        };

        for (auto* kit : { &slept, &fresh, &unchanged })
            apply (*kit, change.everyKit);
        apply (fresh, change.values);
        for (auto* kit : { &slept, &fresh, &unchanged })
            kit->prepare();
        slept.render (10, kick);
        ASSERT_TRUE (slept.asleep()) << change.what;

        if (change.restored)
        {
            juce::MemoryBlock state;
            fresh.radir->getStateInformation (state);
            slept.radir->setStateInformation (state.getData(), (int) state.getSize());
        }
        else
        {
            apply (slept, change.values);
        }
        for (auto* kit : { &slept, &fresh, &unchanged })
            kit->render (1);

        const auto again = slept.render (3, kick);
        EXPECT_LE (soundRenders::differenceDb (again, fresh.render (3, kick)), -120.0) << change.what;
        EXPECT_GT (soundRenders::differenceDb (again, unchanged.render (3, kick)), -40.0) << change.what << " was heard";
    }
}
