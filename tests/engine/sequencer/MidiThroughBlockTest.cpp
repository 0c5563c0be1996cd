#include "support/EngineFixture.h"

// Live MIDI as a host delivers it: inside processBlock, at sample offsets within blocks.

namespace
{
juce::MidiMessage noteOn (int channel, int note, int velocity)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

juce::MidiMessage controller (int channel, int number, int value)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

int noteIndex (int channel, int note) { return (channel - 1) * 256 + 128 + note; }
int controllerIndex (int channel, int number) { return (channel - 1) * 256 + number; }
} // namespace

using MidiThroughBlock = EngineFixture;

TEST_F (MidiThroughBlock, learnsANoteAndPlaysTheLearnedHitFromThen)
{
    const int firstHit = (int) radir->learnParameters.size();
    radir->learnTarget = firstHit + 3;

    // The learning note is used up by the learning: it plays nothing.
    render (1024, 256, { { 300, noteOn (2, 60, 100) } });
    EXPECT_EQ (radir->midiMap[(size_t) noteIndex (2, 60)].load(), firstHit + 3);
    EXPECT_EQ (radir->learnedTarget.load(), firstHit + 3);
    EXPECT_EQ (radir->learnTarget.load(), -1);
    EXPECT_EQ (radir->hitCounters[3].load(), 0);

    render (1024, 256, { { 700, noteOn (2, 60, 100) }, { 900, juce::MidiMessage::noteOff (2, 60) } });
    EXPECT_EQ (radir->hitCounters[3].load(), 1);

    // The same note on another channel is another source: it falls through to the default notes.
    render (512, 256, { { 10, noteOn (3, 42, 100) } });
    EXPECT_EQ (radir->hitCounters[3].load(), 2);
}

TEST_F (MidiThroughBlock, aLearnedControllerMovesItsParameterThroughTheQueue)
{
    const int master = radir->parameterIndex ("master");
    ASSERT_GE (master, 0);
    radir->learnTarget = master;

    render (512, 128, { { 200, controller (1, 21, 10) } });
    EXPECT_EQ (radir->midiMap[(size_t) controllerIndex (1, 21)].load(), master);

    // Every value moves the parameter, pressed or not; the message side applies it.
    render (512, 128, { { 5, controller (1, 21, 127) }, { 300, controller (1, 21, 0) }, { 400, controller (1, 21, 32) } });
    radir->flushPerformance();
    EXPECT_NEAR (get ("master"), 32.0f / 127.0f, 1e-6f);
}

TEST_F (MidiThroughBlock, aControllerPressesOnlyWhenItRisesToSixtyFour)
{
    // Learned on "Next step" while in step entry: each press moves the cursor on the audio thread.
    const int nextStep = (int) radir->learnParameters.size() + 12 + 2;
    radir->midiMap[(size_t) controllerIndex (1, 64)] = nextStep;
    radir->stepEntry = true;
    radir->stepCursor = 0;

    render (2048, 512, { { 10, controller (1, 64, 127) },   // press
                         { 20, controller (1, 64, 100) },   // still high: no press
                         { 600, controller (1, 64, 63) },   // falls
                         { 700, controller (1, 64, 64) },   // rises to 64: press
                         { 1500, controller (1, 64, 40) } }); // stays low
    EXPECT_EQ (radir->stepCursor.load(), 2);
}

TEST_F (MidiThroughBlock, aNoteWhilePlayingIsRecordedOnTheNearestStep)
{
    set ("record", 1.0f);
    set ("run", 1.0f);

    // At 120 BPM and 16 steps per bar a step lasts 6000 samples; 16,000 is nearest to step 3.
    render (20000, 500, { { 16000, noteOn (1, 38, 127) } });
    radir->flushPerformance();

    EXPECT_EQ (get (Radir::id (1, "s3on")), 1.0f);
    EXPECT_NEAR (get (Radir::id (1, "s3vel")), 1.0f, 1e-6f);
    EXPECT_EQ (get (Radir::id (1, "s2on")), 0.0f);
    EXPECT_EQ (radir->recordedHits.load(), 1);
    EXPECT_TRUE (radir->takeUndoAvailable.load());
}

TEST_F (MidiThroughBlock, nothingIsRecordedDuringTheCountIn)
{
    set ("countIn", 1.0f);
    set ("record", 1.0f);
    set ("run", 1.0f);

    // One bar of count-in lasts four beats, 96,000 samples at 120 BPM.
    render (48000, 512, { { 1000, noteOn (1, 36, 127) } });
    radir->flushPerformance();
    EXPECT_EQ (radir->recordedHits.load(), 0);
    EXPECT_EQ (radir->hitCounters[0].load(), 1); // it still sounds
}

TEST_F (MidiThroughBlock, monitorsNotesAndControllers)
{
    render (256, 256, { { 3, noteOn (5, 38, 90) } });
    EXPECT_EQ (radir->lastMidiEvent.load(), 90 | 38 << 8 | 5 << 16);
    render (256, 256, { { 3, controller (16, 74, 12) } });
    EXPECT_EQ (radir->lastMidiEvent.load(), 12 | 74 << 8 | 1 << 15 | 16 << 16);
    EXPECT_EQ (radir->midiEventCount.load(), 2);

    // Controllers above 119 are channel-mode messages, not monitored.
    render (256, 256, { { 3, controller (1, 121, 0) } });
    EXPECT_EQ (radir->midiEventCount.load(), 2);
}
