/*
 * Lays out the on-screen piano and turns its key presses into events for the note ring. The
 * keyboard component changes the shared keyboard state, the state calls the two note handlers, and
 * these write to the ring. Letting go takes the same path, so the panel must still be listening to
 * the state when it releases notes.
 */
#include "editor/ZurePianoPanel.h"

#include "engine/sequencer/ZurePianoEvents.h"

namespace
{
const juce::Colour pianoBackground { 0xff101720 };
constexpr float startVelocity = 0.7f;
constexpr int octave = 12, highestStart = 108;
} // namespace

ZurePianoPanel::ZurePianoPanel (ZurePianoEvents& ring) : events (ring)
{
    setComponentID ("musical-piano");
    state.addListener (this);

    keyboard.setComponentID ("musical-piano-keys");
    keyboard.clearKeyMappings(); // typing belongs to the main page's keyboard playing
    // Note 60 is labelled C4, which makes the start key, 24, read as C1.
    keyboard.setOctaveForMiddleC (4);
    keyboard.setAvailableRange (0, 127);
    keyboard.setScrollButtonsVisible (true);
    keyboard.setLowestVisibleKey (startKey);
    keyboard.setKeyWidth (24.0f);
    keyboard.setVelocity (startVelocity, true);
    addAndMakeVisible (keyboard);

    velocity.setComponentID ("piano-velocity");
    velocity.setSliderStyle (juce::Slider::LinearHorizontal);
    velocity.setTextBoxStyle (juce::Slider::TextBoxRight, false, 54, 24);
    velocity.setRange (0.05, 1.0, 0.01);
    velocity.setValue (startVelocity, juce::dontSendNotification);
    velocity.setTooltip ("Maximum velocity. Click lower on a key for stronger notes.");
    velocity.onValueChange = [this] { keyboard.setVelocity ((float) velocity.getValue(), true); };
    addAndMakeVisible (velocity);

    // Both buttons stop at the ends: 24 goes down to 12 and then 0, while 84 goes up to 96 and
    // then 108.
    octaveDown.onClick = [this] { moveTo (lowestKey < octave + 1 ? 0 : lowestKey - octave); };
    octaveUp.onClick = [this] { moveTo (lowestKey < highestStart - octave ? lowestKey + octave : highestStart); };
    addAndMakeVisible (octaveDown);
    addAndMakeVisible (octaveUp);

    legend.setColour (juce::Label::textColourId, juce::Colours::lightgrey);
    legend.setText ("Pad notes: C1 Sub / B1 Kick 2 / C2 Kick / C#2 Perc / D2 Snare / D#2 Clap / E2 Snare 2 / F#2 HH / "
                    "A#2 OH / A2-B2-D3 Toms",
                    juce::dontSendNotification);
    addAndMakeVisible (legend);

    setSize (800, 186);
}

ZurePianoPanel::~ZurePianoPanel()
{
    // Release before removing the listener, or the last note-offs would never reach the ring.
    releaseAll();
    state.removeListener (this);
}

void ZurePianoPanel::moveTo (int key)
{
    releaseAll();
    lowestKey = key;
    keyboard.setLowestVisibleKey (lowestKey);
}

void ZurePianoPanel::releaseAll()
{
    // The new epoch drops whatever is still queued; the releases below are stamped with it, so
    // the engine's table of held notes ends empty.
    events.forget();
    // Losing focus makes the keyboard drop the keys that the mouse holds; channel 0 then means all
    // channels, which releases whatever is still down.
    keyboard.focusLost (juce::Component::focusChangedDirectly);
    state.allNotesOff (0);
}

void ZurePianoPanel::handleNoteOn (juce::MidiKeyboardState*, int, int note, float noteVelocity)
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;
    events.write (note, noteVelocity, true);
}

void ZurePianoPanel::handleNoteOff (juce::MidiKeyboardState*, int, int note, float noteVelocity)
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;
    events.write (note, noteVelocity, false);
}

void ZurePianoPanel::visibilityChanged()
{
    if (! isShowing())
        releaseAll();
}

void ZurePianoPanel::focusOfChildComponentChanged (FocusChangeType)
{
    // Passing true counts focus on a child too, so moving from the slider to the keys does not cut
    // notes.
    if (! hasKeyboardFocus (true))
        releaseAll();
}

void ZurePianoPanel::paint (juce::Graphics& g)
{
    g.fillAll (pianoBackground);
}

void ZurePianoPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    octaveDown.setBounds (12, 10, 94, 28);
    octaveUp.setBounds (114, 10, 94, 28);
    velocity.setBounds (230, 10, 220, 28);
    legend.setBounds (12, 42, w - 24, 32);
    keyboard.setBounds (12, 80, w - 24, h - 92);
}
