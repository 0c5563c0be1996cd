/*
 * Builds kits the way older format versions stored them, applies them to a processor and checks
 * what every parameter holds afterwards. The table gives, per format version, the first parameter
 * index unknown to it. One test checks that table against stateMigration, the other uses it to
 * decide what a kit contains and what to expect. Indices follow the order of learnParameters, so
 * inserting a parameter early in that list would shift them.
 */
#include "Plugin.h"
#include "content/state/StateMigration.h"
#include "support/Near.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
// Gives a value from 0 up to but not including 1, with neighbouring indices far apart: index 2
// with offset 0.5 gives 1.736, hence 0.736. Nothing is random, so a failure repeats.
float spread (size_t index, float offset)
{
    return std::fmod ((float) index * 0.618034f + offset, 1.0f);
}

float plainOf (const juce::RangedAudioParameter& parameter, float normalised)
{
    return parameter.convertFrom0to1 (normalised);
}

float plainNow (Radir& radir, size_t index)
{
    return radir.parameters.getRawParameterValue (radir.learnParameters[index]->paramID)->load();
}

struct Generation
{
    std::optional<int> formatVersion; // none: the property is absent
    int firstUnknown;                 // -1: the kit knows every parameter
    const char* firstUnknownID;
};

// The first index that each older format did not know, and the parameter that sits there.
const Generation generations[] = {
    { std::nullopt, 887, "bars" },      { 0, 887, "bars" },         { 1, 887, "bars" },
    { 2, 12457, "v8_synth" },           { 3, 15800, "v10_synth" },  { 4, 17403, "v0_solo" },
    { 5, 17422, "auditionEdits" },      { 6, 17423, "v0_mod1Target" }, { 7, 17577, "v11_synth" },
    { 8, 19171, "humanize" },           { 9, 19174, "v0_sampleEnabled" }, { 10, 19174, "v0_sampleEnabled" },
    { 11, 19174, "v0_sampleEnabled" },  { 12, -1, "" },             { 13, -1, "" },
};
} // namespace

TEST (StateMigration, thresholdsAreTheFirstIndicesOfTheLaterGenerations)
{
    Radir radir;
    for (const auto& g : generations)
    {
        // A kit without the property is looked up as version 0, so the first two rows must agree.
        const int version = g.formatVersion.value_or (0);
        ASSERT_EQ (stateMigration::firstUnknownParameter (version), g.firstUnknown) << version;
        if (g.firstUnknown >= 0)
        {
            EXPECT_EQ (radir.learnParameters[(size_t) g.firstUnknown]->paramID, g.firstUnknownID) << version;
        }
    }
}

TEST (StateMigration, olderKitsTakeDefaultsForWhatTheyDidNotKnowAndKeepTheRest)
{
    Radir radir;
    const auto& parameters = radir.learnParameters;
    const auto count = parameters.size();

    // Two parameters below every threshold: one the kit leaves out, one it stores as NaN. The last
    // parameter is stored as infinity although no older kit knew it.
    const size_t omitted = 5, notANumber = 6, last = count - 1;

    for (const auto& g : generations)
    {
        // In normalised form the current values stay about 0.4 or more away from what the kit
        // stores: index 2 holds 0.289 now and 0.736 in the kit. A value left alone can thus be
        // told from a loaded one.
        for (size_t i = 0; i < count; ++i)
            parameters[i]->setValueNotifyingHost (0.1f + 0.8f * spread (i, 0.0f));
        std::vector<float> current;
        for (size_t i = 0; i < count; ++i)
            current.push_back (plainNow (radir, i));

        // Written by the old rules: a PARAM child for every parameter the version knew.
        juce::ValueTree kit ("ZURE_DRUMS");
        if (g.formatVersion)
            kit.setProperty ("formatVersion", *g.formatVersion, nullptr);
        // For version 2 this is 12457: indices 0 to 12456 get a child, except index 5, and those
        // from 12457 on must fall back to their defaults.
        const auto known = g.firstUnknown < 0 ? count : (size_t) g.firstUnknown;
        for (size_t i = 0; i < known; ++i)
        {
            if (i == omitted || i == last)
                continue;
            juce::ValueTree param ("PARAM");
            param.setProperty ("id", parameters[i]->paramID, nullptr);
            param.setProperty ("value", i == notANumber ? juce::var ("nan") : juce::var (plainOf (*parameters[i], spread (i, 0.5f))), nullptr);
            kit.appendChild (param, nullptr);
        }
        juce::ValueTree infinite ("PARAM");
        infinite.setProperty ("id", parameters[last]->paramID, nullptr);
        infinite.setProperty ("value", "inf", nullptr);
        kit.appendChild (infinite, nullptr);

        radir.applyKit (kit);

        const auto version = g.formatVersion ? juce::String (*g.formatVersion) : juce::String ("absent");
        for (size_t i = 0; i < count; ++i)
        {
            const auto& parameter = *parameters[i];
            float expected = 0.0f;
            // A missing or non-finite value keeps the current one if the kit's version knew the
            // parameter. In an older kit the infinite last parameter takes its default instead.
            if (i == omitted || i == notANumber || (i == last && g.firstUnknown < 0))
                expected = current[i];
            else if (i < known)
                expected = parameter.convertFrom0to1 (parameter.convertTo0to1 (plainOf (parameter, spread (i, 0.5f))));
            else
                expected = parameter.convertFrom0to1 (parameter.getDefaultValue());

            // This parameter must end at 0, whatever the kit stored or the processor held before.
            if (parameter.paramID == "record")
                expected = 0.0f;

            ASSERT_TRUE (nearlyEqual (plainNow (radir, i), expected))
                << "version " << version << ", " << parameter.paramID << " (" << i << "): " << plainNow (radir, i)
                << " instead of " << expected;
        }
    }
}
