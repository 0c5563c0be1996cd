/*
 * Checks hand-picked parameters and texts against literal expectations, so a rule that is wrong in
 * both the processor and the golden table can still show up. The fixture's tests read one shared
 * processor: the first goes by host index, the other two by ID, through a lookup that may return
 * null. The remaining tests need no processor and call the ID builders and valueText directly; the
 * last one sets valueText against firstGenerationText over a wide range of sizes.
 */
#include "Plugin.h"
#include "processor/ValueText.h"
#include "ParameterTableGolden.h"
#include "ParameterTableProbe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace parameterTable;

namespace
{
/** One live processor serves the whole suite. */
class ParameterTableEdgeCases : public ::testing::Test
{
protected:
    // Runs once for the whole fixture, so its tests share state: one that wrote a parameter would
    // change what later ones read, and the currentValue row for v0_s4on expects an instance as
    // constructed.
    static void SetUpTestSuite()    { radir = std::make_unique<Radir>(); }
    // Destroys the processor once the fixture's last test has ended, rather than leaving it to the
    // destruction of statics at program exit.
    static void TearDownTestSuite() { radir.reset(); }

    // Null for an ID the tree does not know, so callers test the result before using it.
    static juce::RangedAudioParameter* parameter (const juce::String& id)
    {
        return radir->parameters.getParameter (id);
    }

    static inline std::unique_ptr<Radir> radir;
};

// Which property a row of parametersThatDifferFromTheirFamily looks at. Turning each into text
// lets one table mix indices, names and numbers.
enum class Aspect { index, version, name, defaultValue, currentValue, rangeEnd, defaultText };

juce::String describe (Aspect aspect, const juce::RangedAudioParameter& parameter)
{
    switch (aspect)
    {
        case Aspect::index:        return juce::String (parameter.getParameterIndex());
        case Aspect::version:      return juce::String (parameter.getVersionHint());
        // The length limit is far above the names in the table, so none is cut short.
        case Aspect::name:         return parameter.getName (1000);
        // Parameters hold their values normalised to 0..1; they are converted back so that the
        // table can state plain ones. A range end is plain already.
        case Aspect::defaultValue: return juce::String (parameter.convertFrom0to1 (parameter.getDefaultValue()));
        case Aspect::currentValue: return juce::String (parameter.convertFrom0to1 (parameter.getValue()));
        case Aspect::rangeEnd:     return juce::String (parameter.getNormalisableRange().end);
        case Aspect::defaultText:  return parameter.getText (parameter.getDefaultValue(), 1000);
    }
    return {};
}
} // namespace

// Picks indices at the seams between blocks, where a miscounted family shows first. Index 886, for
// example, is voice 7, step 15, sixth field: 7 + 110 * 7 + 14 + 6 * 15 + 5. Index 887 already
// belongs to the next generation.
TEST_F (ParameterTableEdgeCases, generationBoundariesHoldTheirIds)
{
    struct Case { int index; const char* id; };
    const Case cases[] {
        { 886, "v7_s15accent" },      { 887, "bars" },              { 889, "v0_wave" },
        { 12456, "v7_s255accent" },   { 12457, "v8_synth" },        { 15569, "v0_model" },
        { 15799, "record" },          { 15800, "v10_synth" },       { 17379, "kit_fxCrush" },
        { 17403, "v0_solo" },         { 17422, "auditionEdits" },   { 17423, "v0_mod1Target" },
        { 17577, "v11_synth" },       { 19133, "v11_model" },       { 19171, "humanize" },
        { 19174, "v0_sampleEnabled" }, { 19179, "v0_sampleStart" }, { 19282, "v0_sampleHQ" },
        { 19294, "v0_fxChorusStyle" }, { 19534, "kit_fxChorusStyle" }, { 19553, "kit_fxReverbFreeze" },
    };

    const auto& parameters = radir->getParameters();
    // An assertion that ends the test, because the loop dereferences parameters by index and a
    // shorter list would have nothing there.
    ASSERT_EQ (parameters.size(), totalParameters);

    for (const auto& c : cases)
    {
        // Live list and golden table are each held to the literal ID, so a failure tells which of
        // the two has moved.
        EXPECT_EQ (observe (*parameters[c.index]).id, c.id) << "index " << c.index;
        EXPECT_EQ (golden().entries[(size_t) c.index].id, c.id) << "golden index " << c.index;
    }
}

// Each row pins an exception to a family's rule, often beside a regular neighbour: v11_decay ends
// at 8 while v10_decay ends at 2.5.
TEST_F (ParameterTableEdgeCases, parametersThatDifferFromTheirFamily)
{
    struct Case { const char* id; Aspect aspect; const char* expected; };
    const Case cases[] {
        // The basic beat lives in the defaults only; a new instance starts with an empty pattern.
        { "v0_s4on", Aspect::defaultValue, "1" },   { "v1_s12on", Aspect::defaultValue, "1" },
        { "v3_s14on", Aspect::defaultValue, "1" },  { "v3_s15on", Aspect::defaultValue, "0" },
        { "v2_s0on", Aspect::defaultValue, "0" },   { "v0_s16on", Aspect::defaultValue, "0" },
        { "v0_s4on", Aspect::currentValue, "0" },

        { "v11_decay", Aspect::rangeEnd, "8" },     { "v10_decay", Aspect::rangeEnd, "2.5" },
        { "v0_decay", Aspect::rangeEnd, "2.5" },
        { "v11_model", Aspect::defaultText, "808-style" }, { "v10_model", Aspect::defaultText, "Original" },

        { "v7_filterMode", Aspect::name, "PERC filter type" }, { "v8_filterMode", Aspect::name, "SNARE 2 filter" },
        { "v10_snap", Aspect::name, "KICK 2 transient" },      { "v11_snap", Aspect::name, "SUB KICK snap" },
        { "kit_fxDelay", Aspect::name, "KIT Delay mix" },      { "kit_fxDelayStyle", Aspect::name, "Kit Delay style" },
        { "v4_mod2Retrigger", Aspect::name, "OPEN HAT LFO 2 restart on hit" },
        { "v0_pitchEnv", Aspect::name, "KICK pitchEnv" },      { "v8_s255accent", Aspect::name, "SNARE 2 s255accent" },
        { "v7_fxReverbStyle", Aspect::name, "PERC Reverb style" }, { "v0_sampleFadeIn", Aspect::name, "KICK sampleFadeIn" },

        // Solos of the first eleven voices came together; voice 11 brought its own later.
        { "v0_solo", Aspect::index, "17403" },  { "v0_solo", Aspect::version, "5" },
        { "v10_solo", Aspect::index, "17413" }, { "v10_solo", Aspect::version, "5" },
        { "v11_solo", Aspect::index, "19156" }, { "v11_solo", Aspect::version, "8" },

        // Numbers in IDs carry no leading zeros.
        { "v11_s7vel", Aspect::index, "17640" }, { "v10_s255accent", Aspect::index, "17355" },
        { "v4_mod2Division", Aspect::index, "17491" },
    };

    for (const auto& c : cases)
    {
        auto* found = parameter (c.id);
        // A missing ID fails its own row only; the loop goes on, and describe never gets a null
        // parameter.
        if (found == nullptr)
            ADD_FAILURE() << "no parameter \"" << c.id << "\"";
        else
            EXPECT_EQ (describe (c.aspect, *found), c.expected) << c.id;
    }
}

// The same field prints differently by generation: v0_tune has three decimals, v8_tune seven,
// because voice 8 was appended later. Within voice 0, the velocities of steps 0 and 16 differ in
// the same way.
TEST_F (ParameterTableEdgeCases, textsFollowKindAndGeneration)
{
    // Rows may leave out the length. The bpm row with length 2 shows that the limit does not
    // shorten "120".
    struct Case { const char* id; float plain; const char* expected; int maximumLength = 1000; };
    const Case cases[] {
        { "v0_tune", 0.0f, "0.000" },         { "v8_tune", 0.0f, "0.0000000" },  { "v11_tune", 0.0f, "0.0000000" },
        { "bpm", 120.0f, "120" },             { "bpm", 120.0f, "120", 2 },       { "bpm", 99.5f, "99.500" },
        { "v0_s0vel", 0.8f, "0.800" },        { "v0_s16vel", 0.8f, "0.8000000" }, { "v7_s15vel", 0.8f, "0.800" },
        { "v0_cutoff", 18000.0f, "18000" },   { "v0_wave", 0.0f, "Wavetable" },
        { "bars", 8.0f, "8" },                { "resolution", 1.0f, "16" },      { "countIn", 2.0f, "2 bars" },
        { "metronome", 1.0f, "On" },          { "v0_sampleHQ", 0.0f, "Off" },    { "v0_mod1Division", 3.0f, "1/4" },
        { "kit_fxChorusStyle", 2.0f, "Super ensemble" }, { "kit_trim", -18.0f, "-18.0000000" },
    };

    for (const auto& c : cases)
    {
        // getText takes a normalised value, hence the conversion of the plain one below.
        auto* found = parameter (c.id);
        if (found == nullptr)
            ADD_FAILURE() << "no parameter \"" << c.id << "\"";
        else
            EXPECT_EQ (found->getText (found->convertTo0to1 (c.plain), c.maximumLength), c.expected)
                << c.id << " at " << c.plain;
    }
}

// LFO numbers are zero-based in the call and one-based in the ID: key (1, 6) gives
// "mod2Retrigger".
TEST (ParameterTableIds, buildersWritePlainDecimalNumbers)
{
    struct Case { juce::String built; const char* expected; };
    const Case cases[] {
        { Radir::id (0, "tune"), "v0_tune" },
        { Radir::id (10, "s255accent"), "v10_s255accent" },
        { Radir::id (11, "s" + juce::String (7) + "vel"), "v11_s7vel" },
        { VoiceModulation::key (0, 0), "mod1Target" },
        { VoiceModulation::key (1, 6), "mod2Retrigger" },
        { Radir::id (4, VoiceModulation::key (1, 5)), "v4_mod2Division" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.built, c.expected);
}

// The form is chosen by the value before rounding: 99.9996 is below 100 and prints as "100.000",
// while 100 itself prints as "100". The rows with lengths 2 and 3 show that the limit cuts
// nothing.
TEST (ParameterTableValueText, threeDecimalsBelowAHundredElseTheShortGeneralForm)
{
    struct Case { float value; int maximumLength; const char* expected; };
    const Case cases[] {
        { 0.75f, 0, "0.750" },     { -24.0f, 0, "-24.000" },   { 99.5f, 0, "99.500" },   { 0.0f, 0, "0.000" },
        { 99.9996f, 0, "100.000" }, { 100.0f, 0, "100" },      { 120.0f, 0, "120" },     { 14000.0f, 0, "14000" },
        { 123.5f, 0, "123.5" },    { -100.0f, 0, "-100" },     { -150.25f, 0, "-150.25" }, { 123456.7f, 0, "123457" },
        { 0.75f, 2, "0.750" },     { 48000.0f, 3, "48000" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (valueText (c.value, c.maximumLength), c.expected) << c.value << ", length " << c.maximumLength;
}

TEST (ParameterTableValueText, agreesWithTheRuleAcrossMagnitudes)
{
    // Counts mismatches, not values: the increment below is reached only when the two texts
    // differ, and after 20 reports the rest stay silent.
    int shown = 0;
    // Steps by a constant factor, so small and large sizes are sampled alike and both sides of 100
    // are covered. Staying below a million keeps the general form out of exponent notation.
    for (double magnitude = 1.0e-4; magnitude < 1.0e6; magnitude *= 1.37)
        for (const float value : { (float) magnitude, (float) -magnitude })
            if (valueText (value, 0) != firstGenerationText (value) && ++shown <= 20)
                ADD_FAILURE() << value << ": expected " << firstGenerationText (value) << ", got "
                              << valueText (value, 0);
}
