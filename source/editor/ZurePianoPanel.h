#pragma once

#include "editor/ZurePianoKeys.h"

class ZurePianoEvents;

/** The on-screen piano's content: a piano keyboard, a maximum-velocity slider and two octave
    buttons. Every key it plays goes into the processor's note ring; whenever it stops being
    playable (hidden, unfocused, an octave change, destruction) it lets go of every note, so the
    engine never keeps one held. Message thread only. */
class ZurePianoPanel : public juce::Component, private juce::MidiKeyboardState::Listener
{
public:
    explicit ZurePianoPanel (ZurePianoEvents&);
    ~ZurePianoPanel() override;

    /** Forgets queued notes and releases every key still down, under a new epoch. */
    void releaseAll();

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void resized() override;

    static constexpr int startKey = 24; // C1, the lowest drum note's octave

    juce::MidiKeyboardState state;
    ZurePianoKeys keyboard { state, juce::MidiKeyboardComponent::horizontalKeyboard };
    ZurePianoEvents& events;
    juce::Slider velocity;
    juce::TextButton octaveDown { "Octave -" }, octaveUp { "Octave +" };
    juce::Label legend;
    int lowestKey = startKey;

    /** Whether a note is down, on any channel: the keyboard state is the one record of it, and
        every note-on and note-off the panel pushes comes from that state. */
    struct HeldNotes
    {
        const juce::MidiKeyboardState& keys;
        bool operator[] (int note) const { return keys.isNoteOnForChannels (0xffff, note); }
    };
    const HeldNotes held { state };

private:
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

    /** Lets go of every note, then shows the keyboard from this key. */
    void moveTo (int key);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZurePianoPanel)
};
