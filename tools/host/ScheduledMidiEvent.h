#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A MIDI message placed at a sample position counted from the start of a render.
struct ScheduledMidiEvent
{
    juce::int64 sampleOffset = 0;
    juce::MidiMessage message;
};

// Reads "<sampleOffset>:<noteOn|noteOff|cc>:<channel 1-16>:<number 0-127>:<value 0-127>".
ScheduledMidiEvent parseScheduledMidiEvent (const juce::String& text);
