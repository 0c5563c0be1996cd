#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A Standard MIDI File reader of the tests' own, written from the file format rather than with
    the framework that writes the clips, so that it checks the bytes instead of agreeing with them.
    Reads running status, variable-length numbers, meta and system exclusive events. */
namespace smf
{
struct Event
{
    int tick = 0;               // absolute
    std::vector<int> bytes;     // the status byte (restored where running status left it out), then the data

    int status() const { return bytes.empty() ? 0 : bytes[0]; }
    bool isNoteOn() const { return (status() & 0xf0) == 0x90 && bytes[2] > 0; }
    bool isNoteOff() const { return (status() & 0xf0) == 0x80 || ((status() & 0xf0) == 0x90 && bytes[2] == 0); }
    int channel() const { return (status() & 0x0f) + 1; }
    bool isMeta (int type) const { return status() == 0xff && bytes.size() > 1 && bytes[1] == type; }
};

struct File
{
    int format = -1, tracks = 0, division = 0;
    std::vector<std::vector<Event>> trackEvents;

    /** Why the bytes are not a valid file; empty when they are. */
    juce::String error;
};

File read (const juce::MemoryBlock&);

/** A note as the file plays it: from a note-on to the note-off of the same channel and note. */
struct Note
{
    int channel = 0, note = 0, velocity = 0, start = 0, end = 0;
    bool operator== (const Note& o) const
    {
        return channel == o.channel && note == o.note && velocity == o.velocity && start == o.start && end == o.end;
    }
};

/** The track's notes in order of their note-ons; a note-on without its note-off ends at -1. */
std::vector<Note> notesOf (const std::vector<Event>& track);
} // namespace smf

std::ostream& operator<< (std::ostream&, const smf::Note&);
