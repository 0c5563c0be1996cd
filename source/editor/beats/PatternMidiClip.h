#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace patternMidi
{
/** One exported hit, in ticks. */
struct Note
{
    int voice = 0;
    int channel = 1;
    int note = 0;
    int velocity = 1;
    double start = 0.0;
    double end = 0.0;
};

/** Writes a format-0 file of one track: its name, a 4/4 time signature, the notes in order of
    start (and voice, so one pattern always gives the same bytes), each ended before the same note
    sounds again, and the end of the track at clipLength ticks. No tempo, so the clip follows the
    host's. False when the file could not be written. */
bool writeClip (std::vector<Note> notes, const juce::String& trackName, int clipLength, juce::MemoryBlock& file);
} // namespace patternMidi
