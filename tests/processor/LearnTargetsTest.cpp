/*
 * Checks how learn targets are numbered and turned into saved text and display names. With p
 * parameters, 0 to p - 1 are the parameters in host order, p to p + 11 the drum hits and p + 12 to
 * p + 16 the actions. targetID() and targetIndex() convert between number and saved text.
 */
#include "Plugin.h"
#include "support/PerformanceProbe.h"

#include <gtest/gtest.h>

namespace
{
// One processor serves the whole suite, so a test here must not leave it changed for the next.
struct LearnTargets : ::testing::Test
{
    static inline std::unique_ptr<Radir> radir;
    static void SetUpTestSuite() { radir = std::make_unique<Radir>(); }
    static void TearDownTestSuite() { radir.reset(); }

    PerformanceProbe probe { *radir };
};
} // namespace

TEST_F (LearnTargets, everyParameterInHostOrderComesFirst)
{
    const auto& all = radir->getParameters();
    ASSERT_EQ (probe.parameters(), all.size());
    for (const int index : { 0, 1, 500, all.size() - 1 })
    {
        // learnParameters and the host's list are separate containers; a target number is only
        // valid for both while their order agrees.
        const auto parameterID = radir->learnParameters[(size_t) index]->getParameterID();
        EXPECT_EQ (radir->parameterIndex (parameterID), index) << parameterID;
        EXPECT_EQ (all[index]->getParameterIndex(), index);
    }
    EXPECT_EQ (radir->parameterIndex ("no such parameter"), -1);
    EXPECT_EQ (radir->parameterIndex ({}), -1);
}

TEST_F (LearnTargets, savedIDsTurnBackIntoTheirTargets)
{
    const int p = probe.parameters();
    struct Case
    {
        int target;
        juce::String savedID;
    };
    // A hit's number is added to p and an action's to p + 12, so "@action:4" is p + 16.
    const Case cases[] = {
        { probe.target ("bpm"), "bpm" },
        { probe.target ("v3_s7vel"), "v3_s7vel" },
        { p - 1, radir->learnParameters.back()->getParameterID() },
        { p, "@hit:0" },
        { p + 3, "@hit:3" },
        { p + 11, "@hit:11" },
        { p + 12, "@action:0" },
        { p + 16, "@action:4" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (radir->targetID (c.target), c.savedID) << c.target;
        EXPECT_EQ (radir->targetIndex (c.savedID), c.target) << c.savedID;
    }

    // p + 17 is the first number past the last action. Numbers without a target give an empty
    // text.
    for (const int none : { -1, -7, p + 17, p + 1000 })
        EXPECT_EQ (radir->targetID (none), juce::String()) << none;
}

TEST_F (LearnTargets, textThatNamesNoTargetGivesMinusOne)
{
    const int p = probe.parameters();
    struct Case
    {
        const char* text;
        int target;
    };
    // Reading stops at the first character that is no digit: "@action:2 and more" reads 2 and
    // gives p + 12 + 2 = p + 14. A number outside its group gives -1 and is not clamped to the
    // nearest target.
    const Case cases[] = {
        { "@hit:12", -1 },
        { "@hit:-1", -1 },
        { "@hit:99999999999999999999", -1 },
        { "@action:5", -1 },
        { "@action:4", p + 16 },
        { "@action:2 and more", p + 14 },
        { "@hit:", p }, // no digits read as 0
        { "@hit:x7", p },
        { "", -1 },
        { "BPM", -1 }, // IDs are matched exactly
        { "@hit", -1 },
        { "bpm ", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (radir->targetIndex (c.text), c.target) << '"' << c.text << '"';
}

TEST_F (LearnTargets, displayNames)
{
    const int p = probe.parameters();
    struct Case
    {
        int target;
        juce::String name;
    };
    const Case cases[] = {
        { p, "Trigger KICK" },
        { p + 11, "Trigger SUB KICK" },
        { p + 12, "Restart" },
        { p + 13, "Previous step" },
        { p + 14, "Next step" },
        { p + 15, "Trigger step" },
        { p + 16, "Stop" },
        { p + 17, "Unavailable" },
        { -1, "Unavailable" },
        { probe.target ("record"), "Record arm" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (radir->targetName (c.target), c.name) << c.target;

    // Steps of 97 sample the long parameter list instead of naming each one.
    for (int target = 0; target < p; target += 97)
        EXPECT_LE (radir->targetName (target).length(), 80) << target;
}
