/*
 * Sends MIDI through rendered blocks and checks what the processor makes of it. A note-on that
 * belongs to a voice starts it at its own sample and raises its hit counter, and the monitor packs
 * the last shown message into one word.
 */
#include "support/EngineFixture.h"

using MidiInput = EngineFixture;

TEST_F (MidiInput, aNoteOnPlaysItsVoiceAtItsOwnSampleOnAnyChannel)
{
    soloShortVoice (1);
    prepare();

    // The onset is expected one sample after the event, at 301 for offset 300, however the 310
    // samples are split into blocks.
    for (int blockSize : { 1, 64, 512, 1000 })
    {
        SCOPED_TRACE (blockSize);
        const auto out = render (310, blockSize, { { 300, juce::MidiMessage::noteOn (10, 38, (juce::uint8) 64) } });
        EXPECT_EQ (out.onsets(), (std::vector<int> { 301 }));
        EXPECT_EQ (radir->kitVoices().voice (1).velocity, 64.0f / 127.0f);
        render (13000, 4096); // until the hit has ended
    }
}

TEST_F (MidiInput, onlyNoteOnsOfAVoiceNoteSoundAndNothingBeyondTheBlock)
{
    const std::vector<std::pair<int, juce::MidiMessage>> silent {
        { 0, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 0) }, // a note-off in disguise
        { 1, juce::MidiMessage::noteOff (1, 38, (juce::uint8) 100) },
        { 2, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
        { 3, juce::MidiMessage::controllerEvent (1, 36, 100) },
    };
    render (64, 64, silent);
    // The block has no samples, so offset 0 already lies outside it. The render that follows shows
    // that the note was dropped, not postponed.
    renderEmptyBlock ({ { 0, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100) } });
    render (64, 64);

    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ (radir->hitCounters[(size_t) v].load(), 0) << v;
}

// The word holds the value from bit 0, the number from bit 8, a controller flag in bit 15 and the
// channel from bit 16.
TEST_F (MidiInput, theMonitorShowsNoteOnsAndControllersBelow120)
{
    struct Case
    {
        juce::MidiMessage message;
        bool counted;
        int word;
    };
    const Case cases[] = {
        { juce::MidiMessage::noteOn (3, 45, (juce::uint8) 99), true, 99 | 45 << 8 | 3 << 16 },
        { juce::MidiMessage::controllerEvent (16, 7, 90), true, 90 | 7 << 8 | 1 << 15 | 16 << 16 },
        { juce::MidiMessage::controllerEvent (1, 119, 0), true, 0 | 119 << 8 | 1 << 15 | 1 << 16 },
        { juce::MidiMessage::controllerEvent (1, 120, 0), false, 0 },
        { juce::MidiMessage::noteOn (1, 45, (juce::uint8) 0), false, 0 },
        { juce::MidiMessage::noteOff (1, 45, (juce::uint8) 64), false, 0 },
        { juce::MidiMessage::pitchWheel (1, 100), false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message.getDescription().toStdString());
        // No monitored word is negative, so -1 surviving the render means that nothing was stored.
        radir->lastMidiEvent = -1;
        const int before = radir->midiEventCount.load();
        render (16, 16, { { 5, c.message } });
        EXPECT_EQ (radir->midiEventCount.load() - before, c.counted ? 1 : 0);
        EXPECT_EQ (radir->lastMidiEvent.load(), c.counted ? c.word : -1);
    }
}
