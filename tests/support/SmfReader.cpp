/*
 * Parses a MIDI file from memory in one forward pass. read() checks the header, then bounds a
 * track chunk by its stated length and lets readTrack() turn its bytes into events with absolute
 * ticks; notesOf() later pairs those events into notes. A Cursor carries the position and a
 * failure flag that stays set, so callers can read on and test it afterwards. The first problem
 * found ends the parse with a text in File::error, and events read up to then stay in the result.
 */
#include "support/SmfReader.h"

#include <ostream>

namespace smf
{
namespace
{
/** Bytes read with bounds checks; a read past the end sets failed and gives 0. */
struct Cursor
{
    const juce::uint8* data;
    size_t size, at = 0;
    bool failed = false;

    int byte()
    {
        if (at >= size)
        {
            failed = true;
            return 0;
        }
        return data[at++];
    }

    // Gives -1 at the end of the data and does not set failed.
    int peek() const { return at < size ? data[at] : -1; }

    // Most significant byte first: 00 00 01 e0 gives 480. The result holds at most four bytes.
    juce::uint32 big (int count)
    {
        juce::uint32 value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | (juce::uint32) byte();
        return value;
    }

    /** At most four bytes of seven bits, high bit set on all but the last. */
    int variable()
    {
        // The bytes 81 48 give (1 << 7) | 0x48 = 200. A fourth byte that still has its high bit
        // set counts as a failure.
        int value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const int b = byte();
            value = (value << 7) | (b & 0x7f);
            if ((b & 0x80) == 0)
                return value;
        }
        failed = true;
        return 0;
    }

    juce::String tag()
    {
        juce::String text;
        for (int i = 0; i < 4; ++i)
            text += juce::String::charToString ((juce::juce_wchar) byte());
        return text;
    }
};

// Program change and channel pressure carry one data byte; the other channel messages carry two.
int dataBytesOf (int status)
{
    switch (status & 0xf0)
    {
        case 0xc0: case 0xd0: return 1;
        default: return 2;
    }
}

// Reads events until the cursor reaches end, and succeeds only if the last one is an end of track
// that stops exactly there.
bool readTrack (Cursor& in, size_t end, std::vector<Event>& events, juce::String& error)
{
    int tick = 0, running = 0;
    bool ended = false;
    while (in.at < end && ! in.failed)
    {
        if (ended)
        {
            error = "events after the end of track";
            return false;
        }

        Event e;
        // Delta times add up, so the stored tick counts from the start of the track.
        tick += in.variable();
        e.tick = tick;

        // Only peeked, because under running status this byte is already the first data byte and
        // must stay unread for the loop below. After 90 3c 64, a following 3c 00 is stored as 90
        // 3c 00.
        int status = in.peek();
        if (status < 0x80)
        {
            if (running == 0)
            {
                error = "running status without a status";
                return false;
            }
            status = running;
        }
        else
        {
            in.byte();
        }
        e.bytes.push_back (status);

        if (status == 0xff)
        {
            e.bytes.push_back (in.byte());
            const int length = in.variable();
            for (int i = 0; i < length; ++i)
                e.bytes.push_back (in.byte());
            // bytes[1] is the meta type. The length is not stored, so the payload starts at
            // bytes[2].
            ended = e.bytes[1] == 0x2f;
            // Meta and system exclusive events cancel running status, so the next channel event
            // must bring its own status byte.
            running = 0;
        }
        else if (status == 0xf0 || status == 0xf7)
        {
            const int length = in.variable();
            for (int i = 0; i < length; ++i)
                e.bytes.push_back (in.byte());
            running = 0;
        }
        else
        {
            for (int i = 0; i < dataBytesOf (status); ++i)
            {
                const int b = in.byte();
                if (b >= 0x80)
                {
                    error = "a data byte with its high bit set";
                    return false;
                }
                e.bytes.push_back (b);
            }
            running = status;
        }
        events.push_back (e);
    }

    // An event may read beyond end into the next chunk without running out of data; comparing the
    // positions catches that.
    if (in.failed || in.at != end)
    {
        error = "a track that does not end at its length";
        return false;
    }
    if (! ended)
    {
        error = "a track without an end of track";
        return false;
    }
    return true;
}
} // namespace

File read (const juce::MemoryBlock& block)
{
    File file;
    Cursor in { static_cast<const juce::uint8*> (block.getData()), block.getSize() };
    if (in.tag() != "MThd" || in.big (4) != 6)
    {
        file.error = "no MThd header of six bytes";
        return file;
    }
    file.format = (int) in.big (2);
    file.tracks = (int) in.big (2);
    file.division = (int) in.big (2);

    for (int t = 0; t < file.tracks; ++t)
    {
        if (in.tag() != "MTrk")
        {
            file.error = "no MTrk chunk";
            return file;
        }
        const auto length = in.big (4);
        const size_t end = in.at + length;
        // Checked before any event is read, so readTrack() gets an end that lies within the data.
        if (in.failed || end > in.size)
        {
            file.error = "a track longer than the file";
            return file;
        }
        file.trackEvents.emplace_back();
        if (! readTrack (in, end, file.trackEvents.back(), file.error))
            return file;
    }
    if (in.at != in.size)
        file.error = "bytes after the last track";
    return file;
}

std::vector<Note> notesOf (const std::vector<Event>& track)
{
    std::vector<Note> notes;
    for (const auto& e : track)
    {
        if (e.isNoteOn())
            notes.push_back ({ e.channel(), e.bytes[1], e.bytes[2], e.tick, -1 });
        else if (e.isNoteOff())
            for (auto& n : notes)
                if (n.end < 0 && n.channel == e.channel() && n.note == e.bytes[1])
                {
                    n.end = e.tick;
                    break;
                }
    }
    return notes;
}
} // namespace smf

std::ostream& operator<< (std::ostream& out, const smf::Note& n)
{
    return out << "{ch " << n.channel << " note " << n.note << " vel " << n.velocity << " " << n.start << ".." << n.end << "}";
}
