/*
 * Tests the loaders that give voices a starting sound: whole kits, kick presets and sub presets.
 * The usual path is to scramble the parameters, take a snapshot or open a write log, call one
 * loader, then compare parameters with expected values, defaults or the snapshot. Scrambling has
 * to come first, since a field already at its default could not show whether the loader reset it.
 * The write log has to be opened after the scrambling, so that it holds the loader's writes alone.
 */
#include "Plugin.h"
#include "support/Near.h"
#include "support/ParameterProbe.h"
#include "support/QueuedEvent.h"
#include "support/WriteLog.h"

#include <gtest/gtest.h>

namespace
{
// Endings that follow "mod1" or "mod2" in a field name, so "Rate" is checked as "mod1Rate" and
// "mod2Rate".
const char* const lfoFields[] = { "Target", "Shape", "Rate", "Depth", "Sync", "Division", "Retrigger" };

struct SoundKits : ::testing::Test
{
    // Must stay declared before the probe: members are initialised in declaration order, and the
    // probe is built from this processor's parameters.
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    ParameterProbe value { radir->parameters };

    float at (int voice, const juce::String& field) const { return value (Radir::id (voice, field)); }
    void set (int voice, const juce::String& field, float plain) const { value.set (Radir::id (voice, field), plain); }

    /** Moves every sound, LFO, effect and sample field of a voice away from its default. */
    static void scramble (Radir& target, int voice)
    {
        // Takes values from 0 to 1, so one number such as 0.37 can be given to fields whose plain
        // ranges differ widely.
        auto setNormalised = [&target, voice] (const juce::String& field, float normalised) {
            target.parameters.getParameter (Radir::id (voice, field))->setValueNotifyingHost (normalised);
        };

        for (const char* field : soundFieldNames)
            setNormalised (field, 0.37f);
        for (int lfo = 1; lfo <= 2; ++lfo)
            for (const char* field : lfoFields)
                setNormalised ("mod" + juce::String (lfo) + field, 0.63f);
        for (const auto& row : VoiceEffects::specs)
            setNormalised (row.id, 0.41f);
        for (const auto& row : ExtendedDrumEffects::specs)
            setNormalised (row.id, 0.59f);
        for (const auto& field : Radir::sampleFields)
            setNormalised (field, 1.0f);
        for (const char* field : { "solo", "sampleHQ", "s5pitch" })
            setNormalised (field, 0.8f);
    }

    void scrambleAll() const
    {
        for (int v = 0; v < numVoices; ++v)
            scramble (*radir, v);
        // Two parameters outside the voices get known values, which the kit test reads back to
        // show that a kit load left them alone.
        value.set ("kit_fxReverb", 0.5f);
        value.set ("bpm", 97.0f);
    }

    void expectAt (int voice, const juce::String& field, float expected) const
    {
        EXPECT_TRUE (nearlyEqual (at (voice, field), expected))
            << Radir::id (voice, field) << " is " << at (voice, field) << ", expected " << expected;
    }

    // The default comes from the parameter itself through the probe, so these checks follow along
    // when a default is changed.
    void expectDefault (int voice, const juce::String& field) const
    {
        expectAt (voice, field, value.defaultOf (Radir::id (voice, field)));
    }

    void expectModulationAndEffectsAtDefaults (int voice) const
    {
        for (int lfo = 1; lfo <= 2; ++lfo)
            for (const char* field : lfoFields)
                expectDefault (voice, "mod" + juce::String (lfo) + field);
        for (const auto& row : VoiceEffects::specs)
            expectDefault (voice, row.id);
        for (const auto& row : ExtendedDrumEffects::specs)
            expectDefault (voice, row.id);
    }
};

// One row states that after loading the kit, this field of this voice reads the expected plain
// value. The row { 1, 9, "cutoff", 11000 } means that kit 1 puts the cutoff of voice 9 at 11000.
struct KitValue
{
    int kit;
    int voice;
    const char* field;
    float expected;
};

// Family values of the sound kits as the menu promises them; kit 0 is every default.
const KitValue kitValues[] = {
    { 0, 0, "decay", 0.55f }, { 0, 0, "model", 0.0f }, { 0, 8, "tune", 0.0f }, { 0, 3, "pan", 0.0f },
    { 0, 10, "pitchEnv", 34.0f }, { 0, 11, "model", 1.0f }, { 0, 11, "decay", 1.2f },

    { 1, 0, "decay", 0.72f }, { 1, 10, "decay", 0.72f }, { 1, 0, "pitchEnv", 36.0f }, { 1, 5, "pitchEnv", 16.0f },
    { 1, 9, "decay", 0.32f }, { 1, 1, "decay", 0.23f }, { 1, 8, "decay", 0.13f }, { 1, 4, "decay", 0.4f },
    { 1, 7, "decay", 0.12f }, { 1, 2, "pitchEnv", 5.0f }, { 1, 6, "pitchDecay", 0.028f }, { 1, 3, "character", 0.45f },
    { 1, 3, "snap", 0.2f }, { 1, 9, "cutoff", 11000.0f }, { 1, 8, "tune", 3.0f }, { 1, 3, "pan", -0.12f },
    { 1, 4, "pan", 0.12f }, { 1, 0, "model", 1.0f }, { 1, 11, "model", 1.0f }, { 1, 11, "cutoff", 3500.0f },
    { 1, 11, "pitchEnv", 12.0f },

    { 2, 0, "decay", 0.38f }, { 2, 10, "pitchEnv", 42.0f }, { 2, 1, "pitchDecay", 0.018f }, { 2, 2, "character", 0.65f },
    { 2, 2, "snap", 0.65f }, { 2, 2, "cutoff", 15000.0f }, { 2, 0, "model", 2.0f }, { 2, 0, "filterMode", 0.0f },
    { 2, 3, "pan", -0.12f }, { 2, 4, "pan", 0.12f },

    { 3, 0, "pitchEnv", 14.0f }, { 3, 6, "cutoff", 8500.0f }, { 3, 6, "character", 0.45f }, { 3, 5, "model", 3.0f },

    { 4, 0, "decay", 0.34f }, { 4, 0, "pitchEnv", 24.0f }, { 4, 1, "cutoff", 4500.0f }, { 4, 10, "cutoff", 4500.0f },
    { 4, 1, "filterMode", 1.0f }, { 4, 9, "resonance", 0.35f }, { 4, 9, "filterEnv", 0.45f }, { 4, 7, "character", 0.7f },
    { 4, 7, "model", 4.0f }, { 4, 11, "model", 1.0f }, { 4, 11, "filterMode", 0.0f }, { 4, 11, "cutoff", 3500.0f },
    { 4, 11, "character", 0.12f },
};

// What no starting-sound loader may touch on any voice, beside the steps and the globals.
const char* const untouchedVoiceFields[] = { "mute", "wave", "solo", "sampleStart", "sampleEnd", "sampleFadeIn",
                                             "sampleFadeOut", "sampleReverse", "sampleNormalize", "sampleEnvelope",
                                             "sampleFilter", "sampleHQ", "s5pitch" };
} // namespace

// Scrambles again before each kit, so a value left by the previous kit cannot pass for one the
// current kit wrote. Table rows check the values a kit sets, and the loop over the voices checks
// what must be the same in every kit.
TEST_F (SoundKits, eachKitSetsItsFamilyOverTheDefaults)
{
    for (int kit = 0; kit <= 4; ++kit)
    {
        SCOPED_TRACE ("kit " + std::to_string (kit));
        scrambleAll();
        radir->loadSoundKit (kit);

        for (const auto& row : kitValues)
            if (row.kit == kit)
                expectAt (row.voice, row.field, row.expected);

        for (int v = 0; v < numVoices; ++v)
        {
            expectAt (v, "synth", 0.0f);
            expectAt (v, "sampleEnabled", 0.0f);
            // No kit gives these fields a value of its own, so they must return to their defaults
            // on each voice whichever kit is loaded.
            for (const char* field : { "attack", "level", "drive", "scan", "sweep", "fold", "noiseMix", "filterDecay" })
                expectDefault (v, field);
            expectModulationAndEffectsAtDefaults (v);
        }

        // The sub kick is never part of a family.
        for (const char* field : soundKitFields)
            if (field != nullptr)
                expectDefault (11, field);
    }
}

TEST_F (SoundKits, originalKitPutsEverySoundFieldBackToItsDefault)
{
    scrambleAll();
    radir->loadSoundKit (0);

    // The field table can hold null entries, which are passed over before an id is built from
    // them.
    for (int v = 0; v < numVoices; ++v)
        for (const char* field : soundKitFields)
            if (field != nullptr)
                expectDefault (v, field);
}

TEST_F (SoundKits, kitNumbersOutsideTheMenuPlayAsTheNearestKit)
{
    struct Case { int asked, same; };
    for (const auto c : { Case { 7, 4 }, Case { 1000, 4 }, Case { -1, 0 }, Case { -50, 0 } })
    {
        // Both processors are scrambled with the same values, so any difference between the
        // snapshots can come only from the kit number. Asking for 7 must match kit 4, and asking
        // for -50 must match kit 0, in every parameter of the snapshot.
        Radir asked, same;
        for (int v = 0; v < numVoices; ++v)
        {
            scramble (asked, v);
            scramble (same, v);
        }

        asked.loadSoundKit (c.asked);
        same.loadSoundKit (c.same);
        EXPECT_EQ (ParameterProbe (asked.parameters).snapshot(), ParameterProbe (same.parameters).snapshot())
            << c.asked << " plays as " << c.same;
    }
}

// A kit load has to empty the performance queue, which is why one event is queued beforehand. It
// must also close the gestures it opens and write its fields inside them, with the sample switch
// as the one exception.
TEST_F (SoundKits, kitLoadDrainsTheQueueAndWritesOnlyVoiceSounds)
{
    scrambleAll();
    const auto before = value.snapshot();
    queueOneEvent (*radir);

    WriteLog log (*radir);
    radir->loadSoundKit (2);

    EXPECT_EQ (radir->performanceFifo.getNumReady(), 0);
    EXPECT_TRUE (log.gesturesClosed());

    for (const auto& id : log.written())
    {
        // Switching a sample off is the processor's own switch-off, not a user edit.
        if (id.endsWith ("_sampleEnabled"))
            EXPECT_EQ (log.gestured (id), 0) << id;
        else
            EXPECT_EQ (log.bare (id), 0) << id;
    }

    // Counts writes instead of comparing values, so writing back the value a field already had
    // would fail too.
    for (int v = 0; v < numVoices; ++v)
        for (const char* field : untouchedVoiceFields)
            EXPECT_EQ (log.writes (Radir::id (v, field)), 0) << Radir::id (v, field);

    // Catches changes to any parameter outside the voices, also those that have no check of their
    // own here.
    for (const auto& id : value.changedSince (before))
        EXPECT_TRUE (id.startsWith ("v")) << id << " is not a voice parameter";
    EXPECT_EQ (value ("kit_fxReverb"), 0.5f);
    EXPECT_EQ (value ("bpm"), 97.0f);
}

//==============================================================================
namespace
{
// A kick preset and the plain values it must leave on the voice. Rows are filled by position, so
// the order of these members has to match the table.
struct KickCase
{
    int voice, preset;
    float model, decay, pitchEnv, pitchDecay, tune, snap, character, filterMode, cutoff, filterEnv, resonance;
};

// Voices 0 and 10 are the two that accept kick presets, and the rows alternate between them.
// Preset n selects model n + 1, so preset 2 expects model 3.
const KickCase kickCases[] = {
    { 0, 0, 1, 0.85f, 32, 0.025f, -3, 0.16f, 0.55f, 0, 15000, 0, 0 },
    { 10, 1, 2, 0.28f, 42, 0.018f, 0, 0.72f, 0.55f, 0, 15000, 0, 0 },
    { 0, 2, 3, 0.14f, 14, 0.012f, 4, 0.9f, 0.55f, 0, 8000, 0, 0 },
    { 10, 3, 4, 0.42f, 24, 0.07f, -5, 0.55f, 0.8f, 1, 2800, 0.55f, 0.3f },
};
} // namespace

TEST_F (SoundKits, kickPresetsSetTheKickAndKeepItsMixAndModulation)
{
    for (const auto& c : kickCases)
    {
        SCOPED_TRACE ("voice " + std::to_string (c.voice) + " preset " + std::to_string (c.preset));
        scrambleAll();
        // Level and pan are set before the snapshot, so a loader that reset them would show up
        // both as a change and in the last two checks.
        set (c.voice, "level", 0.2f);
        set (c.voice, "pan", -0.5f);
        const auto before = value.snapshot();

        WriteLog log (*radir);
        radir->loadKickPreset (c.voice, c.preset);

        const std::pair<const char*, float> expected[] = {
            { "model", c.model }, { "decay", c.decay }, { "pitchEnv", c.pitchEnv }, { "pitchDecay", c.pitchDecay },
            { "tune", c.tune }, { "snap", c.snap }, { "character", c.character }, { "filterMode", c.filterMode },
            { "cutoff", c.cutoff }, { "filterEnv", c.filterEnv }, { "resonance", c.resonance }, { "synth", 0.0f },
            { "sampleEnabled", 0.0f }
        };
        for (const auto& [field, plain] : expected)
            expectAt (c.voice, field, plain);
        // The presets have no values of their own for these, yet they are part of the sound, so
        // the scrambled values must give way to the defaults.
        for (const char* field : { "attack", "drive", "noiseMix", "filterDecay" })
            expectDefault (c.voice, field);

        // The sample must be switched off by exactly one write, made outside any gesture.
        EXPECT_EQ (log.bare (Radir::id (c.voice, "sampleEnabled")), 1);
        EXPECT_EQ (log.gestured (Radir::id (c.voice, "sampleEnabled")), 0);

        // Only the sound of this kick changes; its mix, shaping, modulation and effects stay.
        const auto prefix = Radir::id (c.voice, "");
        juce::StringArray allowed { "model", "decay", "pitchEnv", "pitchDecay", "tune", "snap", "character", "filterMode",
                                    "cutoff", "filterEnv", "resonance", "synth", "sampleEnabled", "attack", "drive",
                                    "noiseMix", "filterDecay" };
        // A changed id must carry this voice's prefix, and the part after its first underscore
        // must be in the list: an id ending in "_cutoff" passes on the right voice and fails on
        // another.
        for (const auto& id : value.changedSince (before))
            EXPECT_TRUE (id.startsWith (prefix) && allowed.contains (id.fromFirstOccurrenceOf ("_", false, false))) << id;
        expectAt (c.voice, "level", 0.2f);
        expectAt (c.voice, "pan", -0.5f);
    }
}

// Kick presets are refused, not moved to the nearest valid number as kits are. The cases cover an
// ordinary voice, the sub voice 11, voice numbers just outside 0 to 11, and presets just outside 0
// to 3.
TEST_F (SoundKits, kickPresetsRefuseOtherVoicesAndUnknownPresets)
{
    scrambleAll();
    const auto before = value.snapshot();
    WriteLog log (*radir);

    struct Case { int voice, preset; };
    for (const auto c : { Case { 1, 0 }, Case { 11, 0 }, Case { -1, 0 }, Case { 12, 1 }, Case { 0, 4 }, Case { 0, -1 }, Case { 10, 4 } })
        radir->loadKickPreset (c.voice, c.preset);

    EXPECT_TRUE (value.changedSince (before).isEmpty());
    // Unchanged values alone would not show a write that repeated the current value, so the log
    // must be empty too.
    EXPECT_TRUE (log.written().isEmpty()) << log.written().joinIntoString (", ");
}

//==============================================================================
TEST_F (SoundKits, subPresetsSetTheSubKickAndKeepItsLevelPanAndMute)
{
    struct SubCase { int preset; float decay, pitchEnv, drive, character, snap; };
    const SubCase cases[] = {
        { 0, 1.2f, 12, 1, 0.12f, 0.08f },
        { 1, 0.32f, 24, 1.2f, 0.3f, 0.3f },
        { 2, 3, 5, 1, 0.05f, 0.08f },
        { 3, 1.5f, 9, 3.2f, 0.7f, 0.08f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("preset " + std::to_string (c.preset));
        scrambleAll();
        // Each of these differs from what a careless loader would leave: model must come back as
        // 1, while level, pan and mute must survive the load.
        set (11, "model", 3.0f);
        set (11, "level", 0.2f);
        set (11, "pan", -0.5f);
        set (11, "mute", 1.0f);
        // Scrambled values read before the load and compared exactly afterwards: an LFO depth and
        // an effect of the sub voice, and a field of another voice.
        const auto modulationDepth = at (11, "mod1Depth");
        const auto reverb = at (11, "fxReverb");
        const auto kickDecay = at (0, "decay");

        radir->loadSubPreset (c.preset);

        expectAt (11, "decay", c.decay);
        expectAt (11, "pitchEnv", c.pitchEnv);
        expectAt (11, "drive", c.drive);
        expectAt (11, "character", c.character);
        expectAt (11, "snap", c.snap);
        expectAt (11, "model", 1.0f);
        expectAt (11, "sampleEnabled", 0.0f);
        // Fields in which the four presets do not differ; each load puts them back to their
        // defaults.
        for (const char* field : { "synth", "tune", "attack", "pitchDecay", "cutoff", "scan", "sweep", "fold", "wave",
                                   "noiseMix", "filterMode", "resonance", "filterEnv", "filterDecay" })
            expectDefault (11, field);

        expectAt (11, "level", 0.2f);
        expectAt (11, "pan", -0.5f);
        expectAt (11, "mute", 1.0f);
        EXPECT_EQ (at (11, "mod1Depth"), modulationDepth);
        EXPECT_EQ (at (11, "fxReverb"), reverb);
        EXPECT_EQ (at (0, "decay"), kickDecay);
    }
}

// Valid presets are 0 to 3. A number outside that range must cause no write at all, where a kit
// number would be clamped.
TEST_F (SoundKits, subPresetsRefuseUnknownPresets)
{
    scrambleAll();
    const auto before = value.snapshot();
    WriteLog log (*radir);

    for (int preset : { -1, 4, 100 })
        radir->loadSubPreset (preset);

    EXPECT_TRUE (value.changedSince (before).isEmpty());
    EXPECT_TRUE (log.written().isEmpty());
}
