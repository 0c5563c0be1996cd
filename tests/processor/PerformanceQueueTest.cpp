/*
 * Tests the queue that carries performance events to the parameters: pushPerformance() adds an
 * event, flushPerformance() drains the queue and applies what is current. An event is current when
 * the generation set through liveRecording() before the push equals patternGeneration, so the
 * tests set that first, mostly with stamp(). Results are read back from parameter values,
 * recordedHits, recordOverflows and the FIFO's fill level. Two tests hook into the parameter
 * changes to look at the drain while it is under way.
 */
#include "Plugin.h"
#include "support/PerformanceProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
struct PerformanceQueue : ::testing::Test
{
    // Members are built in this order: the reference needs the owner, and the probe needs the
    // reference.
    std::unique_ptr<Radir> owner = std::make_unique<Radir>();
    Radir& radir = *owner;
    PerformanceProbe probe { radir };

    // Sets the generation and take for the pushes that follow. A new instance is at generation 1,
    // so stamp (0) makes them stale.
    void stamp (int generation, int take = 1)
    {
        radir.liveRecording().followGeneration (generation);
        radir.liveRecording().setTake (take);
    }
};

/** Calls back whenever a parameter changes, on the thread that changes it. */
struct ParameterSpy : juce::AudioProcessorListener
{
    // Must be set before the spy is added as a listener, since calling an empty function throws.
    std::function<void()> onChange;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { onChange(); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

TEST_F (PerformanceQueue, holds8191EventsAndCountsWhatItDrops)
{
    stamp (0); // stale, so that the drain below applies nothing
    // The FIFO keeps one slot free to tell full from empty, so a capacity of 8192 holds 8191
    // events.
    for (int i = 0; i < Radir::performanceCapacity - 1; ++i)
        ASSERT_TRUE (radir.pushPerformance (Radir::PerformanceEvent::setValue, 0, 0, 1.0f)) << i;
    EXPECT_EQ (radir.recordOverflows.load(), 0);

    // A full queue refuses the new event and keeps the old ones, whatever the kind. The overflow
    // count goes up by one for each refusal, and the fill level stays as it was.
    EXPECT_FALSE (radir.pushPerformance (Radir::PerformanceEvent::recordedHit, 0, 0, 1.0f));
    EXPECT_FALSE (radir.pushPerformance (Radir::PerformanceEvent::press, 0, 0, 0.0f));
    EXPECT_EQ (radir.recordOverflows.load(), 2);
    EXPECT_EQ (radir.performanceFifo.getNumReady(), Radir::performanceCapacity - 1);

    // Stale events are taken out of the queue even though they change nothing, which makes room
    // again. The drain does not reset the overflow count.
    radir.flushPerformance();
    EXPECT_EQ (radir.performanceFifo.getNumReady(), 0);
    EXPECT_TRUE (radir.pushPerformance (Radir::PerformanceEvent::setValue, 0, 0, 1.0f));
    EXPECT_EQ (radir.recordOverflows.load(), 2);
}

TEST_F (PerformanceQueue, eventsOfAReplacedPatternChangeNothing)
{
    using Kind = Radir::PerformanceEvent::Kind;
    const int bpm = probe.target ("bpm"), metronome = probe.target ("metronome");
    struct Case
    {
        const char* name;
        Kind kind;
        int target, step;
        float value;
    };
    const Case cases[] = {
        { "learned value", Kind::setValue, bpm, 0, 1.0f },
        { "recorded hit", Kind::recordedHit, 3, 7, 0.9f },
        { "press on a parameter", Kind::press, metronome, 0, 0.0f },
        { "press on an action", Kind::press, probe.action (Radir::Action::restart), 0, 0.0f },
    };

    for (const auto& c : cases)
    {
        for (const bool current : { false, true })
        {
            // A new instance for each run, so a change left by one case cannot be taken for the
            // effect of the next.
            Radir fresh;
            PerformanceProbe p { fresh };
            fresh.patternGeneration = 5;
            fresh.liveRecording().followGeneration (current ? 5 : 4);
            fresh.liveRecording().setTake (1);
            const float bpmBefore = p.get ("bpm"), metronomeBefore = p.get ("metronome");

            fresh.pushPerformance (c.kind, c.target, c.step, c.value);
            fresh.flushPerformance();

            // Gathers the traces that the four cases can leave, so one expression serves them all:
            // bpm, metronome, the step and its counters, or run after a restart. Step 7 of voice 3
            // is off beforehand, as a new pattern is empty.
            const bool changed = p.get ("bpm") != bpmBefore || p.get ("metronome") != metronomeBefore
                                 || p.get (PerformanceProbe::stepID (3, 7, "on")) > 0.5f || p.get ("run") > 0.5f
                                 || fresh.recordedHits.load() != 0 || fresh.takeUndoAvailable.load();
            // Running each event with a current generation as well proves that it would have had
            // an effect, so the stale result cannot pass by accident.
            EXPECT_EQ (changed, current) << c.name << (current ? " (current generation)" : " (stale generation)");
        }
    }
}

TEST_F (PerformanceQueue, appliesEachKindToItsTarget)
{
    using Kind = Radir::PerformanceEvent::Kind;
    struct Case
    {
        const char* name;
        Kind kind;
        int target;
        float value;
        const char* parameterID;
        float normalisedBefore, normalisedAfter;
    };
    const int delay = probe.target ("delay");
    // Values are normalised: 0.25 on "delay", whose range is 0 to 0.5, means 0.125. A learned
    // value is limited to 1, and one that is not a number leaves the parameter at 0.4. A press
    // flips around the middle, with exactly 0.5 counting as on, so it goes to 0 while 0.2 goes to
    // 1. Action targets run for either kind, and targets outside the known ones leave run
    // untouched.
    const Case cases[] = {
        { "learned value", Kind::setValue, delay, 0.25f, "delay", 0.0f, 0.25f },
        { "learned value above range", Kind::setValue, delay, 7.0f, "delay", 0.0f, 1.0f },
        { "learned value not a number", Kind::setValue, delay, std::numeric_limits<float>::quiet_NaN(), "delay", 0.4f, 0.4f },
        { "press at exactly half", Kind::press, delay, 0.0f, "delay", 0.5f, 0.0f },
        { "press below half", Kind::press, delay, 0.0f, "delay", 0.2f, 1.0f },
        { "press on restart", Kind::press, probe.action (Radir::Action::restart), 0.0f, "run", 0.0f, 1.0f },
        { "setValue on stop runs it too", Kind::setValue, probe.action (Radir::Action::stop), 0.0f, "run", 1.0f, 0.0f },
        { "hit target", Kind::press, probe.hit (0), 0.0f, "run", 0.0f, 0.0f },
        { "negative target", Kind::setValue, -1, 1.0f, "run", 0.0f, 0.0f },
        { "target beyond the actions", Kind::press, probe.action (Radir::Action::stop) + 1, 0.0f, "run", 1.0f, 1.0f },
        { "unknown kind", (Kind) 9, delay, 1.0f, "delay", 0.3f, 1.0f },
    };

    for (const auto& c : cases)
    {
        auto* parameter = radir.parameters.getParameter (c.parameterID);
        // All cases share one processor, so each sets its own starting value and stamps the
        // generation afresh before it pushes.
        parameter->setValueNotifyingHost (c.normalisedBefore);
        stamp (radir.patternGeneration.load());
        radir.pushPerformance (c.kind, c.target, 0, c.value);
        radir.flushPerformance();
        EXPECT_FLOAT_EQ (parameter->getValue(), c.normalisedAfter) << c.name;
    }
}

TEST_F (PerformanceQueue, recordedHitsOutsideThePatternAreDropped)
{
    struct Case
    {
        int voice, step;
        bool written;
    };
    // One step outside each limit of 12 voices and 256 steps, then the last valid corner.
    const Case cases[] = { { 12, 0, false }, { -1, 0, false }, { 0, 256, false }, { 0, -1, false }, { 11, 255, true } };

    stamp (radir.patternGeneration.load());
    for (const auto& c : cases)
        radir.pushPerformance (Radir::PerformanceEvent::recordedHit, c.voice, c.step, 0.7f);
    radir.flushPerformance();

    // The final check shows that bad positions are dropped rather than clamped: both -1 cases
    // would otherwise have landed on step 0 of voice 0.
    EXPECT_EQ (radir.recordedHits.load(), 1);
    EXPECT_EQ (probe.get (PerformanceProbe::stepID (11, 255, "on")), 1.0f);
    EXPECT_NEAR (probe.get (PerformanceProbe::stepID (11, 255, "vel")), 0.7f, 1e-6f);
    EXPECT_EQ (probe.get (PerformanceProbe::stepID (0, 0, "on")), 0.0f);
}

TEST_F (PerformanceQueue, theDrainHoldsTheStateLockWhileItApplies)
{
    int changes = 0, lockedElsewhere = 0;
    ParameterSpy spy;
    spy.onChange = [&] {
        ++changes;
        bool entered = false;
        // The lock is re-entrant, so tryEnter() on the draining thread would succeed even while it
        // is held. Only another thread can tell, and it must also be the one to release the lock
        // again.
        std::thread other ([&] {
            entered = radir.stateLock.tryEnter();
            if (entered)
                radir.stateLock.exit();
        });
        // entered may be read only after the join, when the other thread has finished writing it.
        other.join();
        lockedElsewhere += entered ? 0 : 1;
    };
    radir.addListener (&spy);

    stamp (radir.patternGeneration.load());
    radir.pushPerformance (Radir::PerformanceEvent::recordedHit, 2, 4, 0.5f);
    radir.pushPerformance (Radir::PerformanceEvent::setValue, probe.target ("swing"), 0, 0.5f);
    radir.flushPerformance();
    radir.removeListener (&spy);

    // The recorded hit changes two parameters, "on" and "vel", and the learned value changes
    // swing.
    EXPECT_EQ (changes, 3);
    EXPECT_EQ (lockedElsewhere, changes);
}

TEST_F (PerformanceQueue, aDrainStartedFromInsideADrainAppliesNothingTwice)
{
    ParameterSpy spy;
    // The nested call comes in the middle of an event, while the outer drain still has others to
    // apply. Four hits must be counted as four, and none may stay behind in the queue.
    spy.onChange = [&] { radir.flushPerformance(); };
    radir.addListener (&spy);

    stamp (radir.patternGeneration.load());
    for (int step = 0; step < 4; ++step)
        radir.pushPerformance (Radir::PerformanceEvent::recordedHit, 0, step, 0.5f);
    radir.flushPerformance();
    radir.removeListener (&spy);

    EXPECT_EQ (radir.recordedHits.load(), 4);
    EXPECT_EQ (radir.performanceFifo.getNumReady(), 0);
}
