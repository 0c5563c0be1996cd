/*
 * Exercises the path from live hits and MIDI messages to queued step events by calling a Radir
 * object directly instead of rendering blocks. A position in beats is snapped to a step of the
 * swing grid, and an armed hit enters a queue together with the generation and take in force at
 * that moment; the probe takes the events out again for checking. MIDI goes through midiMap first,
 * where a message can be learned, press a hit or action, move a parameter, or be left unclaimed.
 * Queue and map outlive a single case, so cases sharing one Radir must take out their events
 * before the next begins.
 */
#include "Plugin.h"
#include "support/PerformanceProbe.h"
#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

namespace
{
// A bar is four beats, so with 16 steps to the bar a beat holds four steps: position 0.49 lies at
// 1.96 steps and belongs to step 2. That position recurs below.
constexpr int barSteps = 16, length = 16;
constexpr double samplesPerStep = 6000.0;

struct LiveInput : ::testing::Test
{
    // The order of these members matters: the reference and the probe both need the object that
    // owner creates, and destruction in reverse order removes the probe before the object it
    // refers to.
    std::unique_ptr<Radir> owner = std::make_unique<Radir>();
    Radir& radir = *owner;
    PerformanceProbe probe { radir };

    LiveInput()
    {
        probe.set ("bars", 1.0f);
        probe.set ("resolution", 1.0f);
        // Recorded events are expected to carry these two numbers. They differ, so an event with
        // generation and take swapped would fail the checks.
        radir.liveRecording().followGeneration (7);
        radir.liveRecording().setTake (3);
    }

    void arm (bool on = true) { probe.set ("record", on ? 1.0f : 0.0f); }

    // Runs one hit against the fixed grid. The position is in beats, and recordable is false for a
    // hit that falls in the count-in.
    void hit (int voice, float velocity, double position, bool recordable = true, double swing = 0.0)
    {
        radir.liveHit (voice, velocity, position, recordable, barSteps, length, swing, samplesPerStep);
    }

    // The result tells whether learning or a mapping claimed the message. A claimed message may
    // still queue nothing, as the note-off of a mapped note does, so the result and the queue need
    // separate checks.
    bool midi (const juce::MidiMessage& message, double position = 0.0, bool recordable = true)
    {
        return radir.mappedMidi (message, position, recordable, barSteps, length, 0.0, samplesPerStep);
    }

    std::vector<int> stepsOf (const std::vector<Radir::PerformanceEvent>& events) const
    {
        std::vector<int> steps;
        for (const auto& e : events)
            steps.push_back (e.step);
        return steps;
    }

    int kindCount (const std::vector<Radir::PerformanceEvent>& events, Radir::PerformanceEvent::Kind kind) const
    {
        return (int) std::count_if (events.begin(), events.end(), [kind] (const auto& e) { return e.kind == kind; });
    }
};
} // namespace

// The position times barSteps / 4 gives x in steps. Swing moves odd steps later by that fraction
// of a step, so at 0.5 step 1 sits at 1.5, and the nearest grid point wins, the later one on a
// tie. The result wraps into the pattern: 11.99 beats at 32 per bar is 95.92, nearest to 96, which
// is step 0 of 96. Negative positions wrap too: -0.3 beats is -1.2 steps, nearest to -1, which is
// step 15 of 16.
TEST (LiveInputGrid, hitsSnapToTheNearestStepOfTheSwingGrid)
{
    struct Case
    {
        double position, swing;
        int barSteps, length, step;
    };
    const Case cases[] = {
        { 0.49, 0.0, 16, 16, 2 },
        { 0.37, 0.0, 16, 16, 1 },
        { 0.125, 0.0, 16, 16, 1 },    // half way between steps 0 and 1: the later one
        { 0.0, 0.0, 16, 16, 0 },
        { 3.85, 0.0, 16, 16, 15 },
        { 3.925, 0.0, 16, 16, 0 },    // the last half step wraps to the start
        { 4.49, 0.0, 16, 16, 2 },     // a later pass of the pattern
        { 0.3, 0.5, 16, 16, 1 },      // x 1.2: the swung step at 1.5 is nearer than 0
        { 0.175, 0.5, 16, 16, 0 },    // x 0.7
        { 0.425, 0.5, 16, 16, 1 },    // x 1.7
        { 0.4375, 0.5, 16, 16, 2 },   // x 1.75: as near to the swung step as to step 2
        { 11.99, 0.0, 32, 96, 0 },
        { 5.0, 0.0, 32, 96, 40 },
        { 0.49, 0.0, 8, 8, 1 },
        { -0.1, 0.0, 16, 16, 0 },     // before the host's bar one
        { -0.3, 0.0, 16, 16, 15 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Radir::nearestStep (c.position, c.barSteps, c.length, c.swing), c.step)
            << c.position << " beats, swing " << c.swing << ", " << c.barSteps << "/bar, " << c.length << " steps";

    // A grid without steps or a position that is not finite has no nearest step. The answer is
    // then -1, which callers must not use as an index.
    EXPECT_EQ (Radir::nearestStep (1.0, 0, 16, 0.0), -1);
    EXPECT_EQ (Radir::nearestStep (1.0, 16, 0, 0.0), -1);
    EXPECT_EQ (Radir::nearestStep (std::numeric_limits<double>::quiet_NaN(), 16, 16, 0.0), -1);
    EXPECT_EQ (Radir::nearestStep (std::numeric_limits<double>::infinity(), 16, 16, 0.0), -1);
}

// A hit is queued only when recording is armed and the transport lets it be recorded. A replacing
// take also puts the pattern length into replaceSteps, while an overdub leaves it at 0.
TEST_F (LiveInput, armedHitsWhileTheTransportRecordsBecomeStepEvents)
{
    struct Case
    {
        const char* name;
        bool armed, recordable, replace;
        int events, replaceSteps;
    };
    const Case cases[] = {
        { "overdub", true, true, false, 1, 0 },
        { "replacing take", true, true, true, 1, length },
        { "not armed", false, true, false, 0, 0 },
        { "count-in", true, false, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Both settings persist in the object, so each case sets them anew before its hit.
        arm (c.armed);
        radir.liveRecording().setTake (3, c.replace);
        hit (4, 0.6f, 0.49, c.recordable);

        const auto events = probe.takeQueued();
        // This has to stop the test on a mismatch, because events[0] is read below.
        ASSERT_EQ ((int) events.size(), c.events) << c.name;
        if (c.events == 0)
            continue;

        const auto& e = events[0];
        EXPECT_EQ (e.kind, Radir::PerformanceEvent::recordedHit) << c.name;
        EXPECT_EQ (e.target, 4) << c.name;
        EXPECT_EQ (e.step, 2) << c.name;
        EXPECT_EQ (e.value, 0.6f) << c.name;
        EXPECT_EQ (e.generation, 7) << c.name;
        EXPECT_EQ (e.take, 3) << c.name;
        EXPECT_EQ (e.replaceSteps, c.replaceSteps) << c.name;
    }
}

// A hit played slightly early is stored on a step that the sequencer has yet to reach, so the
// voice would sound twice. The recorded step and a sample time up to which it is guarded prevent
// that, separately for each voice.
TEST_F (LiveInput, aRecordedHitKeepsTheSequencerFromPlayingItsStepAgain)
{
    arm();
    radir.transportState().setSampleClock (1000);
    radir.liveHit (2, 0.9f, 0.49, true, barSteps, length, 0.2, samplesPerStep);
    EXPECT_EQ (radir.liveRecording().recordedStep (2), 2);
    // With swing 0.2 the widest gap between neighbouring steps is 1.2 steps, or 7200 samples. A
    // hit is at most half of that, 3600 samples, ahead of its step, so the guard of 3673 samples
    // reaches just past it.
    EXPECT_EQ (radir.liveRecording().guardedUntil (2), 1000 + 3672 + 1); // trunc (6000 × 1.2 × 0.51) + 1
    EXPECT_EQ (radir.liveRecording().recordedStep (3), -1);

    // The guard holds even when the queue had no room for the hit.
    probe.takeQueued();
    radir.liveRecording().followGeneration (0);
    // Fills the queue: pushPerformance returns false once nothing more fits.
    while (radir.pushPerformance (Radir::PerformanceEvent::setValue, 0, 0, 0.0f)) {}
    // Read after the queue is full, so that the difference below counts the hit alone.
    const int overflows = radir.recordOverflows.load();
    radir.transportState().setSampleClock (50000);
    hit (5, 1.0f, 1.01);
    EXPECT_EQ (radir.recordOverflows.load(), overflows + 1);
    EXPECT_EQ (radir.liveRecording().recordedStep (5), 4);
    // Without swing the guard is 6000 × 0.51 = 3060 samples plus one. Position 1.01 is 4.04 steps,
    // hence step 4.
    EXPECT_EQ (radir.liveRecording().guardedUntil (5), 50000 + 3060 + 1);
}

// A hit joins the previous chord only if the sample clock and the generation are unchanged and the
// cursor is still where that chord left it. Otherwise it starts a new chord at the cursor. The
// step written is clamped to the pattern, so a cursor of 40 writes step 15 and one of -2 writes
// step 0, while the cursor itself keeps its value when auto-advance is off.
TEST_F (LiveInput, stepEntryWritesChordsAtTheCursorAndAdvancesOncePerChord)
{
    struct Hit
    {
        juce::int64 sampleClock;
        int voice, cursorBefore, generation;
        bool autoAdvance;
        int step, cursorAfter;
    };
    // Hits at the same sample form a chord; the cursor moves on once per chord.
    const Hit hits[] = {
        { 500, 0, 3, 7, true, 3, 4 },
        { 500, 1, 4, 7, true, 3, 4 },
        { 500, 2, 9, 7, true, 9, 10 },  // the cursor was moved meanwhile: a new chord there
        { 700, 2, 4, 7, true, 4, 5 },
        { 700, 3, 5, 8, true, 5, 6 },   // the pattern was replaced: a new chord
        { 900, 0, 15, 8, true, 15, 0 }, // wraps at the end of the pattern
        { 900, 1, 0, 8, true, 15, 0 },
        { 950, 0, 9, 8, false, 9, 9 },  // without auto-advance the cursor stays
        { 960, 1, 40, 8, false, 15, 40 },
        { 970, 2, -2, 8, false, 0, -2 },
    };

    arm();
    radir.stepEntry = true;
    radir.playing = false;
    // The cases build on each other, because chord membership depends on the hit before. In the
    // second row the cursor is already at 4, yet the note goes to step 3, where the chord began.
    for (const auto& h : hits)
    {
        radir.transportState().setSampleClock (h.sampleClock);
        radir.liveRecording().followGeneration (h.generation);
        radir.autoAdvance = h.autoAdvance;
        radir.stepCursor = h.cursorBefore;

        // Position and the recordable flag do not matter in step entry.
        hit (h.voice, 0.8f, 2.9, false);

        const auto events = probe.takeQueued();
        ASSERT_EQ (events.size(), 1u) << h.sampleClock << " " << h.voice;
        EXPECT_EQ (events[0].target, h.voice);
        EXPECT_EQ (events[0].step, h.step) << h.sampleClock << " " << h.voice;
        EXPECT_EQ (events[0].generation, h.generation);
        EXPECT_EQ (radir.stepCursor.load(), h.cursorAfter) << h.sampleClock << " " << h.voice;
    }
    // Step entry happens with the transport stopped, so no step is marked as already played.
    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ (radir.liveRecording().recordedStep (v), -1);
}

// The stepEntry flag alone does not decide. Unarmed hits record nothing, and during playback the
// position chooses the step, here 2, while the cursor stays at 6.
TEST_F (LiveInput, stepEntryRecordsOnlyWhileStoppedAndArmed)
{
    radir.stepEntry = true;
    radir.stepCursor = 6;

    hit (0, 1.0f, 0.49); // not armed: only sounds
    EXPECT_TRUE (probe.takeQueued().empty());

    arm();
    radir.playing = true; // playing: live recording at the nearest step
    hit (0, 1.0f, 0.49);
    EXPECT_EQ (stepsOf (probe.takeQueued()), std::vector<int> { 2 });
    EXPECT_EQ (radir.stepCursor.load(), 6);
}

// Each channel has 256 entries in midiMap: controllers start at 0 and notes at 128. Note 40 on
// channel 3 is therefore 2 × 256 + 128 + 40 = 680. Only a controller below 120, even at value 0,
// or a note-on with a velocity above 0 ends the learning; other messages leave the target waiting.
TEST_F (LiveInput, midiLearnTakesTheNextControllerOrNoteOn)
{
    const int target = probe.target ("swing");
    struct Case
    {
        const char* name;
        juce::MidiMessage message;
        int learnedIndex; // -1: not learned
    };
    const Case cases[] = {
        { "controller at 0", juce::MidiMessage::controllerEvent (2, 7, 0), 256 + 7 },
        { "last controller of channel 16", juce::MidiMessage::controllerEvent (16, 119, 90), 15 * 256 + 119 },
        { "note-on", juce::MidiMessage::noteOn (3, 40, (juce::uint8) 100), 2 * 256 + 128 + 40 },
        { "note-off", juce::MidiMessage::noteOff (3, 40), -1 },
        { "note-on at velocity 0", juce::MidiMessage::noteOn (3, 41, (juce::uint8) 0), -1 },
        { "all notes off", juce::MidiMessage::allNotesOff (1), -1 },
        { "program change", juce::MidiMessage::programChange (1, 5), -1 },
    };

    for (const auto& c : cases)
    {
        // Without this, the note-off case would meet the mapping learned from the note-on before
        // it and be claimed for that reason.
        for (auto& entry : radir.midiMap)
            entry = -1;
        radir.learnTarget = target;
        radir.learnedTarget = -1;

        EXPECT_EQ (midi (c.message), c.learnedIndex >= 0) << c.name;
        if (c.learnedIndex >= 0)
        {
            EXPECT_EQ (radir.midiMap[(size_t) c.learnedIndex].load(), target) << c.name;
            EXPECT_EQ (radir.learnedTarget.load(), target) << c.name;
            EXPECT_EQ (radir.learnTarget.load(), -1) << c.name;
        }
        else
        {
            EXPECT_EQ (radir.learnTarget.load(), target) << c.name;
            EXPECT_EQ (radir.learnedTarget.load(), -1) << c.name;
        }
        // The message that is learned is used up: it must not move or press its new target as
        // well.
        EXPECT_TRUE (probe.takeQueued().empty()) << c.name;
    }

    // A second source for the same target keeps the first.
    radir.learnTarget = target;
    midi (juce::MidiMessage::controllerEvent (1, 1, 10));
    EXPECT_EQ (radir.midiMap[256 + 7].load(), -1);
    EXPECT_EQ (radir.midiMap[1].load(), target);
    EXPECT_EQ (radir.midiMap[2 * 256 + 128 + 40].load(), -1);
}

// A press needs a rise from below 64 to 64 or more, so a held or repeated high value presses once.
// The last value is kept per channel: controller 20 on channel 2 presses at 100 although the same
// controller on channel 1 is already high.
TEST_F (LiveInput, aControllerPressesWhenItRisesToHalfWay)
{
    radir.midiMap[20] = probe.action (Radir::Action::restart);
    radir.midiMap[256 + 20] = probe.action (Radir::Action::stop);

    struct Case
    {
        int channel, value;
        bool press;
    };
    const Case cases[] = {
        { 1, 70, true }, { 1, 80, false }, { 1, 40, false }, { 1, 90, true }, { 1, 63, false },
        { 1, 64, true }, { 1, 64, false }, { 2, 100, true }, { 1, 0, false }, { 1, 127, true },
    };
    for (const auto& c : cases)
    {
        // The mapping claims every value, including those that press nothing.
        EXPECT_TRUE (midi (juce::MidiMessage::controllerEvent (c.channel, 20, c.value)));
        const auto events = probe.takeQueued();
        EXPECT_EQ (events.size(), c.press ? 1u : 0u) << c.channel << " " << c.value;
        if (c.press)
        {
            EXPECT_EQ (events[0].kind, Radir::PerformanceEvent::press);
            EXPECT_EQ (events[0].target, radir.midiMap[(size_t) ((c.channel - 1) * 256 + 20)].load());
        }
    }
}

// A mapped note or controller records like a hit played directly. The velocity is the MIDI value
// divided by 127, taken for a controller from the value that made it rise: 110 gives 110 / 127,
// and the following 120 is no new press.
TEST_F (LiveInput, learnedHitsPlayAndRecordWithTheirOwnVelocity)
{
    radir.midiMap[4 * 256 + 128 + 60] = probe.hit (6);
    radir.midiMap[4 * 256 + 21] = probe.hit (9);
    arm();

    struct Case
    {
        juce::MidiMessage message;
        int voice;
        float velocity; // < 0: no hit
    };
    const Case cases[] = {
        { juce::MidiMessage::noteOn (5, 60, (juce::uint8) 100), 6, 100.0f / 127.0f },
        { juce::MidiMessage::noteOff (5, 60), 6, -1.0f },
        { juce::MidiMessage::controllerEvent (5, 21, 110), 9, 110.0f / 127.0f },
        { juce::MidiMessage::controllerEvent (5, 21, 120), 9, -1.0f },
    };
    for (const auto& c : cases)
    {
        // Position 0.49 is the reason for step 2 in the checks below.
        EXPECT_TRUE (midi (c.message, 0.49));
        const auto events = probe.takeQueued();
        ASSERT_EQ (events.size(), c.velocity < 0 ? 0u : 1u) << c.message.getDescription();
        if (c.velocity < 0)
            continue;
        EXPECT_EQ (events[0].kind, Radir::PerformanceEvent::recordedHit);
        EXPECT_EQ (events[0].target, c.voice);
        EXPECT_EQ (events[0].step, 2);
        EXPECT_FLOAT_EQ (events[0].value, c.velocity);
    }

    // Unarmed, the note still belongs to the mapping and records nothing.
    arm (false);
    EXPECT_TRUE (midi (juce::MidiMessage::noteOn (5, 60, (juce::uint8) 100)));
    EXPECT_TRUE (probe.takeQueued().empty());
}

// A controller queues every value as setValue, whether or not it crosses 64. A note-on queues a
// press at any velocity above 0, even 1, and its note-off queues nothing. Four values and one
// press make the five events.
TEST_F (LiveInput, learnedParametersFollowControllersAndToggleOnNotes)
{
    const int level = probe.target ("v1_level"), metronome = probe.target ("metronome");
    radir.midiMap[30] = level;
    radir.midiMap[128 + 50] = metronome;
    radir.liveRecording().followGeneration (radir.patternGeneration.load());

    for (const int value : { 0, 64, 127, 30 })
        EXPECT_TRUE (midi (juce::MidiMessage::controllerEvent (1, 30, value)));
    EXPECT_TRUE (midi (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 1)));
    EXPECT_TRUE (midi (juce::MidiMessage::noteOff (1, 50)));

    const auto events = probe.takeQueued();
    ASSERT_EQ (events.size(), 5u);
    EXPECT_EQ (kindCount (events, Radir::PerformanceEvent::setValue), 4);
    EXPECT_FLOAT_EQ (events[3].value, 30.0f / 127.0f);
    EXPECT_EQ (events[4].kind, Radir::PerformanceEvent::press);

    // Taking the events out for inspection emptied the queue, so they are pushed back in the same
    // order before the flush applies them. Order matters, because the last controller value, 30,
    // has to win.
    for (const auto& e : events)
        radir.pushPerformance ((Radir::PerformanceEvent::Kind) e.kind, e.target, e.step, e.value);
    radir.flushPerformance();
    EXPECT_FLOAT_EQ (radir.learnParameters[(size_t) level]->getValue(), 30.0f / 127.0f);
    EXPECT_EQ (probe.get ("metronome"), 1.0f);
}

// Next, previous, restart and trigger act at once when step entry is on and the transport is
// stopped, and then queue nothing. The stop action, and any case with playback running or step
// entry off, queues a press and leaves the cursor alone. Triggering keeps the cursor at 5 and puts
// that step into hearStep.
TEST_F (LiveInput, learnedActionsMoveTheStepEntryCursorOnTheAudioThread)
{
    using A = Radir::Action;
    struct Case
    {
        bool stepEntry, playing;
        A action;
        int cursorAfter, hearStep;
        bool queued;
    };
    const Case cases[] = {
        { true, false, A::nextStep, 6, -1, false },
        { true, false, A::previousStep, 4, -1, false },
        { true, false, A::restart, 0, -1, false },
        { true, false, A::triggerStep, 5, 5, false },
        { true, false, A::stop, 5, -1, true },
        { true, true, A::nextStep, 5, -1, true },
        { false, false, A::nextStep, 5, -1, true },
    };

    for (const auto& c : cases)
    {
        radir.midiMap[128 + 70] = probe.action (c.action);
        // All of this is set again for each case, since an action can change the cursor and
        // hearStep.
        radir.stepEntry = c.stepEntry;
        radir.playing = c.playing;
        radir.stepCursor = 5;
        radir.hearStep = -1;

        EXPECT_TRUE (midi (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 90)));
        const auto events = probe.takeQueued();
        const auto where = ::testing::Message() << (int) c.action << (c.stepEntry ? " step entry" : "") << (c.playing ? " playing" : "");
        EXPECT_EQ (radir.stepCursor.load(), c.cursorAfter) << where;
        EXPECT_EQ (radir.hearStep.load(), c.hearStep) << where;
        ASSERT_EQ (events.size(), c.queued ? 1u : 0u) << where;
        if (c.queued)
        {
            EXPECT_EQ (events[0].kind, Radir::PerformanceEvent::press) << where;
            EXPECT_EQ (events[0].target, probe.action (c.action)) << where;
        }
    }
}

// A false result lets the caller go on to its default notes. Neither an entry for controller 5 nor
// the number alone makes controller 6 or note 36 count as mapped.
TEST_F (LiveInput, messagesWithoutAMappingAreLeftToTheDefaultNotes)
{
    radir.midiMap[5] = probe.hit (0);
    for (const auto& message : { juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), juce::MidiMessage::controllerEvent (1, 6, 100),
                                 juce::MidiMessage::controllerEvent (1, 123, 0), juce::MidiMessage::controllerEvent (1, 120, 0),
                                 juce::MidiMessage::pitchWheel (1, 100), juce::MidiMessage::programChange (1, 3) })
        EXPECT_FALSE (midi (message)) << message.getDescription();
    EXPECT_TRUE (probe.takeQueued().empty());
}

// Walks through learning, a parameter, a learned hit, direct hits, step entry, actions and a full
// queue, and expects no allocation, free or lock on any of these paths.
TEST_F (LiveInput, recordingLearningAndOverflowingStayRealtimeSafe)
{
    radir.midiMap[10] = probe.target ("swing");
    radir.midiMap[128 + 61] = probe.hit (3);
    radir.midiMap[128 + 62] = probe.action (Radir::Action::nextStep);
    radir.midiMap[128 + 63] = probe.action (Radir::Action::stop);
    // Messages and targets are prepared before the guard exists, so that only the input handling
    // is measured.
    const auto controller = juce::MidiMessage::controllerEvent (1, 10, 99);
    const auto learnedHit = juce::MidiMessage::noteOn (1, 61, (juce::uint8) 99);
    const auto nextStep = juce::MidiMessage::noteOn (1, 62, (juce::uint8) 99);
    const auto stop = juce::MidiMessage::noteOn (1, 63, (juce::uint8) 99);
    const auto learnable = juce::MidiMessage::controllerEvent (1, 11, 5);
    arm();
    radir.autoAdvance = true;
    radir.learnTarget = probe.hit (1);

    RealtimeGuard guard;
    midi (learnable);
    midi (controller);
    midi (learnedHit, 1.3);
    hit (0, 0.7f, 2.2);
    radir.stepEntry = true;
    hit (1, 0.7f, 2.2);
    midi (nextStep);
    midi (stop);
    radir.stepEntry = false;
    // Nothing drains the queue here. As many hits as its capacity, on top of the events already
    // waiting, must overflow it.
    for (int i = 0; i < Radir::performanceCapacity; ++i)
        hit (2, 0.5f, 0.1 * i);
    EXPECT_TRUE (guard.clean()) << guard.allocations() << " allocations, " << guard.frees() << " frees, "
                                << guard.locks() << " locks";

    EXPECT_GT (radir.recordOverflows.load(), 0);
    // Shows that the learning really took place under the guard: controller 11 on channel 1 is
    // entry 11.
    EXPECT_EQ (radir.midiMap[11].load(), probe.hit (1));
}
