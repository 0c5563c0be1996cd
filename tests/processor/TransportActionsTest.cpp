/*
 * Sends transport actions to a processor in each of several modes and checks the state they leave:
 * the run parameter, the reset and step requests, the step cursor and the step to be heard. A
 * table pairs a mode, an action and a starting cursor with the expected outcome. Further tests
 * cover targets that are no action, the switch into and out of step entry, and the pattern length
 * that bounds the cursor.
 */
#include "Plugin.h"
#include "support/PerformanceProbe.h"

#include <gtest/gtest.h>

namespace
{
// Each mode is a combination of three processor fields, stepEntry, playing and clockSource, which
// the test loop sets from it.
enum class Mode { stopped, playing, stepEntryStopped, stepEntryPlaying, hostClock, hostClockStepEntryStopped };

const char* modeName (Mode mode)
{
    switch (mode)
    {
        case Mode::stopped: return "stopped";
        case Mode::playing: return "playing";
        case Mode::stepEntryStopped: return "step entry, stopped";
        case Mode::stepEntryPlaying: return "step entry, playing";
        case Mode::hostClock: return "host clock";
        case Mode::hostClockStepEntryStopped: return "host clock, step entry, stopped";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn about a new mode without a name.
    return "";
}

/** What an action leaves behind; "run" starts at 0.5 so that both directions show. */
struct Outcome
{
    float run = 0.5f;
    bool transportReset = false;
    int stepCommand = 0;
    bool triggerStep = false;
    int cursor = -1; // -1: unchanged
    int hearStep = -1;
};
} // namespace

// The rows show what decides an action's effect. Stopped step entry moves the cursor itself,
// wrapping at both ends: previous from 0 gives 15 and next from 15 gives 0. While step entry
// plays, the same actions go to the transport instead. Under the host clock, restart, stop and the
// step moves leave the transport alone, but a trigger still passes, and stopped step entry can
// still move its cursor.
TEST (TransportActions, eachActionInEveryMode)
{
    using A = Radir::Action;
    constexpr int other = -100; // a target that is no action
    struct Case
    {
        Mode mode;
        int action;
        int cursorBefore;
        Outcome expected;
    };

    // The values follow the order of Outcome's fields: run, transport reset, step command,
    // trigger. Fields left out keep their defaults, so "stop" expects run at 0, a reset and no
    // step command.
    const Outcome restartTransport { 1.0f, true, 2 }, previous { 0.5f, false, -1 }, next { 0.5f, false, 1 },
        trigger { 0.5f, false, 0, true }, stop { 0.0f, true }, nothing {};

    // Only one field differs from the defaults, so these outcomes also demand that run stays at
    // 0.5 and no transport request is made.
    auto cursorAt = [] (int step) { Outcome o; o.cursor = step; return o; };
    auto hear = [] (int step) { Outcome o; o.hearStep = step; return o; };

    // The pattern has 16 steps.
    const Case cases[] = {
        { Mode::stopped, (int) A::restart, 5, restartTransport },
        { Mode::stopped, (int) A::previousStep, 5, previous },
        { Mode::stopped, (int) A::nextStep, 5, next },
        { Mode::stopped, (int) A::triggerStep, 5, trigger },
        { Mode::stopped, (int) A::stop, 5, stop },
        { Mode::stopped, other, 5, nothing },

        { Mode::playing, (int) A::restart, 5, restartTransport },
        { Mode::playing, (int) A::previousStep, 5, previous },
        { Mode::playing, (int) A::nextStep, 5, next },
        { Mode::playing, (int) A::triggerStep, 5, trigger },
        { Mode::playing, (int) A::stop, 5, stop },

        { Mode::stepEntryStopped, (int) A::restart, 5, cursorAt (0) },
        { Mode::stepEntryStopped, (int) A::previousStep, 0, cursorAt (15) },
        { Mode::stepEntryStopped, (int) A::previousStep, 7, cursorAt (6) },
        { Mode::stepEntryStopped, (int) A::nextStep, 15, cursorAt (0) },
        { Mode::stepEntryStopped, (int) A::triggerStep, 40, hear (15) },
        { Mode::stepEntryStopped, (int) A::triggerStep, -3, hear (0) },
        { Mode::stepEntryStopped, (int) A::stop, 5, stop },
        { Mode::stepEntryStopped, other, 5, nothing },

        { Mode::stepEntryPlaying, (int) A::restart, 5, restartTransport },
        { Mode::stepEntryPlaying, (int) A::nextStep, 5, next },
        { Mode::stepEntryPlaying, (int) A::triggerStep, 5, trigger },

        { Mode::hostClock, (int) A::restart, 5, nothing },
        { Mode::hostClock, (int) A::previousStep, 5, nothing },
        { Mode::hostClock, (int) A::nextStep, 5, nothing },
        { Mode::hostClock, (int) A::triggerStep, 5, trigger },
        { Mode::hostClock, (int) A::stop, 5, nothing },

        { Mode::hostClockStepEntryStopped, (int) A::nextStep, 5, cursorAt (6) },
        { Mode::hostClockStepEntryStopped, (int) A::stop, 5, nothing },
    };

    Radir radir;
    PerformanceProbe probe { radir };
    // These settings make the 16 steps the cursor rows rely on, with 15 as the last step.
    probe.set ("bars", 1.0f);
    probe.set ("resolution", 1.0f);

    for (const auto& c : cases)
    {
        const bool stepEntry = c.mode == Mode::stepEntryStopped || c.mode == Mode::stepEntryPlaying
                               || c.mode == Mode::hostClockStepEntryStopped;
        const bool hostClock = c.mode == Mode::hostClock || c.mode == Mode::hostClockStepEntryStopped;
        radir.stepEntry = stepEntry;
        radir.playing = c.mode == Mode::playing || c.mode == Mode::stepEntryPlaying || c.mode == Mode::hostClock;
        radir.clockSource = hostClock ? 1 : 0;
        // One processor serves the whole table, so whatever an action can change is set again
        // here; a request left over from the row before would otherwise count as this row's.
        radir.stepCursor = c.cursorBefore;
        radir.hearStep = -1;
        radir.transportReset = false;
        radir.stepCommand = 0;
        radir.triggerStepRequest = false;
        probe.set ("run", 0.5f);

        // An action is turned into its target number by the probe, while the target that is no
        // action goes in as it is.
        radir.dispatchAction (c.action == other ? other : probe.action ((A) c.action));

        const auto& e = c.expected;
        const auto where = ::testing::Message() << modeName (c.mode) << ", action " << c.action << ", cursor " << c.cursorBefore;
        EXPECT_EQ (probe.get ("run"), e.run) << where;
        EXPECT_EQ (radir.transportReset.load(), e.transportReset) << where;
        EXPECT_EQ (radir.stepCommand.load(), e.stepCommand) << where;
        EXPECT_EQ (radir.triggerStepRequest.load(), e.triggerStep) << where;
        // A negative expected cursor stands for the one set before the action. With cursor 40 and
        // a trigger, the heard step is limited to 15 but the cursor itself must still read 40.
        EXPECT_EQ (radir.stepCursor.load(), e.cursor < 0 ? c.cursorBefore : e.cursor) << where;
        EXPECT_EQ (radir.hearStep.load(), e.hearStep) << where;
    }
}

TEST (TransportActions, hitTargetsAndTargetsPastTheActionsDoNothing)
{
    Radir radir;
    PerformanceProbe probe { radir };
    // Covers targets below the actions, a hit target, and the number right after stop, where an
    // off-by-one in the range check would show.
    for (const int target : { -1, 0, probe.hit (11), probe.action (Radir::Action::stop) + 1 })
    {
        radir.dispatchAction (target);
        EXPECT_FALSE (radir.transportReset.load()) << target;
        EXPECT_EQ (radir.stepCommand.load(), 0) << target;
        EXPECT_FALSE (radir.triggerStepRequest.load()) << target;
    }
}

TEST (StepEntry, switchingDisarmsRecordingAndPutsTheCursorWhereTheTransportStands)
{
    struct Case
    {
        bool on;
        int transportStep, bars, resolution;
        float runAfter;
        int cursor;
    };
    // The cursor is the transport's step limited to the last step of the pattern. One bar at
    // resolution 1 has 16 steps, so 40 becomes 15; three bars at resolution 2 have 96, so 40
    // stays.
    const Case cases[] = {
        { true, 9, 1, 1, 0.0f, 9 },   // switching on stops playback
        { true, 40, 1, 1, 0.0f, 15 }, // the pattern shrank below the transport's step
        { true, 40, 3, 2, 0.0f, 40 }, // 96 steps
        { false, 4, 1, 1, 1.0f, 4 },  // switching off leaves playback alone
    };

    for (const auto& c : cases)
    {
        Radir radir;
        PerformanceProbe probe { radir };
        probe.set ("bars", (float) c.bars);
        probe.set ("resolution", (float) c.resolution);
        probe.set ("record", 1.0f);
        probe.set ("run", 1.0f);
        radir.transportStep = c.transportStep;
        // A step waiting to be heard must be dropped by the switch, which is why this starts at
        // something other than -1.
        radir.hearStep = 3;
        // Starting from the opposite mode makes the call below a real change in every case.
        radir.stepEntry = ! c.on;

        // Hits already played are applied before the mode changes.
        radir.liveRecording().followGeneration (radir.patternGeneration.load());
        radir.pushPerformance (Radir::PerformanceEvent::recordedHit, 0, 1, 1.0f);

        radir.setStepEntry (c.on);

        // An empty queue alone could mean that the hit was thrown away; the next check shows that
        // it was written to the pattern.
        EXPECT_EQ (radir.performanceFifo.getNumReady(), 0);
        EXPECT_EQ (probe.get (PerformanceProbe::stepID (0, 1, "on")), 1.0f);
        // Recording goes off in both directions, whereas run is cleared only when step entry is
        // switched on.
        EXPECT_EQ (probe.get ("record"), 0.0f);
        EXPECT_EQ (probe.get ("run"), c.runAfter);
        EXPECT_EQ (radir.stepEntry.load(), c.on);
        EXPECT_TRUE (radir.stepEntryChanged.load());
        EXPECT_EQ (radir.hearStep.load(), -1);
        EXPECT_EQ (radir.stepCursor.load(), c.cursor) << c.transportStep << " " << c.bars << " " << c.resolution;
    }
}

TEST (StepEntry, patternLengthFollowsTheRoundedSettings)
{
    struct Case
    {
        float bars, resolution;
        int steps;
    };
    // A bar has 8 steps at resolution 0, and each higher resolution doubles that: 3 bars at
    // resolution 2 are 3 * 32 = 96.
    const Case cases[] = { { 1, 0, 8 }, { 1, 1, 16 }, { 2, 1, 32 }, { 3, 2, 96 }, { 8, 2, 256 } };

    Radir radir;
    PerformanceProbe probe { radir };
    for (const auto& c : cases)
    {
        probe.set ("bars", c.bars);
        probe.set ("resolution", c.resolution);
        EXPECT_EQ (radir.patternSteps(), c.steps) << c.bars << " " << c.resolution;
    }

    // Values the parameters cannot hold, as a hostile host might still leave behind. One that is
    // not finite counts as the parameter's default: one bar of 16 steps.
    auto* bars = radir.parameters.getRawParameterValue ("bars");
    auto* resolution = radir.parameters.getRawParameterValue ("resolution");
    bars->store (0.0f);
    resolution->store (5.0f);
    // Zero bars count as 1 and resolution 5 as 2, the highest, which gives 1 * 32 steps.
    EXPECT_EQ (radir.patternSteps(), 32);
    bars->store (std::numeric_limits<float>::quiet_NaN());
    resolution->store (-std::numeric_limits<float>::infinity());
    // Negative infinity must become the default resolution, 1. Limiting it to the lowest one, 0,
    // would give 8 steps.
    EXPECT_EQ (radir.patternSteps(), 16);
}
