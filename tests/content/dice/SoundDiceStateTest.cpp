/*
 * Checks how a seed and a set of samples become drum settings, and how those settings reach the
 * processor and come back. A test fills a Prepared, makeState turns it into a State of samples and
 * a table of values by voice and field, and State::apply or an undoable Edit writes that to the
 * plugin. Capturing the processor again shows what arrived. Samples compare by pointer, so the
 * tests hold on to the ones they put in.
 */
#include "content/dice/SoundDiceEdit.h"
#include "content/dice/SoundDiceSounds.h"

#include "Plugin.h"
#include "processor/ParameterWriter.h"
#include "support/ProcessorWatch.h"
#include "support/TestSamples.h"

#include <gtest/gtest.h>

#include <cmath>

using soundDice::State;

namespace
{
// Each test gets a processor of its own, so values and samples set in one test cannot reach the
// next.
struct SoundRoll : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();

    void set (int voice, const juce::String& field, float plain)
    {
        ParameterWriter (radir->parameters).bare (voice, field, plain);
    }

    float plain (int voice, const juce::String& field) const { return ParameterWriter (radir->parameters).plain (voice, field); }

    float defaultOf (int voice, const juce::String& field) const
    {
        return ParameterWriter::plainDefault (*radir->parameters.getParameter (Radir::id (voice, field)));
    }

    static std::shared_ptr<const DrumSample> sample (int frames, float level = 0.5f)
    {
        // A sawtooth that repeats every 50 frames: f % 50 runs from 0 to 49, so at level 0.5 the
        // values climb from -0.5 to 0.48.
        return testSamples::make (2, frames, [level] (int f) { return level * (float) ((f % 50) - 25) / 25.0f; });
    }

    State captured() { return State().capture (*radir); }
};
} // namespace

TEST (SoundDiceFields, theTwentyNineFieldsInTheirColumnOrder)
{
    ASSERT_EQ (soundDice::fields.size(), soundDice::numFields);
    EXPECT_EQ (soundDice::fields[soundDice::synth], "synth");
    EXPECT_EQ (soundDice::fields[soundDice::character], "character");
    EXPECT_EQ (soundDice::fields[soundDice::snap], "snap");
    EXPECT_EQ (soundDice::fields[soundDice::sampleEnabled], "sampleEnabled");
    EXPECT_EQ (soundDice::fields[soundDice::sampleFilter], "sampleFilter");

    // The sample columns are the processor's own sample fields, in its order.
    for (int i = 0; i < Radir::sampleFields.size(); ++i)
        EXPECT_EQ (soundDice::fields[soundDice::sampleEnabled + i], Radir::sampleFields[i]);

    // Mixing and playback settings that a roll must leave as the user has them; being absent from
    // the table, they are neither captured nor applied.
    for (const char* untouched : { "level", "pan", "mute", "solo", "sampleHQ" })
        EXPECT_FALSE (soundDice::fields.contains (untouched)) << untouched;
}

TEST_F (SoundRoll, aStateCapturesTheSoundsAndApplyingItChangesOnlyWhatDiffers)
{
    const auto kick = sample (1000);
    radir->setSample (0, kick);
    set (2, "decay", 0.9f);
    set (2, "level", 0.3f);

    auto state = captured();
    EXPECT_EQ (state.samples[0], kick);
    EXPECT_EQ (state.samples[1], nullptr);
    EXPECT_FLOAT_EQ (state.values[2][soundDice::decay], 0.9f);
    EXPECT_EQ (state, captured());

    // An unchanged kit: no parameter is touched, but the samples are published and the host told.
    {
        // Scoped, so that this watch is gone before the second one starts counting from zero.
        ProcessorWatch watch (*radir);
        state.apply (*radir);
        EXPECT_TRUE (watch.gestures.empty());
        EXPECT_TRUE (watch.writes.empty());
        EXPECT_EQ (watch.stateNotices, 1);
    }

    const auto snare = sample (500);
    state.samples[1] = snare;
    // A null sample is a value like any other: applying it must take the kick out, not leave it in
    // place.
    state.samples[0] = nullptr;
    state.values[3][soundDice::tune] = 7.0f;
    state.values[3][soundDice::model] = 2.0f;

    ProcessorWatch watch (*radir);
    state.apply (*radir);
    // Tune was assigned first above, yet model comes first here: the order comes from the field
    // table and not from the order of the changes.
    EXPECT_EQ (watch.gestures, std::vector<juce::String> ({ "v3_model", "v3_tune" })) << "one gesture per changed field, in field order";
    EXPECT_EQ (watch.gestureEnds, 2);
    EXPECT_EQ (watch.stateNotices, 1);
    EXPECT_EQ (radir->sampleSnapshot (1), snare);
    EXPECT_EQ (radir->sampleSnapshot (0), nullptr);
    EXPECT_EQ (plain (3, "tune"), 7.0f);
    EXPECT_EQ (plain (2, "level"), 0.3f) << "level is not part of a roll";
    EXPECT_EQ (captured(), state);
}

TEST_F (SoundRoll, statesDifferOnAnyValueAnySamplePointerAndNotANumber)
{
    const auto state = captured();

    auto changed = state;
    changed.values[11][soundDice::sampleFilter] = 1.0f;
    EXPECT_NE (changed, state);

    changed = state;
    changed.samples[4] = sample (10);
    EXPECT_NE (changed, state);

    // The same audio in another object is another sample.
    auto withOne = state, withOther = state;
    withOne.samples[4] = sample (10);
    withOther.samples[4] = sample (10);
    EXPECT_NE (withOne, withOther);

    changed = state;
    // NaN is unequal to itself, so a state holding one differs even from its own copy. The
    // comparison has to go through float values; comparing raw bytes would call the two equal.
    changed.values[0][0] = std::nanf ("");
    EXPECT_NE (changed, changed);
}

namespace
{
/** What the roll must draw for a voice without a sample, computed from the draw order:
    the shared tom model first, then per voice in index order. */
struct ExpectedSynth
{
    float model, decay, pitchEnv, drive, character, snap;
};
} // namespace

TEST_F (SoundRoll, makeStateDrawsItsSettingsInTheirOrderFromTheSeed)
{
    // Two values set by hand with opposite fates: voice 11 must keep its tune of 3, while voice 0
    // must lose its cutoff of 1234 to the default.
    set (11, "tune", 3.0f);
    set (0, "cutoff", 1234.0f);

    soundDice::Prepared prepared;
    prepared.seed = -7;
    const auto kick = sample (800), tom = sample (600);
    prepared.samples[0] = kick;
    prepared.samples[5] = prepared.samples[6] = prepared.samples[9] = tom;

    // The seed is widened as a signed number first, so -7 enters the mixer as 2^64 - 7. The draws
    // below must match those of makeState one for one, in number and order; one more or less
    // shifts every later voice.
    auto random = juce::Random ((juce::int64) soundDice::splitMix64 ((juce::uint64) (juce::int64) -7));
    // Drawn even though the toms have samples here, so giving them samples does not shift the
    // draws of the other voices.
    const int tomModel = random.nextInt (4);
    std::map<int, ExpectedSynth> synth;
    for (int v = 0; v < numVoices; ++v)
    {
        // A voice with a sample takes no draws at all.
        if (v == 0 || v == 5 || v == 6 || v == 9)
            continue;

        if (v == 11)
        {
            // Four presets held as columns, with one index picking from every list. With p = 3 the
            // pitch envelope is 9, the drive 3.2, the character 0.7 and the snap 0.08.
            const float decays[] = { 1.2f, 0.32f, 3.0f, 1.5f }, pitchEnvs[] = { 12, 24, 5, 9 }, drives[] = { 1, 1.2f, 1, 3.2f },
                        characters[] = { 0.12f, 0.3f, 0.05f, 0.7f };
            const int p = random.nextInt (4);
            // Scales the decay by 0.85 up to just under 1.15, so preset 3 lands between 1.275 and
            // 1.725.
            const float factor = random.nextFloat() * 0.3f + 0.85f;
            synth[v] = { 1.0f, factor * decays[p], pitchEnvs[p], drives[p], characters[p], p == 1 ? 0.3f : 0.08f };
            continue;
        }

        // Draws 0 to 3 and is stored as model 1 to 4, so model 0 cannot come up.
        const int m = random.nextInt (4);
        // Only voices 10, 1 and 8 draw a decay: 0.18 to 0.83 for voice 10, 0.1 to 0.3 for the
        // other two. The rest use a fixed one and so take one draw less.
        float decay = 0.12f;
        if (v == 10)
            decay = random.nextFloat() * 0.65f + 0.18f;
        else if (v == 1 || v == 8)
            decay = random.nextFloat() * 0.2f + 0.1f;
        else if (v == 4)
            decay = 0.4f;
        // Comes after the decay draw, and ranges from 0.25 to 0.75.
        const float character = random.nextFloat() * 0.5f + 0.25f;
        synth[v] = { (float) (m + 1), decay, v == 10 ? 32.0f : 5.0f, defaultOf (v, "drive"), character, m == 0 ? 0.2f : 0.65f };
    }

    const auto state = soundDice::makeState (*radir, prepared);
    EXPECT_EQ (state.samples, prepared.samples);

    for (int v = 0; v < numVoices; ++v)
    {
        SCOPED_TRACE ("voice " + juce::String (v));
        const auto* row = state.values[v];
        const bool sampled = prepared.samples[(size_t) v] != nullptr;

        EXPECT_EQ (row[soundDice::synth], 0.0f);
        EXPECT_EQ (row[soundDice::sampleEnabled], sampled ? 1.0f : 0.0f);
        EXPECT_EQ (row[soundDice::cutoff], defaultOf (v, "cutoff")) << "every other field starts from its default";
        EXPECT_EQ (row[soundDice::sampleStart], defaultOf (v, "sampleStart"));

        if (sampled)
        {
            // The three toms share one sample, so tuning sets them apart: five down, five up and
            // unchanged.
            EXPECT_EQ (row[soundDice::tune], v == 5 ? -5.0f : (v == 6 ? 5.0f : 0.0f));
            EXPECT_EQ (row[soundDice::drive], 1.0f);
            EXPECT_EQ (row[soundDice::sampleEnvelope], 0.0f);
            EXPECT_EQ (row[soundDice::sampleFilter], 0.0f);
            EXPECT_EQ (row[soundDice::model], defaultOf (v, "model"));
            continue;
        }

        const auto& expected = synth.at (v);
        EXPECT_EQ (row[soundDice::model], expected.model);
        EXPECT_EQ (row[soundDice::decay], expected.decay);
        EXPECT_EQ (row[soundDice::pitchEnv], expected.pitchEnv);
        EXPECT_EQ (row[soundDice::drive], expected.drive);
        EXPECT_EQ (row[soundDice::character], expected.character);
        EXPECT_EQ (row[soundDice::snap], expected.snap);
        EXPECT_EQ (row[soundDice::tune], v == 11 ? 3.0f : defaultOf (v, "tune")) << "the sub kick keeps its tune";
    }

    // The toms' shared model shows when they have no sample.
    prepared.samples[5] = prepared.samples[6] = prepared.samples[9] = nullptr;
    const auto unsampled = soundDice::makeState (*radir, prepared);
    for (const int v : { 5, 6, 9 })
    {
        // The first draw of the roll, common to all three toms; their other settings are constants
        // and take no draw.
        EXPECT_EQ (unsampled.values[v][soundDice::model], (float) (tomModel + 1));
        EXPECT_EQ (unsampled.values[v][soundDice::decay], 0.32f);
        EXPECT_EQ (unsampled.values[v][soundDice::pitchEnv], 16.0f);
        EXPECT_EQ (unsampled.values[v][soundDice::character], 0.5f);
        EXPECT_EQ (unsampled.values[v][soundDice::snap], 0.4f);
    }
    EXPECT_EQ (soundDice::makeState (*radir, prepared), unsampled) << "the same seed gives the same settings";
}

TEST_F (SoundRoll, anEmptyRollGivesEveryVoiceADrumModelAndTheSubKickASubPreset)
{
    soundDice::Prepared prepared;
    prepared.seed = 99;
    const auto state = soundDice::makeState (*radir, prepared);

    for (int v = 0; v < numVoices; ++v)
    {
        EXPECT_EQ (state.samples[(size_t) v], nullptr);
        EXPECT_EQ (state.values[v][soundDice::sampleEnabled], 0.0f);
        EXPECT_GE (state.values[v][soundDice::model], 1.0f) << "never the Original model";
        EXPECT_LE (state.values[v][soundDice::model], 4.0f);
    }
    EXPECT_EQ (state.values[11][soundDice::model], 1.0f);
    // indexOf gives -1 for a value outside the list, which isPositiveAndBelow rejects, so this
    // passes only for one of the four preset envelopes.
    EXPECT_TRUE (juce::isPositiveAndBelow (juce::Array<float> ({ 12.0f, 24.0f, 5.0f, 9.0f }).indexOf (state.values[11][soundDice::pitchEnv]), 4));
}

TEST_F (SoundRoll, theEditAppliesTheRollAndItsUndoRestoresEveryValueAndSample)
{
    const auto oldKick = sample (1000), oldHat = sample (300);
    radir->setSample (0, oldKick);
    radir->setSample (3, oldHat);
    for (int v = 0; v < numVoices; ++v)
    {
        // Every voice gets values of its own, up to a decay of 0.85 and a cutoff of 3100 for voice
        // 11, so an undo that mixed up voices would show.
        set (v, "decay", 0.3f + 0.05f * (float) v);
        set (v, "cutoff", 2000.0f + 100.0f * (float) v);
        set (v, "sampleStart", 0.1f);
        set (v, "sampleEnabled", v == 0 || v == 3 ? 1.0f : 0.0f);
    }
    const auto before = captured();

    soundDice::Prepared prepared;
    prepared.seed = 2024;
    const auto newSnare = sample (700), newTom = sample (400);
    prepared.samples[1] = newSnare;
    prepared.samples[5] = prepared.samples[6] = prepared.samples[9] = newTom;
    const auto after = soundDice::makeState (*radir, prepared);

    juce::UndoManager undo;
    undo.beginNewTransaction ("Roll drum sounds");
    // The undo manager takes ownership of the edit, and performing it applies the after state at
    // once.
    ASSERT_TRUE (undo.perform (new soundDice::Edit (*radir, before, after)));

    const auto rolled = captured();
    EXPECT_EQ (rolled.samples, after.samples);
    for (int v = 0; v < numVoices; ++v)
        for (int f = 0; f < soundDice::numFields; ++f)
            EXPECT_NEAR (rolled.values[v][f], after.values[v][f], 1.0e-4f) << soundDice::fields[f] << " of voice " << v;

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (captured(), before) << "every value and sample exactly as before";
    EXPECT_EQ (radir->sampleSnapshot (0), oldKick);
    EXPECT_EQ (radir->sampleSnapshot (1), nullptr);

    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (captured().samples, after.samples);
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (captured(), before);
}

TEST_F (SoundRoll, anEditWeighsTheAudioOfItsDistinctSamplesOnce)
{
    State before, after;
    const auto shared = sample (1024), other = sample (2048);
    before.samples[0] = shared;
    after.samples[0] = shared;
    // Five slots are filled across the two states but only two distinct samples, and each must be
    // weighed once.
    after.samples[5] = after.samples[6] = after.samples[9] = other;

    // (2 x 1024 + 2 x 2048) x 4 bytes = 24,576 bytes = 96 units of 256, plus 348.
    EXPECT_EQ (soundDice::Edit (*radir, before, after).getSizeInUnits(), 96 + 348);
    // Without audio only the fixed part of the weight remains.
    EXPECT_EQ (soundDice::Edit (*radir, State(), State()).getSizeInUnits(), 348);
}
