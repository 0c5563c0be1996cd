/*
 * Checks what loadFactoryPreset does to a whole session: what it writes, what it must leave alone,
 * and how its two flags separate pattern and tempo from the sounds. Most tests arrange odd values,
 * take a snapshot or start a WriteLog, load a preset and compare. The snapshot shows values that
 * ended up different, while the log also counts writes that changed nothing, so a log has to start
 * after the arranging. A table of expected sound values then covers the settings of individual
 * styles.
 */
#include "Plugin.h"
#include "support/Near.h"
#include "support/ParameterProbe.h"
#include "support/QueuedEvent.h"
#include "support/WriteLog.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
struct FactoryPresetLoad : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    // Built from radir's parameters, so it has to be declared after radir.
    ParameterProbe value { radir->parameters };

    juce::String kitName() const { return radir->parameters.state.getProperty ("kitName").toString(); }

    /** A session in progress: a recorded take, an armed recorder, a user kit and pattern. */
    void arrangeSession() const
    {
        // These values differ from what the tested loads leave behind, for example 97 bpm against
        // 142 and 5 bars against 2. That way both a wanted change and an unwanted one can be seen.
        value.set ("record", 1.0f);
        value.set ("bpm", 97.0f);
        value.set ("swing", 0.3f);
        value.set ("bars", 5.0f);
        value.set ("resolution", 0.0f);
        // Step 70 lies past the 64 steps of the longest preset pattern, and voice 11 has no preset
        // hits. Clearing therefore has to reach unused steps as well as unused voices.
        value.set ("v2_s70on", 1.0f);
        value.set ("v2_s70vel", 0.5f);
        value.set ("v11_s3on", 1.0f);
        radir->parameters.state.setProperty ("patternKnownBars", 1, nullptr);
        radir->parameters.state.setProperty ("kitName", "Mine", nullptr);
        // Both flags are set to the opposite of what a load leaves, so a load that forgets them
        // fails the test.
        radir->takeUndoAvailable = true;
        radir->kitReset = false;
    }
};

// The transport, the master, the practice aids and the sample edits belong to the user, not to a kit.
juce::StringArray neverWritten()
{
    juce::StringArray ids { "run", "sync", "master", "countIn", "metronome", "clickLevel", "humanize",
                            "humanizeTime", "humanizeVelocity", "auditionEdits" };
    for (int v = 0; v < numVoices; ++v)
    {
        // sampleEnabled is the exception because a load may switch it off when it removes the
        // samples.
        for (const auto& field : Radir::sampleFields)
            if (field != "sampleEnabled")
                ids.add (Radir::id (v, field));
        ids.add (Radir::id (v, "sampleHQ"));
    }
    return ids;
}

// Tells step ids from sound ids by the digit after the "s": "v2_s70on" has the suffix "s70on" and
// passes, while "v2_snap" has an "n" there and does not. An id without an underscore, such as
// "swing", gives an empty suffix and fails.
bool isStepParameter (const juce::String& id)
{
    const auto suffix = id.fromFirstOccurrenceOf ("_", false, false);
    return id.startsWith ("v") && suffix.startsWith ("s") && juce::CharacterFunctions::isDigit (suffix[1]);
}
} // namespace

TEST_F (FactoryPresetLoad, indicesOutsideTheListChangeNothing)
{
    arrangeSession();
    // One waiting event makes a flushed queue visible: the count must still be 1 after each
    // refused load.
    queueOneEvent (*radir);
    const auto before = value.snapshot();
    const auto generation = radir->patternGeneration.load();

    // Valid presets run from 0 to 47, so -1 and 48 are the nearest misses. The two ends of the int
    // range would show up index arithmetic done before the range check.
    for (int index : { -1, 48, 1000, INT_MIN, INT_MAX })
    {
        WriteLog log (*radir);
        // Both flags are on, so the pattern and tempo parts of a load are asked for too and must
        // be refused along with the rest.
        radir->loadFactoryPreset (index, true, true);

        // An empty log also rules out writing a value back unchanged, which the snapshot cannot
        // show. The checks further down cover state that is not held in parameters.
        EXPECT_TRUE (log.written().isEmpty()) << index;
        EXPECT_TRUE (value.changedSince (before).isEmpty()) << index << ": " << value.changedSince (before).joinIntoString (", ");
        EXPECT_EQ (radir->patternGeneration.load(), generation) << index;
        EXPECT_EQ (radir->performanceFifo.getNumReady(), 1) << index;
        EXPECT_EQ (kitName(), "Mine");
        EXPECT_EQ ((int) radir->parameters.state.getProperty ("patternKnownBars"), 1);
        EXPECT_TRUE (radir->takeUndoAvailable.load());
        EXPECT_FALSE (radir->kitReset.load());
    }
}

TEST_F (FactoryPresetLoad, aLoadStartsANewKitAndAsksTheEngineToReset)
{
    arrangeSession();
    queueOneEvent (*radir);
    // Read after the arranging, so that only the load itself is counted.
    const auto generation = radir->patternGeneration.load();

    WriteLog log (*radir);
    radir->loadFactoryPreset (33, true, true);

    EXPECT_EQ (radir->performanceFifo.getNumReady(), 0);
    // Exactly one step, although this load replaces both the sounds and the pattern.
    EXPECT_EQ (radir->patternGeneration.load(), generation + 1);
    EXPECT_FALSE (radir->takeUndoAvailable.load());
    EXPECT_TRUE (radir->kitReset.load());
    EXPECT_EQ (kitName(), "Classic Jack");
    EXPECT_EQ (value ("record"), 0.0f);
    EXPECT_TRUE (log.gesturesClosed());

    // The processor's own switch-offs are bare; everything else is written as a user edit would be.
    for (const auto& id : log.written())
    {
        // A bare write has no begin and end of a change gesture around it. Requiring zero of the
        // other kind in each branch means that no parameter may be written both ways during a
        // load.
        if (id == "record" || id.endsWith ("_sampleEnabled"))
            EXPECT_EQ (log.gestured (id), 0) << id;
        else
            EXPECT_EQ (log.bare (id), 0) << id;
    }
    // The loop accepts any number of bare writes, so the count for the recorder is pinned here.
    EXPECT_EQ (log.bare ("record"), 1);
}

TEST_F (FactoryPresetLoad, leavesTheUsersTransportPracticeAndSampleEditsAlone)
{
    const auto ids = neverWritten();
    // 0.7 is on the host's 0 to 1 scale, not in the parameter's own units, so one number serves
    // all these ids whatever their ranges.
    for (const auto& id : ids)
        radir->parameters.getParameter (id)->setValueNotifyingHost (0.7f);
    // Taken after the writes, because a stepped parameter need not read back as exactly 0.7. It is
    // taken once for all three loads, so a change that builds up over several loads would show as
    // well.
    const auto before = value.snapshot();

    for (int preset : { 2, 23, 47 })
    {
        WriteLog log (*radir);
        radir->loadFactoryPreset (preset, true, true);

        // Catches a load that writes the same value back, which the comparison with the snapshot
        // below would miss.
        for (const auto& id : ids)
            EXPECT_EQ (log.writes (id), 0) << id << " in preset " << preset;
        const auto changed = value.changedSince (before);
        for (const auto& id : ids)
            EXPECT_FALSE (changed.contains (id)) << id << " in preset " << preset;
    }
}

TEST_F (FactoryPresetLoad, patternAndTempoFollowTheirFlags)
{
    struct Case { bool withPattern, usePresetTempo; };
    for (const auto c : { Case { false, false }, Case { false, true }, Case { true, false }, Case { true, true } })
    {
        SCOPED_TRACE (juce::String ("pattern ") + (c.withPattern ? "on" : "off") + ", tempo " + (c.usePresetTempo ? "on" : "off"));
        // The four cases share one plugin, so each has to restore what the case before it
        // replaced.
        arrangeSession();

        WriteLog log (*radir);
        radir->loadFactoryPreset (4, c.withPattern, c.usePresetTempo); // Drill, 142 bpm, swing 0.06

        EXPECT_TRUE (nearlyEqual (value ("bpm"), c.usePresetTempo ? 142.0f : 97.0f)) << value ("bpm");
        // With the flag off the tempo must not be touched at all, not even rewritten with its old
        // value.
        EXPECT_EQ (log.writes ("bpm"), c.usePresetTempo ? 1 : 0);

        if (c.withPattern)
        {
            EXPECT_EQ (value ("bars"), 2.0f);
            EXPECT_EQ (value ("resolution"), 2.0f);
            // Swing follows the pattern flag, not the tempo flag.
            EXPECT_TRUE (nearlyEqual (value ("swing"), 0.06f));
            EXPECT_EQ (value ("v2_s70on"), 0.0f);
            EXPECT_EQ (value ("v11_s3on"), 0.0f);
            EXPECT_EQ ((int) radir->parameters.state.getProperty ("patternKnownBars"), 3);
        }
        else
        {
            // The log still holds the sound writes of the kit, so it is not expected to be empty;
            // only step ids, and the three pattern settings below, are ruled out.
            for (const auto& id : log.written())
                EXPECT_FALSE (isStepParameter (id)) << id;
            for (const char* id : { "bars", "resolution", "swing" })
                EXPECT_EQ (log.writes (id), 0) << id;
            EXPECT_EQ (value ("bars"), 5.0f);
            EXPECT_EQ (value ("resolution"), 0.0f);
            EXPECT_TRUE (nearlyEqual (value ("swing"), 0.3f));
            EXPECT_EQ (value ("v2_s70on"), 1.0f);
            EXPECT_TRUE (nearlyEqual (value ("v2_s70vel"), 0.5f));
            EXPECT_EQ (value ("v11_s3on"), 1.0f);
            EXPECT_EQ ((int) radir->parameters.state.getProperty ("patternKnownBars"), 1);
        }
    }
}

TEST_F (FactoryPresetLoad, clearingThePatternWritesOnlyTheStepsThatChange)
{
    // This first load puts the pattern in place. The second one then finds the silent steps
    // already at their defaults, except for the two strays set in between.
    radir->loadFactoryPreset (33, true, false);
    // Both strays lie beyond the 32 steps of this preset, on voices it does not play, so only the
    // clearing can put them back.
    value.set ("v5_s100pitch", 3.0f);
    value.set ("v11_s255accent", 1.0f);

    WriteLog log (*radir);
    radir->loadFactoryPreset (33, true, false);

    EXPECT_EQ (value ("v5_s100pitch"), 0.0f);
    EXPECT_EQ (value ("v11_s255accent"), 0.0f);

    // Beyond the two stray values, only the preset's own hits are written again.
    for (const auto& id : log.written())
    {
        // Sound parameters are written as well, but this test is only about steps.
        if (! isStepParameter (id) || id == "v5_s100pitch" || id == "v11_s255accent")
            continue;
        const bool isVelocity = id.endsWith ("vel");
        EXPECT_TRUE (isVelocity || id.endsWith ("on")) << id;
        // Swaps the field name for "on": "v0_s4vel" loses three characters and "v0_s4on" is read.
        // A written step must be one that plays, so rewriting a hit is allowed while rewriting a
        // silent step is not.
        EXPECT_EQ (value (id.dropLastCharacters (isVelocity ? 3 : 2) + "on"), 1.0f) << id;
    }
}

TEST_F (FactoryPresetLoad, loadingAPresetAgainGivesTheSameValues)
{
    radir->loadFactoryPreset (5, true, true);
    const auto first = value.snapshot();

    // Preset 20 is of style 6 and preset 5 of style 1. A setting that only preset 20 makes would
    // survive into the last comparison unless a load also resets what it does not set.
    radir->loadFactoryPreset (20, true, true);
    radir->loadFactoryPreset (5, true, true);

    EXPECT_TRUE (value.changedSince (first).isEmpty()) << value.changedSince (first).joinIntoString (", ");
}

TEST_F (FactoryPresetLoad, kitBusStartsFromItsDefaults)
{
    std::vector<juce::RangedAudioParameter*> kitBus;
    for (auto* parameter : radir->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->paramID.startsWith ("kit_") || ranged->paramID == "delay" || ranged->paramID == "feedback")
                kitBus.push_back (ranged);
    // Stops here if the ids no longer match, since the loops below would pass on an empty list.
    // Adding or removing a kit_ parameter means updating this count.
    ASSERT_EQ (kitBus.size(), 51u);

    // Moves the whole bus to an odd normalised value, so a parameter that the load skips is left
    // at 0.61.
    for (auto* parameter : kitBus)
        parameter->setValueNotifyingHost (0.61f);

    radir->loadFactoryPreset (0, false, false); // Trap, first variant: no kit-bus settings of its own

    // Both sides are on the 0 to 1 scale, so the comparison works whatever range a parameter has.
    for (auto* parameter : kitBus)
        EXPECT_TRUE (nearlyEqual (parameter->getValue(), parameter->getDefaultValue())) << parameter->paramID;
}

//==============================================================================
namespace
{
// One value to be found after loading a preset. Keep the rows of a preset together, because the
// test loads again whenever the number changes from one row to the next. Rows that expect zero
// matter too: preset 24 is loaded after 14, so v7_mod1Target has to go from 1 back to 0.
struct PresetValue
{
    int preset;
    const char* id;
    // In the parameter's own units, such as a cutoff of 11000, not on the host's 0 to 1 scale.
    float expected;
};

// Worked out by hand from the sound kit, the shared voice settings and each style's settings.
const PresetValue presetValues[] = {
    // Trap, Sub District: kit 1 under the shared mix and the trap kick.
    { 0, "v0_decay", 1.35f }, { 0, "v0_tune", -5.0f }, { 0, "v0_pitchEnv", 22.0f }, { 0, "v0_drive", 1.3f },
    { 0, "v0_model", 1.0f }, { 0, "v0_pitchDecay", 0.028f }, { 0, "v1_cutoff", 11000.0f }, { 0, "v3_decay", 0.045f },
    { 0, "v1_decay", 0.12f }, { 0, "v8_model", 3.0f }, { 0, "v8_fxReverb", 0.12f }, { 0, "v8_tune", 5.0f },
    { 0, "v10_tune", 5.0f }, { 0, "v10_decay", 0.13f }, { 0, "v0_level", 0.8f }, { 0, "v3_level", 0.35f },
    { 0, "v1_level", 0.66f }, { 0, "v7_level", 0.45f }, { 0, "v3_pan", -0.18f }, { 0, "v4_pan", 0.22f },
    { 0, "v5_pan", 0.4f }, { 0, "v6_pan", -0.4f }, { 0, "v9_pan", 0.0f }, { 0, "v2_character", 0.3f },
    { 0, "v2_snap", 0.38f }, { 0, "v2_tune", 0.0f }, { 0, "v11_decay", 1.2f }, { 0, "v11_pitchEnv", 12.0f },
    { 0, "kit_saturation", 0.0f }, { 0, "v11_mute", 0.0f }, { 0, "v11_solo", 0.0f }, { 0, "v4_mute", 0.0f },
    // Trap, Glass Hats: shortened kit decays, spread tuning, sub preset 1.
    { 1, "v0_decay", 0.85f }, { 1, "v0_tune", -6.0f }, { 1, "v2_tune", 1.0f }, { 1, "v3_tune", -1.0f },
    { 1, "v4_decay", 0.28f }, { 1, "v5_decay", 0.224f }, { 1, "v3_decay", 0.057f }, { 1, "v10_decay", 0.17f },
    { 1, "v10_tune", 8.0f }, { 1, "v8_tune", 7.0f }, { 1, "v11_decay", 0.32f }, { 1, "v11_drive", 1.2f },
    { 1, "v6_snap", 0.82f }, { 1, "v6_character", 0.52f },
    // Trap, Dark Voltage: mixed models, drive, sub preset 3, a touch of bus saturation.
    { 2, "v0_model", 1.0f }, { 2, "v1_model", 4.0f }, { 2, "v2_model", 3.0f }, { 2, "v9_model", 4.0f },
    { 2, "v10_model", 3.0f }, { 2, "v5_drive", 1.7f }, { 2, "v0_drive", 3.5f }, { 2, "v0_tune", -7.0f },
    { 2, "v3_tune", -2.0f }, { 2, "v5_tune", 2.0f }, { 2, "v3_decay", 0.069f }, { 2, "v4_character", 0.74f },
    { 2, "v11_drive", 3.2f }, { 2, "v11_decay", 1.5f }, { 2, "v11_model", 1.0f }, { 2, "kit_saturation", 0.15f },
    // Drum & bass, Pressure System.
    { 8, "v0_decay", 0.17f }, { 8, "v0_snap", 0.9f }, { 8, "v8_decay", 0.08f }, { 8, "v1_fxCompressor", 0.35f },
    { 8, "v3_decay", 0.055f }, { 8, "v7_fxDelay", 0.16f }, { 8, "v7_mod1Target", 5.0f }, { 8, "v7_mod1Shape", 0.0f },
    { 8, "v7_mod1Depth", 0.4f }, { 8, "v7_mod1Division", 2.0f }, { 8, "v7_mod1Retrigger", 0.0f },
    { 8, "v7_mod1Rate", 1.0f }, { 8, "v7_mod1Sync", 1.0f }, { 8, "v1_fxCrush", 0.0f }, { 8, "kit_saturation", 0.15f },
    // Jungle, Razor Chops.
    { 10, "v1_fxCrush", 0.43f }, { 10, "v1_fxBits", 8.0f }, { 10, "v1_decay", 0.17f },
    // Synth-pop, Electric Skyline.
    { 14, "v1_fxReverb", 0.34f }, { 14, "v8_fxReverb", 0.25f }, { 14, "v1_snap", 0.9f }, { 14, "v0_drive", 2.7f },
    { 14, "v5_decay", 0.5f }, { 14, "v9_fxReverb", 0.28f }, { 14, "kit_fxCompressor", 0.3f }, { 14, "v2_fxChorus", 0.25f },
    { 14, "v7_mod1Target", 1.0f }, { 14, "v7_mod1Depth", 0.12f }, { 14, "v7_mod1Division", 4.0f },
    { 14, "kit_saturation", 0.15f },
    // Hard rock, Arena Impact.
    { 24, "v1_fxReverb", 0.2f }, { 24, "v0_drive", 1.8f }, { 24, "v2_fxChorus", 0.0f }, { 24, "v7_mod1Target", 0.0f },
    // Ambient, Frozen Orbit: kit 4, tonal voices, no extra saturation.
    { 17, "v5_synth", 1.0f }, { 17, "v5_scan", 0.75f }, { 17, "v7_sweep", 0.2f }, { 17, "v7_attack", 0.035f },
    { 17, "v7_decay", 1.7f }, { 17, "v6_pitchEnv", 3.0f }, { 17, "v6_cutoff", 2200.0f }, { 17, "v9_fxDelay", 0.15f },
    { 17, "v9_mod1Target", 3.0f }, { 17, "v9_mod1Depth", 0.3f }, { 17, "v9_mod1Division", 6.0f },
    { 17, "v9_mod2Target", 5.0f }, { 17, "v9_mod2Depth", 0.45f }, { 17, "v9_mod2Division", 5.0f },
    { 17, "v9_mod2Retrigger", 0.0f }, { 17, "v0_tune", -6.0f }, { 17, "kit_fxReverb", 0.4f }, { 17, "kit_fxRoom", 0.8f },
    { 17, "kit_lowpass", 6500.0f }, { 17, "kit_saturation", 0.0f }, { 17, "v0_model", 4.0f }, { 17, "v1_cutoff", 4500.0f },
    { 17, "v1_filterMode", 1.0f }, { 17, "v1_synth", 0.0f },
    // Experimental, Broken Circuit.
    { 18, "v1_filterMode", 2.0f }, { 18, "v1_cutoff", 1100.0f }, { 18, "v7_fold", 0.65f }, { 18, "v7_mod1Target", 1.0f },
    { 18, "v7_mod1Shape", 4.0f }, { 18, "v7_mod1Depth", 0.48f }, { 18, "v7_mod1Division", 1.0f },
    { 18, "v7_mod2Target", 5.0f }, { 18, "kit_lowpass", 14000.0f }, { 18, "kit_fxReverb", 0.2f },
    { 18, "v7_attack", 0.004f }, { 18, "v5_decay", 0.6f }, { 18, "v5_scan", 0.35f }, { 18, "v5_cutoff", 6500.0f },
    // Industrial, Iron Collapse.
    { 23, "v0_drive", 4.7f }, { 23, "v8_fxCrush", 0.54f }, { 23, "v7_fxBits", 6.0f }, { 23, "v7_model", 4.0f },
    { 23, "v7_character", 0.9f }, { 23, "v7_decay", 0.45f }, { 23, "kit_saturation", 0.74f }, { 23, "kit_drive", 4.5f },
    { 23, "kit_trim", -3.0f }, { 23, "v7_mod1Target", 2.0f }, { 23, "v7_mod1Shape", 2.0f }, { 23, "v7_mod1Depth", 0.42f },
    { 23, "v8_mod2Target", 6.0f }, { 23, "v8_mod2Depth", 0.55f }, { 23, "v8_mod2Division", 1.0f }, { 23, "v2_drive", 1.7f },
    // Distorted, Burnt Speakers.
    { 27, "v1_drive", 3.2f }, { 27, "v1_fxCrush", 0.18f }, { 27, "v1_fxBits", 12.0f }, { 27, "v8_mod2Target", 0.0f },
    // Hip-hop, Dusty Corner and Late Night Loop.
    { 30, "kit_lowpass", 8000.0f }, { 30, "v1_fxCrush", 0.28f }, { 30, "v1_fxBits", 12.0f }, { 30, "v0_tune", -3.0f },
    { 30, "v0_decay", 0.3f }, { 30, "kit_saturation", 0.25f },
    { 32, "kit_lowpass", 6000.0f }, { 32, "kit_saturation", 0.25f },
    // House, Classic Jack.
    { 33, "v0_decay", 0.24f }, { 33, "v2_fxReverb", 0.22f }, { 33, "v4_decay", 0.2f }, { 33, "v7_filterMode", 1.0f },
    { 33, "v7_cutoff", 2000.0f }, { 33, "v7_filterEnv", 0.5f }, { 33, "v7_resonance", 0.45f },
    { 33, "v7_mod1Target", 2.0f }, { 33, "v7_mod1Division", 5.0f }, { 33, "v7_synth", 0.0f },
    // Techno, Acid Furnace.
    { 38, "v0_decay", 0.33f }, { 38, "v7_synth", 1.0f }, { 38, "v7_wave", 3.0f }, { 38, "v7_tune", -12.0f },
    { 38, "kit_saturation", 0.3f }, { 38, "v7_filterMode", 1.0f }, { 38, "v2_wave", 0.0f },
    // Electro, Robot Bounce.
    { 39, "v7_pitchEnv", 36.0f }, { 39, "v7_pitchDecay", 0.09f }, { 39, "v7_fxDelay", 0.22f }, { 39, "v2_fxReverb", 0.16f },
    { 39, "v8_model", 4.0f }, { 39, "v7_mod1Target", 1.0f }, { 39, "v7_mod1Depth", 0.2f }, { 39, "v7_mod1Division", 4.0f },
    // Downtempo, Deep Haze.
    { 47, "v5_scan", 0.75f }, { 47, "v7_cutoff", 6500.0f }, { 47, "kit_lowpass", 6500.0f }, { 47, "kit_fxReverb", 0.2f },
    { 47, "kit_saturation", 0.15f }, { 47, "v7_attack", 0.004f },
};
} // namespace

TEST_F (FactoryPresetLoad, eachStyleShapesItsSounds)
{
    // Matches no preset, so the first row always triggers a load.
    int loaded = -1;
    for (const auto& row : presetValues)
    {
        if (row.preset != loaded)
        {
            // A busy user kit underneath, so that nothing passes only because it was at its default.
            for (const char* id : { "v7_mod1Depth", "v1_fxCrush", "v2_fxChorus", "v7_synth", "kit_saturation", "v8_mod2Target" })
                radir->parameters.getParameter (id)->setValueNotifyingHost (0.55f);
            // Pattern and tempo stay off, as the table holds only sound values, and those are
            // written whatever the flags say.
            radir->loadFactoryPreset (row.preset, false, false);
            loaded = row.preset;
        }
        // A failed row does not end the test, so one run reports all the values that are off.
        EXPECT_TRUE (nearlyEqual (value (row.id), row.expected))
            << "preset " << row.preset << ": " << row.id << " is " << value (row.id) << ", expected " << row.expected;
    }
}

TEST_F (FactoryPresetLoad, aLoadRemovesEverySampleAndWavetable)
{
    // 480 samples at 48 kHz last 10 ms. The single raised sample keeps the buffer from being pure
    // silence.
    juce::AudioBuffer<float> audio (1, 480);
    audio.clear();
    audio.setSample (0, 10, 0.5f);
    juce::String error;
    // The buffer is moved into the sample, so audio must not be relied on after this line.
    radir->setSample (2, DrumSample::create (std::move (audio), 48000.0, "hit", error));
    // The braces zero the cycle, so the one point set next is all that stands out.
    zevividoz::CustomTable::Cycle cycle {};
    cycle[1] = 1.0f;
    radir->setTable (7, zevividoz::CustomTable::fromCycles ({ cycle }, "drawn"));
    // These two stop the test if the setup failed. The null checks after the load would otherwise
    // pass without anything having been removed.
    ASSERT_NE (radir->sampleSnapshot (2), nullptr);
    ASSERT_NE (radir->tableSnapshot (7), nullptr);

    radir->loadFactoryPreset (12, false, false);
    // Goes through all voices, not just 2 and 7, so a load that put a sample or table on another
    // voice would fail too.
    for (int v = 0; v < numVoices; ++v)
    {
        EXPECT_EQ (radir->sampleSnapshot (v), nullptr) << v;
        EXPECT_EQ (radir->tableSnapshot (v), nullptr) << v;
    }
}
