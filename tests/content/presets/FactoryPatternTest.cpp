/*
 * Checks the drum patterns that loadFactoryPreset writes into the plugin's parameters. One
 * parameterised test litters the grid, loads a preset and compares the outcome with derive, which
 * builds the expected hits as a map from one-bar strings plus a set of fill rules. The remaining
 * tests state steps and velocities outright for a few presets, so they still mean something if
 * derive and the loader share a mistake. A preset number packs a style and a variant as style * 3
 * + variant. The fixture builds a fresh plugin for each test, so no pattern carries over.
 */
#include "Plugin.h"
#include "support/Near.h"
#include "support/ParameterProbe.h"

#include <gtest/gtest.h>

#include <map>

// The patterns are worked out here from the published one-bar templates and the pattern rules,
// independently of the loader's own table, and compared with every step of every voice.

namespace
{
// One bar per voice, a character per sixteenth, with 'x' for a hit. derive reads indices 0 to 15,
// so each string needs all 16 characters.
struct PublishedStyle
{
    const char* kick;
    const char* snare;
    const char* hat;
    const char* perc;
    float swing;
};

// Keyed by style number.
const std::map<int, PublishedStyle> publishedStyles = {
    { 0, { "x.....x...x..x..", "........x.......", "x.x.x.x.x.x.x.xx", ".......x.......x", 0.0f } },      // Trap
    { 1, { "x......x..x...x.", "........x.......", "x.xx..x.x..xx.x.", "..x.......x.....", 0.06f } },     // Drill
    { 3, { "x.....x...x.....", "....x..x....x.x.", "x.xx.xx.x.xx.xx.", "...x......x....x", 0.12f } },     // Jungle
    { 4, { "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "......x.......x.", 0.0f } },      // Synth-pop
    { 5, { "x...............", "............x...", "..x.......x.....", ".....x.........x", 0.04f } },     // Ambient
    { 8, { "x..x....x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "..............xx", 0.0f } },      // Hard rock
    { 11, { "x...x...x...x...", "....x.......x...", "..x...x...x...x.", "...x...x...x...x", 0.12f } },    // House
    { 12, { "x...x...x...x...", "....x.......x...", "..x...x...x...x.", ".x...xx..x...xx.", 0.0f } },     // Techno
    { 13, { "x.....x...x..x..", "....x.......x...", "x.x.x.xx..x.x.xx", "...x......x....x", 0.04f } },    // Electro
};

/** The pattern a preset must leave: a velocity for every step that plays, nothing elsewhere. */
struct ExpectedPattern
{
    std::map<std::pair<int, int>, float> hits; // (voice, step) -> velocity
    // 1 for sixteenth steps, 2 for thirty-seconds.
    int resolution = 1;
    float swing = 0.0f;
};

// Applies the rules in a fixed order, because a later hit on a step replaces the velocity of an
// earlier one: template and per-bar extras first, then fills, then variant extras. Only styles
// listed in publishedStyles can be asked for, as at() throws for the rest, so a preset added to
// the test list needs its style in the table.
ExpectedPattern derive (int preset)
{
    // Preset 38 gives style 12 and variant 2.
    const int style = preset / 3, variant = preset % 3;
    const auto& published = publishedStyles.at (style);
    const bool thirtySeconds = style == 0 || style == 1;
    // The rules below count in sixteenths. Styles 0 and 1 double them, so sixteenth 29 is step 58
    // there and step 29 elsewhere, and two bars fill 64 or 32 steps.
    const int stepsPerSixteenth = thirtySeconds ? 2 : 1;

    ExpectedPattern pattern;
    pattern.resolution = thirtySeconds ? 2 : 1;
    pattern.swing = published.swing;

    // Assigning through operator[] lets the last write win; insert or emplace would keep the first
    // velocity.
    auto hitStep = [&] (int voice, int step, float velocity) { pattern.hits[{ voice, step }] = velocity; };
    auto hit = [&] (int voice, int sixteenth, float velocity) { hitStep (voice, sixteenth * stepsPerSixteenth, velocity); };

    // The one-bar template plays twice: p is the place within the bar, sixteenth runs on from 0 to
    // 31.
    for (int bar = 0; bar < 2; ++bar)
        for (int p = 0; p < 16; ++p)
        {
            const int sixteenth = bar * 16 + p;
            if (published.kick[p] == 'x')
                hit (0, sixteenth, 0.93f);
            // Only the backbeats are loud. The trap snare sits at p 8 and so gets 0.38.
            if (published.snare[p] == 'x')
                hit (1, sixteenth, (p == 4 || p == 12) ? 0.9f : 0.38f);
            if (published.hat[p] == 'x')
                hit (3, sixteenth, (p % 4 == 0) ? 0.65f : 0.43f);
            // 0.4, 0.5 or 0.6 for variants 0, 1 and 2.
            if (published.perc[p] == 'x')
                hit (7, sixteenth, 0.4f + 0.1f * (float) variant);
            if ((style == 4 || style == 8 || style == 11) && (p == 4 || p == 12))
                hit (2, sixteenth, 0.55f);
            if ((style == 11 || style == 12) && (p == 2 || p == 6 || p == 10 || p == 14))
                hit (4, sixteenth, 0.48f);
            // The roll fills the last beat of the second bar. The + 1 picks odd steps 57, 59, 61
            // and 63, which hit cannot reach when it doubles, so template hats keep their own
            // velocity.
            if (bar == 1 && thirtySeconds && p >= 12)
            {
                hitStep (3, sixteenth * 2 + 1, 0.33f);
                // Lands on steps 58 and 62. The last rule of variant 2 then lowers 58 to 0.42,
                // while 62 keeps 0.5.
                if (variant == 2 && (p == 13 || p == 15))
                    hit (8, sixteenth, 0.5f);
            }
        }

    if (style != 5)
    {
        // Fill positions count across both bars, so 22 is place 6 of the second bar.
        hit (10, variant == 0 ? 22 : (variant == 1 ? 19 : 27), 0.55f);
        hit (8, 30, 0.55f);
    }
    if (style == 4 || style == 5 || style == 6 || style == 8)
    {
        hit (6, 26, 0.65f);
        hit (9, 28, 0.6f);
        hit (5, 31, 0.65f);
    }
    if (variant == 1)
        hit (0, 29, 0.72f);
    if (variant == 2)
        for (int sixteenth : { 7, 23, 29 })
            hit (8, sixteenth, 0.42f);

    return pattern;
}

// Voice 2, step 70 and field "on" become voice 2 and "s70on" for Radir::id.
juce::String stepID (int voice, int step, const char* field)
{
    return Radir::id (voice, "s" + juce::String (step) + field);
}

struct FactoryPattern : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    // Must stay below radir: members are built in declaration order and the probe needs its
    // parameters.
    ParameterProbe value { radir->parameters };

    /** Leaves hits with odd values all over the grid, including where no preset writes. */
    void litterThePattern() const
    {
        // Voice 0 gets steps 0, 37, 100 and 255, voice 11 gets 11, 48, 133 and 255. Some lie
        // inside a 64-step pattern and some beyond it, so a load that cleared only its own length
        // would be caught.
        for (int v = 0; v < numVoices; ++v)
            for (int s : { v, 37 + v, 100 + 3 * v, 255 })
            {
                value.set (stepID (v, s, "on"), 1.0f);
                value.set (stepID (v, s, "vel"), 0.2f);
                value.set (stepID (v, s, "pitch"), 5.0f);
                value.set (stepID (v, s, "gate"), 0.5f);
                value.set (stepID (v, s, "prob"), 0.3f);
                value.set (stepID (v, s, "accent"), 1.0f);
            }
        // A preset leaves 2 bars, resolution 1 or 2 and a swing of at most 0.12, so a skipped
        // write shows up.
        value.set ("bars", 7.0f);
        value.set ("resolution", 0.0f);
        value.set ("swing", 0.5f);
    }

    /** Steps of a voice that are on, in order. */
    std::vector<int> onSteps (int voice) const
    {
        std::vector<int> steps;
        // Looks past the pattern's own length, so stray hits in later bars count too.
        for (int s = 0; s < maxSteps; ++s)
            if (value (stepID (voice, s, "on")) > 0.5f)
                steps.push_back (s);
        return steps;
    }

    float velocity (int voice, int step) const { return value (stepID (voice, step, "vel")); }
};

struct EveryStep : FactoryPattern, ::testing::WithParamInterface<int> {};
} // namespace

TEST_P (EveryStep, matchesThePublishedTemplatesAndRules)
{
    const int preset = GetParam();
    litterThePattern();
    radir->loadFactoryPreset (preset, true, false);

    const auto expected = derive (preset);
    EXPECT_EQ (value ("bars"), 2.0f);
    EXPECT_EQ (value ("resolution"), (float) expected.resolution);
    EXPECT_TRUE (nearlyEqual (value ("swing"), expected.swing)) << value ("swing");
    EXPECT_EQ ((int) radir->parameters.state.getProperty ("patternKnownBars"), 3);

    // Mismatches are gathered so that a broken load gives one message, cut to 600 characters, and
    // not one failure per step.
    juce::StringArray wrong;
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
        {
            const auto hit = expected.hits.find ({ v, s });
            const bool shouldPlay = hit != expected.hits.end();
            // A silent step must return to its default velocity, not merely be off, or the
            // littered 0.2 would sound once the step is switched on.
            const float wantedVelocity = shouldPlay ? hit->second : value.defaultOf (stepID (v, s, "vel"));

            if (value (stepID (v, s, "on")) != (shouldPlay ? 1.0f : 0.0f))
                wrong.add (stepID (v, s, "on"));
            if (! nearlyEqual (velocity (v, s), wantedVelocity))
                wrong.add (stepID (v, s, "vel") + " = " + juce::String (velocity (v, s)));
            // Presets set only on and velocity, so these fields must be at their defaults on
            // playing steps as well.
            for (const char* field : { "pitch", "gate", "prob", "accent" })
                if (value (stepID (v, s, field)) != value.defaultOf (stepID (v, s, field)))
                    wrong.add (stepID (v, s, field));
        }

    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " wrong: " << wrong.joinIntoString (", ").substring (0, 600);
}

// All six 32-step presets, and the 16-step rules across styles and variants.
INSTANTIATE_TEST_SUITE_P (FactoryPresets, EveryStep, ::testing::Values (0, 1, 2, 3, 4, 5, 10, 14, 15, 17, 24, 33, 38, 40));

//==============================================================================
TEST_F (FactoryPattern, classicJackIsAFourOnTheFloorBeat)
{
    litterThePattern();
    radir->loadFactoryPreset (33, true, false);

    struct Lane { int voice; std::vector<int> steps; float velocity; };
    // With one step per sixteenth, the second bar is the first plus 16. The zero velocity of an
    // empty lane is not read, since the inner loop has no steps to visit.
    const Lane lanes[] = {
        { 0, { 0, 4, 8, 12, 16, 20, 24, 28 }, 0.93f },
        { 1, { 4, 12, 20, 28 }, 0.9f },
        { 2, { 4, 12, 20, 28 }, 0.55f },
        { 3, { 2, 6, 10, 14, 18, 22, 26, 30 }, 0.43f },
        { 4, { 2, 6, 10, 14, 18, 22, 26, 30 }, 0.48f },
        { 5, {}, 0 }, { 6, {}, 0 },
        { 7, { 3, 7, 11, 15, 19, 23, 27, 31 }, 0.4f },
        { 8, { 30 }, 0.55f },
        { 9, {}, 0 },
        { 10, { 22 }, 0.55f },
        { 11, {}, 0 },
    };

    EXPECT_EQ (value ("resolution"), 1.0f);
    for (const auto& lane : lanes)
    {
        EXPECT_EQ (onSteps (lane.voice), lane.steps) << "voice " << lane.voice;
        for (int s : lane.steps)
            EXPECT_TRUE (nearlyEqual (velocity (lane.voice, s), lane.velocity)) << lane.voice << " step " << s;
    }
}

TEST_F (FactoryPattern, trapPresetsRunOnThirtySecondsWithAHatRoll)
{
    radir->loadFactoryPreset (0, true, false);

    EXPECT_EQ (value ("resolution"), 2.0f);
    // Template places 0, 6, 10 and 13 doubled, then the same again 32 steps later.
    EXPECT_EQ (onSteps (0), (std::vector<int> { 0, 12, 20, 26, 32, 44, 52, 58 }));
    for (int s : { 57, 59, 61, 63 })
        EXPECT_TRUE (nearlyEqual (velocity (3, s), 0.33f)) << s;
    EXPECT_EQ (onSteps (10), std::vector<int> { 44 });
    EXPECT_EQ (onSteps (8), std::vector<int> { 60 });
}

TEST_F (FactoryPattern, laterHitsOnAStepOverwriteItsVelocity)
{
    radir->loadFactoryPreset (1, true, false);
    // Step 58 is sixteenth 29, where the template kick at 0.93 gives way to the 0.72 of variant 1.
    EXPECT_TRUE (nearlyEqual (velocity (0, 58), 0.72f)) << velocity (0, 58);

    radir->loadFactoryPreset (2, true, false);
    // Sixteenths 7, 23 and 29 of the variant 2 rule give 14, 46 and 58, the general fill gives 60,
    // and the last-beat rule gives 62.
    EXPECT_EQ (onSteps (8), (std::vector<int> { 14, 46, 58, 60, 62 }));
    const std::pair<int, float> snare2[] = { { 14, 0.42f }, { 46, 0.42f }, { 58, 0.42f }, { 60, 0.55f }, { 62, 0.5f } };
    for (const auto& [step, wanted] : snare2)
        EXPECT_TRUE (nearlyEqual (velocity (8, step), wanted)) << step << ": " << velocity (8, step);
}

TEST_F (FactoryPattern, ambientHasTomFillsButNoKickOrSnareFills)
{
    radir->loadFactoryPreset (15, true, false);

    // Style 5 is left out of the fills on voices 10 and 8, and variant 0 adds none of its own.
    EXPECT_TRUE (onSteps (10).empty());
    EXPECT_TRUE (onSteps (8).empty());
    EXPECT_EQ (onSteps (6), std::vector<int> { 26 });
    EXPECT_EQ (onSteps (9), std::vector<int> { 28 });
    EXPECT_EQ (onSteps (5), std::vector<int> { 31 });
}
