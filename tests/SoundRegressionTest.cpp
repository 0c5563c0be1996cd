#include "support/SoundRenders.h"

#include <cstdlib>
#include <limits>

// The sound of the whole instrument, pinned: the parameter-default beat and every factory preset
// render exactly as the stored fingerprints say. A refactoring must leave every line unchanged; a
// change meant to alter the sound regenerates them with scripts/render-reference.
//
// With ZURE_SOUND_RENDERS naming a folder of renders written by scripts/render-reference --renders,
// each render is compared sample by sample instead, within ZURE_SOUND_TOLERANCE_DB (dBFS; bit for
// bit when unset).

namespace soundRenders
{
void PrintTo (const Scenario& scenario, std::ostream* out)
{
    *out << scenario.name;
}
} // namespace soundRenders

namespace
{
juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

class SoundRegression : public ::testing::TestWithParam<soundRenders::Scenario>
{
};

std::string scenarioName (const ::testing::TestParamInfo<soundRenders::Scenario>& info)
{
    return info.param.name.replaceCharacter ('-', '_').toStdString();
}
} // namespace

TEST_P (SoundRegression, rendersAsStored)
{
    const auto& scenario = GetParam();
    const auto render = soundRenders::render (scenario);
    const auto actual = soundRenders::fingerprint (scenario.name, render);

    const auto renders = environment ("ZURE_SOUND_RENDERS");
    if (renders.isNotEmpty())
    {
        const auto tolerance = environment ("ZURE_SOUND_TOLERANCE_DB");
        const double limit = tolerance.isNotEmpty() ? tolerance.getDoubleValue() : -std::numeric_limits<double>::infinity();

        Render expected;
        ASSERT_TRUE (soundRenders::readRender (juce::File (renders).getChildFile (scenario.name + ".wav"), expected));
        const double difference = soundRenders::differenceDb (expected, render);
        EXPECT_LE (difference, limit) << scenario.name << ": largest difference " << difference << " dBFS; now "
                                      << actual.describe() << ", stored " << soundRenders::fingerprint (scenario.name, expected).describe();
        return;
    }

    const auto reference = soundRenders::readReference (soundRenders::referenceFile());
    const auto stored = reference.find (scenario.name);
    ASSERT_NE (stored, reference.end()) << scenario.name << " has no stored fingerprint; run scripts/render-reference";

    // A render can differ in its last bits on a machine whose maths library takes other code
    // paths; the peak and RMS show whether the sound itself moved.
    EXPECT_TRUE (actual.sameBits (stored->second)) << scenario.name << " renders differently:\n  now    "
                                                   << actual.describe() << "\n  stored " << stored->second.describe();
}

INSTANTIATE_TEST_SUITE_P (Stored, SoundRegression, ::testing::ValuesIn (soundRenders::scenarios()), scenarioName);

// The tool behind scripts/render-reference; disabled, so that the suite never rewrites its own
// reference.
TEST (SoundReference, DISABLED_write)
{
    const auto renders = environment ("ZURE_SOUND_RENDERS");
    if (renders.isNotEmpty())
    {
        ASSERT_TRUE (juce::File (renders).createDirectory().wasOk()) << renders;
    }

    std::vector<soundRenders::Fingerprint> fingerprints;
    for (const auto& scenario : soundRenders::scenarios())
    {
        const auto render = soundRenders::render (scenario);
        fingerprints.push_back (soundRenders::fingerprint (scenario.name, render));
        if (renders.isNotEmpty())
        {
            ASSERT_TRUE (soundRenders::writeRender (juce::File (renders).getChildFile (scenario.name + ".wav"), render));
        }
    }

    ASSERT_TRUE (soundRenders::writeReference (soundRenders::referenceFile(), fingerprints));
}
