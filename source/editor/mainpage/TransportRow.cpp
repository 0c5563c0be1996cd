/*
 * Builds the row of transport, page and learn buttons and turns their clicks into requests.
 * Transport clicks either set the "run" parameter through the page or store a value in one of the
 * processor's request fields, while page, learn and keyboard clicks call the page. Record,
 * count-in, metronome and click level are tied to their parameters by attachments instead. After
 * changing "run", the methods call the page's timer callback directly, so the display need not
 * wait for the next tick.
 */
#include "editor/mainpage/TransportRow.h"

#include "Plugin.h"
#include "editor/EditorContent.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
TransportRow::TransportRow (EditorContent& owner) : page (owner)
{
    // The handlers that capture this reference reach the processor itself, so they work after the
    // constructor returns but need the processor to outlive the row.
    auto& drums = page.drums;

    addButton (*this, restartButton, "restart",
               "Restart the internal pattern from its first step and play. Clears existing voices and delay.");
    restartButton.onClick = [this] { restart(); };
    addButton (*this, previousStepButton, "previous-step",
               "Move back one step and audition its hits. While playing, continue from that step.");
    // The command is stored, not added up: a second press before the first is taken replaces it.
    // The next-step button stores 1 and restart() stores 2 in the same field.
    previousStepButton.onClick = [&drums] { drums.stepCommand.store (-1); };
    addButton (*this, transportPlayButton, "transport-play", "Play: start the internal sequencer. Changes to Stop while playing.");
    transportPlayButton.onClick = [this]
    {
        // Calling onClick directly skips the button's own enabled check, so the handler tests it
        // again.
        if (transportPlayButton.isEnabled())
            togglePlay();
    };
    addButton (*this, nextStepButton, "next-step",
               "Move forward one step and audition its hits. While playing, continue from that step.");
    nextStepButton.onClick = [&drums] { drums.stepCommand.store (1); };
    addButton (*this, triggerStepButton, "trigger-step",
               "Audition all programmed hits at the transport position, including velocity and chance.");
    triggerStepButton.onClick = [&drums] { drums.triggerStepRequest.store (true); };
    addButton (*this, triggerDrumButton, "trigger-drum",
               "Trigger the selected drum. Record captures the hit when armed and playing.");
    // The selected voice is read at the moment of the click, so the handler follows later changes
    // of selection.
    triggerDrumButton.onClick = [this] { page.drums.auditionTriggers[(size_t) page.selectedVoice].store (1); };
    addButton (*this, recordButton, "record",
               "Arm overdub recording. While playing, live hits snap to the nearest step at the selected resolution, including swing.");
    recordButton.setClickingTogglesState (true);
    recordButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffefaaa6));
    recordAttachment = std::make_unique<ButtonAttachment> (drums.parameters, "record", recordButton);
    addButton (*this, undoTakeButton, "undo-take", "Disarm recording and restore the hit values from before the latest take.");
    undoTakeButton.onClick = [this] { page.undoTake(); };

    addButton (*this, padsIconButton, "open-drum-pads-icon",
               "Drum pads: open or close the floating performance panel. Live/step recording, metronome, overdub and MIDI controls.");
    padsIconButton.onClick = [this]
    {
        // The handler is optional; without one the button does nothing.
        if (page.onToggleDrumPads)
            page.onToggleDrumPads();
    };
    addButton (*this, sequencerButton, "open-sequencer",
               "Return to the beat grid from any panel. Keeps your selected drum, pattern page and playback unchanged.");
    sequencerButton.onClick = [this] { page.setPage (MainPage::beatGrid); };

    // Each page button opens its page, or goes back to the grid when its page already shows.
    const auto pageButton = [this] (juce::TextButton& button, const char* id, const char* tooltip, MainPage shown)
    {
        addButton (*this, button, id, tooltip);
        // While the voice effects show, their own button returns to the beat grid, but the kit
        // effects button goes straight to its page. The target is captured by value because the
        // parameter is gone by the time of a click.
        button.onClick = [this, shown] { page.setPage (page.page == shown ? MainPage::beatGrid : shown); };
    };
    pageButton (studioButton, "open-studio", "Open the selected drum's oscillator, wavetable, envelope and filter studio.",
                MainPage::soundStudio);
    pageButton (voiceFxButton, "open-fx", "Open the selected drum's six insert effects.", MainPage::voiceFx);
    pageButton (kitFxButton, "open-kit-fx", "Open effects for the whole stereo kit.", MainPage::kitFx);

    addButton (*this, midiLearnButton, "midi-learn", "Click a target, then play a MIDI note or move a CC. Escape cancels.");
    // Mode 1 is MIDI learn, 2 is key learn and 0 is off. Pressing the other learn button switches
    // modes directly, without passing through off.
    midiLearnButton.onClick = [this] { page.setLearnMode (page.learnMode == 1 ? 0 : 1); };
    addButton (*this, keyLearnButton, "key-learn", "Click a target, then press a key. Keyboard performance requires editor focus.");
    keyLearnButton.onClick = [this] { page.setLearnMode (page.learnMode == 2 ? 0 : 2); };
    addButton (*this, mapsButton, "maps", "View and remove MIDI and keyboard assignments.");
    mapsButton.onClick = [this] { openMappings(); };
    addButton (*this, keysButton, "keyboard-focus",
               "Toggle keyboard drum playing. Keys: Off releases performance keys to the DAW. Escape also switches keys off. MIDI stays active.");
    // With both settings off, toggling the keys does not itself pull keyboard focus away from the
    // component that receives the performance keys.
    keysButton.setWantsKeyboardFocus (false);
    keysButton.setMouseClickGrabsKeyboardFocus (false);
    keysButton.onClick = [this] { page.setKeyboardEnabled (! page.keysEnabled); };

    // The items must exist before the attachment is made, since it selects one of them from the
    // parameter's value. Ids start at 1 because JUCE uses 0 for no selection.
    countInBox.addItemList ({ "Off", "1", "2" }, 1);
    addComboBox (*this, countInBox, "countIn", "Recording count-in",
                 "Count-in: Off, 1 bar or 2 bars. Arm Record, then Play or Restart: count in before the internal pattern starts. "
                 "Follow DAW uses the DAW's own count-in.");
    countInAttachment = std::make_unique<ComboBoxAttachment> (drums.parameters, "countIn", countInBox);

    addButton (*this, metronomeButton, "metronome",
               "Toggle the built-in metronome. It runs on its own while the drum sequence is stopped, so you can practise "
               "without recording. Follows the app tempo or DAW tempo with Follow DAW. Turn off before bouncing if you do "
               "not want the click in the audio.");
    metronomeButton.setTitle ("Metronome");
    // Here a click flips the button itself and the attachment carries the new state to the
    // parameter, so no click handler is needed. Record works the same way.
    metronomeButton.setClickingTogglesState (true);
    metronomeAttachment = std::make_unique<ButtonAttachment> (drums.parameters, "metronome", metronomeButton);

    clickLevelAttachment = addBar (*this, clickLevelSlider, drums.parameters, "clickLevel", Unit::percent, "Metronome volume",
                                   "Volume of the built-in metronome and recording count-in.", 36, 22);

    addButton (*this, helpButton, "help", "A quick guide to making a beat, controls and saving.");
    helpButton.onClick = [this] { page.showHelp(); };
}

TransportRow::~TransportRow()
{
    // The attachments listen to the controls and the parameters, so they are released while the
    // controls still exist.
    clickLevelAttachment.reset();
    countInAttachment.reset();
    metronomeAttachment.reset();
    recordAttachment.reset();
}

void TransportRow::resized()
{
    const int w = layout.width;
    constexpr int y = 103, height = 32;
    juce::TextButton* left[] = { &restartButton, &previousStepButton, &transportPlayButton, &nextStepButton,
                                 &triggerStepButton, &triggerDrumButton, &recordButton, &undoTakeButton };
    // Buttons of 30 px every 34 px leave gaps of 4 px: the first covers x 24 to 54, the eighth 262
    // to 292.
    for (int i = 0; i < (int) std::size (left); ++i)
        put (*left[i], { 24 + 34 * i, y, 30, height });

    // Each point holds the distance of the left edge from the layout's right edge, then the width;
    // it is not a position. At a width of 1200, sequencerButton covers 494 to 580 and studioButton
    // starts at 584. When changing a width, check the neighbouring offsets too, as nothing is
    // computed from them.
    const std::pair<juce::Component*, juce::Point<int>> right[] = {
        { &padsIconButton, { 740, 30 } }, { &sequencerButton, { 706, 86 } }, { &studioButton, { 616, 90 } },
        { &voiceFxButton, { 522, 58 } },  { &kitFxButton, { 460, 58 } },     { &midiLearnButton, { 394, 30 } },
        { &keyLearnButton, { 360, 30 } }, { &mapsButton, { 326, 30 } },      { &keysButton, { 290, 30 } },
        { &countInBox, { 256, 60 } },     { &metronomeButton, { 190, 32 } }, { &clickLevelSlider, { 152, 92 } },
        { &helpButton, { 54, 30 } },
    };
    for (const auto& [component, fromRightAndWidth] : right)
        put (*component, { w - fromRightAndWidth.x, y, fromRightAndWidth.y, height });
}

void TransportRow::togglePlay()
{
    // Flips the current run state and requests no transport reset, unlike stop() and restart().
    page.setParameter ("run", isOn (page.drums.runValue) ? 0.0f : 1.0f);
    page.timerCallback();
}

void TransportRow::stop()
{
    page.setParameter ("run", 0.0f);
    // Stopping also asks for a transport reset, which togglePlay() leaves out when it turns "run"
    // off.
    page.drums.transportReset.store (true);
    page.timerCallback();
}

void TransportRow::restart()
{
    // Sets "run" on whatever its state, so a restart while playing does not stop playback. The
    // reset and the step command are both stored before the page refreshes.
    page.setParameter ("run", 1.0f);
    page.drums.transportReset.store (true);
    page.drums.stepCommand.store (2);
    page.timerCallback();
}

void TransportRow::openMappings()
{
    // The window is made on first use and owned by the page. While it exists, further presses show
    // it and bring it to the front rather than closing it or making another.
    if (page.mappingWindow == nullptr)
    {
        page.mappingWindow = std::make_unique<MappingWindow> (page.drums, page.look);
        return;
    }
    page.mappingWindow->setVisible (true);
    page.mappingWindow->toFront (true);
}
} // namespace drumsUI
