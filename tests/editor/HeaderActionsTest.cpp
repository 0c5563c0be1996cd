/*
 * Checks what the header's buttons do to the processor and the drum pad panel, and how the MIDI
 * button tells a click from a drag. The HeaderActions tests put parameters and processor flags
 * into a known state, press a button or call the window's toggle, and read the result back from
 * the processor. The last test needs no editor: it places a lone button in a plain window and
 * sends it mouse input.
 */
#include "editor/MidiDragButton.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

class HeaderActions : public EditorFixture
{
protected:
    // The base fixture is constructed first, so radir already exists when this initializer runs.
    // It runs once per test, for the processor present at that moment.
    ParameterProbe probe { radir->parameters };
};

TEST_F (HeaderActions, midiOnlyStopsEverythingInternalWithOneGestureEachAndTakesTheHostTempo)
{
    auto& window = open (true);
    for (const auto* id : { "sync", "run", "record", "metronome" })
        probe.set (id, 1.0f);
    // With clockSource at 1 the click copies hostBpm into the bpm parameter. With 0, further down,
    // it leaves bpm alone.
    radir->clockSource = 1;
    radir->hostBpm = 97.0f;

    // Created after the set-up writes, so the log holds only what the click causes.
    WriteLog log (*radir);
    input.click (find ("midi-only"));

    for (const auto* id : { "sync", "run", "record", "metronome", "bpm" })
        EXPECT_TRUE (log.oneGesture (id)) << id << ": " << log.begins (id) << " begins, " << log.writes (id) << " writes";
    // Four switches and the tempo make five; a sixth entry would mean the button touched another
    // parameter.
    EXPECT_EQ (log.written().size(), 5) << log.written().joinIntoString (" ");
    for (const auto* id : { "sync", "run", "record", "metronome" })
        EXPECT_FLOAT_EQ (probe (id), 0.0f) << id;
    EXPECT_FLOAT_EQ (probe ("bpm"), 97.0f);
    EXPECT_TRUE (radir->transportReset.load());
    EXPECT_EQ (window.content.statusLabel.getText(),
               "MIDI only - play the clip from your DAW. Press Play or Follow DAW to return to the internal sequencer.");

    // On the internal clock the tempo stays.
    radir->clockSource = 0;
    // Differs from the 97 already in place, so a tempo wrongly taken from the host would show.
    radir->hostBpm = 140.0f;
    input.click (find ("midi-only"));
    EXPECT_FLOAT_EQ (probe ("bpm"), 97.0f);
}

TEST_F (HeaderActions, drumPadsOpenInsideTheWindowAndCloseFromEitherButton)
{
    auto& window = open (true);
    window.setSize (1040, 876);
    // Turned on beforehand so that the 0 expected after opening the pads proves a change.
    window.content.setLearnMode (1);

    input.click (find ("open-drum-pads"));
    ASSERT_NE (window.pads, nullptr);
    // The reference stays usable after the panel closes, because closing hides it and does not
    // delete it.
    auto& pads = *window.pads;
    EXPECT_TRUE (pads.isVisible());
    EXPECT_TRUE (radir->padsOpen.load());
    EXPECT_EQ (pads.getParentComponent(), &window) << "drawn unscaled, above the main page";
    EXPECT_EQ (pads.getBounds().getCentre(), window.getLocalBounds().getCentre());
    EXPECT_EQ (window.content.learnMode, 0) << "opening the pads ends learn mode";

    input.click (find ("open-drum-pads"));
    EXPECT_FALSE (pads.isVisible());
    EXPECT_FALSE (radir->padsOpen.load());

    // The main page's pad button does the same through the window's callback; the panel is reused.
    ASSERT_TRUE (window.content.onToggleDrumPads != nullptr);
    window.content.onToggleDrumPads();
    EXPECT_EQ (window.pads.get(), &pads);
    EXPECT_TRUE (pads.isVisible());

    // A smaller window keeps the panel at least 6 px inside.
    window.setSize (720, 560);
    EXPECT_TRUE (window.getLocalBounds().reduced (6).contains (pads.getBounds()));
    // The right edge is 34 + 680 = 714, which is 720 - 6. The panel is moved just far enough to
    // fit, since centring it again would give x = 20. Its height is cut to 560 - 2 * 6 = 548.
    EXPECT_EQ (pads.getBounds(), juce::Rectangle<int> (34, 6, 680, 548));
}

TEST_F (HeaderActions, hidingThePadsDisarmsAndForgetsQueuedNotes)
{
    auto& window = open (true);
    window.toggleDrumPads();
    // Armed after the panel opens, so that hiding it is what clears both flags.
    probe.set ("record", 1.0f);
    radir->stepEntry = true;
    const auto epoch = radir->pianoEvents.epoch.load();

    window.toggleDrumPads();
    EXPECT_FLOAT_EQ (probe ("record"), 0.0f);
    EXPECT_FALSE (radir->stepEntry.load());
    EXPECT_EQ (radir->hearStep.load(), -1);
    // Only a change from the value read before hiding counts; the number itself has no meaning
    // here.
    EXPECT_NE (radir->pianoEvents.epoch.load(), epoch);

    // Closing the window with the panel open closes it the same way.
    window.toggleDrumPads();
    // Confirms the flag was set, as otherwise the check after close() would pass without the
    // window doing anything.
    EXPECT_TRUE (radir->padsOpen.load());
    close();
    EXPECT_FALSE (radir->padsOpen.load());
}

TEST (MidiDragButton, clicksWithinFourPixelsAndDragsBeyond)
{
    // Declared before the button and the desktop holder, so it is destroyed after both of them.
    juce::Component window;
    drumsUI::MidiDragButton button ("Drag MIDI");
    window.setSize (300, 100);
    button.setBounds (50, 30, 116, 24);
    window.addAndMakeVisible (button);
    int clicks = 0, drags = 0;
    button.onClick = [&] { ++clicks; };
    button.onDragStart = [&] { ++drags; };

    OnDesktop shown (window);
    SyntheticInput input;
    const juce::Point<float> start (20.0f, 12.0f);

    input.click (button, start);
    EXPECT_EQ (clicks, 1);

    input.wait();
    input.press (button, start);
    // The distance is the square root of 9 + 4, about 3.6 pixels, and so within the limit of 4.
    input.dragTo (button, start + juce::Point<float> (3.0f, 2.0f));
    input.release (button, start + juce::Point<float> (3.0f, 2.0f));
    EXPECT_EQ (clicks, 2) << "a 4-pixel wobble is still a click";
    EXPECT_EQ (drags, 0);

    input.wait();
    input.press (button, start);
    input.dragTo (button, start + juce::Point<float> (5.0f, 0.0f));
    EXPECT_TRUE (button.dragging);
    // This point, (60, 32), lies below the 24-pixel-high button. The next move returns inside and
    // to 4 pixels from the start, which must neither start a second drag nor turn the press back
    // into a click.
    input.dragTo (button, start + juce::Point<float> (40.0f, 20.0f));
    input.dragTo (button, start + juce::Point<float> (4.0f, 0.0f));
    input.release (button, start + juce::Point<float> (4.0f, 0.0f));
    EXPECT_EQ (drags, 1) << "one drag per press";
    EXPECT_EQ (clicks, 2) << "a drag never clicks, even released over the button";
    // The press must not leave the button drawn as held down once the drag is over.
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);

    // Disabled, it neither clicks nor drags.
    button.setEnabled (false);
    input.wait();
    input.press (button, start);
    input.dragTo (button, start + juce::Point<float> (30.0f, 0.0f));
    input.release (button, start + juce::Point<float> (30.0f, 0.0f));
    EXPECT_EQ (drags, 1);
    EXPECT_EQ (clicks, 2);
}
