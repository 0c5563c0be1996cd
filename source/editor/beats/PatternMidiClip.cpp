#include "editor/beats/PatternMidiClip.h"

#include "editor/beats/PatternMidi.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace patternMidi
{
namespace
{
// 4/4, 24 MIDI clocks per click, eight 32nd notes per quarter; written as bytes, since the
// framework's own time-signature event uses other values.
constexpr juce::uint8 timeSignature[] = { 0xff, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08 };

/** Per note, the tick where the same channel and note next starts, or -1 when it does not. */
std::vector<double> nextStarts (const std::vector<Note>& notes)
{
    std::vector<double> next (notes.size(), -1.0);
    std::vector<double> following (16 * 128, -1.0);
    for (size_t i = notes.size(); i-- > 0;)
    {
        auto& slot = following[(size_t) ((notes[i].channel - 1) * 128 + notes[i].note)];
        next[i] = slot;
        slot = notes[i].start;
    }
    return next;
}
} // namespace

bool writeClip (std::vector<Note> notes, const juce::String& trackName, int clipLength, juce::MemoryBlock& file)
{
    std::stable_sort (notes.begin(), notes.end(), [] (const Note& a, const Note& b)
                      { return a.start < b.start || (a.start == b.start && a.voice < b.voice); });

    // Each event goes after those already at its tick, so the order below is the file's order.
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::textMetaEvent (3, trackName), 0.0);
    track.addEvent (juce::MidiMessage (timeSignature, (int) sizeof (timeSignature), 0.0));

    const auto next = nextStarts (notes);
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& n = notes[i];
        const double off = next[i] < 0.0 ? n.end : std::min (next[i] - 1.0, n.end);
        track.addEvent (juce::MidiMessage::noteOn (n.channel, n.note, (juce::uint8) n.velocity), n.start);
        track.addEvent (juce::MidiMessage::noteOff (n.channel, n.note, (juce::uint8) 0), std::max (off, n.start + 1.0));
    }
    track.addEvent (juce::MidiMessage::endOfTrack(), (double) clipLength);

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    midi.addTrack (track);

    file.reset();
    juce::MemoryOutputStream stream (file, false);
    return midi.writeTo (stream, 0);
}
} // namespace patternMidi
