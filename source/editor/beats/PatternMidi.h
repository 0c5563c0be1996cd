#pragma once

#include <juce_core/juce_core.h>

class Radir;

/** The active pattern as a Standard MIDI File: every audible hit over the whole pattern length,
    with one fixed pass of the step chance and of humanize, on notes that trigger the same voices
    when the clip is played back into the instrument. Message thread. */
namespace patternMidi
{
/** 9600 ticks per quarter note, in 4/4. */
inline constexpr int ticksPerQuarter = 9600;
inline constexpr int ticksPerBar = 4 * ticksPerQuarter;

/** One build: the file, or an error and no data. */
struct Result
{
    juce::MemoryBlock data;

    /** The kit name made a legal file name, at most 64 characters, "ZURE Beat" when empty. */
    juce::String name;
    juce::String error;
    int noteCount = 0;
    int bars = 1;

    /** Some exported step has a per-step pitch, which the clip cannot carry. */
    bool hasPitch = false;
};

/** Drains the performance queue, then reads the pattern under the processor's state lock. */
Result build (Radir&);

/** Writes the clip to a new file in the current user's private clip folder, for a drag to the
    host, which reads it after the drop; an empty File with the error on failure. */
juce::File makeDragFile (const Result&, juce::String& error);
} // namespace patternMidi
