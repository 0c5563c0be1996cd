#include "support/SoundProfile.h"
#include "support/SoundRenders.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

// The sound of the whole instrument, pinned: the parameter-default beat and every factory preset
// render as the stored profiles say, to within -120 dBFS: cheaper maths may move the last bits,
// nothing audible may move. A change meant to alter the sound writes the profiles anew with
// scripts/render-reference.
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
constexpr double toleranceDb = -120.0;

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
    const auto actual = soundProfile::of (render);

    const auto renders = environment ("ZURE_SOUND_RENDERS");
    if (renders.isNotEmpty())
    {
        const auto tolerance = environment ("ZURE_SOUND_TOLERANCE_DB");
        const double limit = tolerance.isNotEmpty() ? tolerance.getDoubleValue() : -std::numeric_limits<double>::infinity();

        Render expected;
        ASSERT_TRUE (soundRenders::readRender (juce::File (renders).getChildFile (scenario.name + ".wav"), expected));
        const double difference = soundRenders::differenceDb (expected, render);
        EXPECT_LE (difference, limit) << scenario.name << ": largest difference " << difference << " dBFS; now "
                                      << actual.describe() << ", stored " << soundProfile::of (expected).describe();
        return;
    }

    static const auto stored = soundProfile::read (soundRenders::profileFile());
    const auto expected = stored.find (scenario.name);
    ASSERT_NE (expected, stored.end()) << scenario.name << " has no stored profile; run scripts/render-reference";

    const double departure = soundProfile::departureDb (expected->second, actual);
    EXPECT_LE (departure, toleranceDb) << scenario.name << " renders differently: some sample moved by at least "
                                       << departure << " dBFS\n  now    " << actual.describe()
                                       << "\n  stored " << expected->second.describe();
}

INSTANTIATE_TEST_SUITE_P (Stored, SoundRegression, ::testing::ValuesIn (soundRenders::scenarios()), scenarioName);

// The profile proves a difference only where one is: a render against itself shows none, a
// render moved by a small fraction of the tolerance shows none, and the faults a change could
// bring show well above it.
TEST (SoundProfile, provesTheDifferencesThatMatterAndNoOthers)
{
    Render render;
    for (int i = 0; i < 3000; ++i)
    {
        const auto x = 0.3f * std::exp (-0.002f * (float) i) * std::sin (0.05f * (float) i);
        render.left.push_back (x);
        render.right.push_back (0.5f * x);
    }
    const auto stored = soundProfile::of (render);

    const auto changed = [&] (auto change)
    {
        auto copy = render;
        change (copy);
        return soundProfile::departureDb (stored, soundProfile::of (copy));
    };

    EXPECT_EQ (soundProfile::departureDb (stored, stored), -std::numeric_limits<double>::infinity());
    EXPECT_LE (changed ([] (Render& r) { for (auto& x : r.left) x += 1e-7f; }), toleranceDb) << "rounding";

    struct Fault
    {
        const char* what;
        std::function<void (Render&)> change;
    };
    const Fault faults[] = {
        { "quieter by 0.01 dB", [] (Render& r) { for (auto& x : r.right) x *= 0.99885f; } },
        { "one sample clicks at -50 dBFS under the peak", [] (Render& r) { r.left[2500] += 3.2e-3f; } },
        { "the tail cut below -60 dBFS", [] (Render& r) { for (auto& x : r.left) if (std::abs (x) < 1e-3f) x = 0.0f; } },
        { "polarity flipped", [] (Render& r) { for (auto& x : r.right) x = -x; } },
        { "one sample late", [] (Render& r) { r.left.insert (r.left.begin(), 0.0f); r.left.pop_back(); } },
        { "left and right swapped", [] (Render& r) { std::swap (r.left, r.right); } },
    };
    for (const auto& fault : faults)
        EXPECT_GT (changed (fault.change), toleranceDb) << fault.what;

    auto longer = render;
    longer.left.push_back (0.0f);
    longer.right.push_back (0.0f);
    EXPECT_EQ (soundProfile::departureDb (stored, soundProfile::of (longer)), std::numeric_limits<double>::infinity());
}

// The tool behind scripts/render-reference; disabled, so that the suite never rewrites its own
// reference.
TEST (SoundReference, DISABLED_write)
{
    const auto renders = environment ("ZURE_SOUND_RENDERS");
    if (renders.isNotEmpty())
    {
        ASSERT_TRUE (juce::File (renders).createDirectory().wasOk()) << renders;
    }

    std::map<juce::String, soundProfile::Profile> profiles;
    for (const auto& scenario : soundRenders::scenarios())
    {
        const auto render = soundRenders::render (scenario);
        profiles[scenario.name] = soundProfile::of (render);
        if (renders.isNotEmpty())
        {
            ASSERT_TRUE (soundRenders::writeRender (juce::File (renders).getChildFile (scenario.name + ".wav"), render));
        }
    }

    ASSERT_TRUE (soundProfile::write (soundRenders::profileFile(), profiles));
    EXPECT_EQ (soundProfile::read (soundRenders::profileFile()).size(), profiles.size());
}
