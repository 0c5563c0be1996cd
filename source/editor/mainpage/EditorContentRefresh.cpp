#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/HitFlash.h"
#include "editor/look/Palette.h"
#include "editor/mainpage/PatternPages.h"

// The 24 Hz refresh polls the processor and touches a control only when what it shows changed,
// so that a tick with nothing new repaints nothing. Parameters are read through the processor's
// cached value pointers; its counters are plain atomic loads, except the two it takes by exchange.

namespace
{
const juce::Identifier voiceActivity { "voiceActivity" };
constexpr int midiFlashTicks = 8;

void setTooltip (juce::SettableTooltipClient& client, const juce::String& text)
{
    if (client.getTooltip() != text)
        client.setTooltip (text);
}

void setCaption (juce::Button& button, const juce::String& caption, bool asTitle)
{
    button.setButtonText (caption);
    if (asTitle && button.getTitle() != caption)
        button.setTitle (caption);
}
} // namespace

void EditorContent::timerCallback()
{
    drums.flushPerformance();
    refreshKeyboardHints();
    refreshLaneActivity();
    refreshMidiIndicator();
    refreshKeysAndMetronome();
    takeLearnedAssignment();
    takeRecordedTake();
    finishSoundRoll();
    refreshRecording();
    transport.padsIconButton.setToggleState (drums.padsOpen.load(), juce::dontSendNotification);
    refreshPattern();
    refreshPageOnShow();

    const bool following = refreshClock();
    const auto pattern = geometry();
    refreshPosition (pattern, following);
    setTooltip (transport.triggerDrumButton, "Trigger drum: " + drumsUI::names[selectedVoice]
                                                 + ". Record captures the hit when armed and playing.");
    refreshPlayButtons (following);
    refreshLearnPrompt();
    bottomBar.undoButton.setEnabled (undoManager.canUndo());
    bottomBar.redoButton.setEnabled (undoManager.canRedo());
    refreshGrid (pattern);
    refreshWavetableStatus();
    refreshKitLine();
}

void EditorContent::refreshLaneActivity()
{
    for (int v = 0; v < numVoices; ++v)
    {
        const auto i = (size_t) v;
        if (! drumsUI::advanceHitFlash (drums.hitCounters[i].load(), lastHitCounts[i], laneFlash[i]))
            continue;

        const double activity = drumsUI::hitGlow (laneFlash[i]);
        for (auto* button : { &lanes.laneButtons[i], &lanes.hitButtons[i] })
        {
            button->getProperties().set (voiceActivity, activity);
            button->repaint();
        }
        repaint (laneStrip (v));
    }
}

void EditorContent::refreshMidiIndicator()
{
    const int count = drums.midiEventCount.load();
    if (count != lastMidiCount)
    {
        lastMidiCount = count;
        midiFlash = midiFlashTicks;
    }
    else if (midiFlash > 0)
        --midiFlash;

    auto& label = statusRow.midiLabel;
    if (lastMidiCount == 0)
        label.setText ("MIDI IN | Waiting for a note or CC", juce::dontSendNotification);
    else
    {
        const int event = drums.lastMidiEvent.load();
        const bool controller = (event >> 15 & 1) != 0;
        label.setText (juce::String (midiFlash > 0 ? "MIDI IN > " : "MIDI | ") + "Ch " + juce::String (event >> 16)
                           + (controller ? "  CC " : "  Note ") + juce::String (event >> 8 & 0x7f) + "  /  "
                           + juce::String (event & 0x7f),
                       juce::dontSendNotification);
    }
    label.setColour (juce::Label::textColourId, midiFlash > 0 ? drumsUI::mint : drumsUI::muted);
}

void EditorContent::refreshKeysAndMetronome()
{
    auto& keys = transport.keysButton;
    setCaption (keys, keysEnabled ? "Keys: On" : "Keys: Off", true);
    keys.setToggleState (keysEnabled, juce::dontSendNotification);
    setTooltip (keys, keysEnabled ? "Keys On: play the key badges beside all 12 drums. Click again or press Escape to turn off. "
                                    "Maps can restore the default keys."
                                  : "Keys Off: click to play all 12 drums using their displayed keyboard keys. MIDI stays "
                                    "active. Use Key learn to remap.");

    setCaption (transport.metronomeButton, isOn (drums.metronomeValue) ? "Metronome: On" : "Metronome: Off", false);
}

void EditorContent::takeLearnedAssignment()
{
    const int learned = drums.learnedTarget.exchange (-1);
    if (learned < 0)
        return;
    setLearnMode (0);
    setStatus ("Assigned " + drums.targetName (learned) + ". Use Maps to view or remove assignments.");
}

void EditorContent::takeRecordedTake()
{
    const int recorded = drums.recordedHits.load();
    if (recorded == recordedHitsSeen)
        return;

    // Earlier grid edits cannot be undone once a take wrote over them; Undo take undoes the take.
    recordedHitsSeen = recorded;
    strokeActive = false;
    undoManager.clearUndoHistory();
    setStatus ("Recorded hits snap to the grid. Overdub more, or disarm Record to finish. Undo take restores the previous hits.");
}

void EditorContent::refreshRecording()
{
    transport.undoTakeButton.setEnabled (drums.takeUndoAvailable.load());

    juce::String caption ("Record");
    if (isOn (drums.recordValue))
    {
        const int countIn = drums.countInBeats.load();
        caption = countIn >= 1 ? "Count " + juce::String (countIn) : (drums.playing.load() ? "Recording" : "Armed");
    }
    transport.recordButton.setButtonText (caption);

    if (drums.recordOverflows.exchange (0) > 0)
        setStatus ("Recording queue was full; some hits were missed. Try a larger audio buffer or record fewer controls at once.");
}

void EditorContent::refreshPageOnShow()
{
    // A page's refresh may change the page on show, so each test reads it anew.
    if (page == 6)
        sampleEditor.refresh();
    if (page == 4)
        presets.refresh();
    if (page == 5)
        modulation.refresh();
    if (page == 1)
        soundStudio.refresh();
    if (page == 2)
        voiceFx.refresh();
    kitFx.refresh();
}

bool EditorContent::refreshClock()
{
    const int clock = drums.clockSource.load();
    const bool following = clock == 1;
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &transport.countInBox, &header.playButton, &transport.transportPlayButton, &header.stopButton,
             &transport.restartButton, &transport.previousStepButton, &transport.nextStepButton })
        control->setEnabled (! following);
    header.tempo->updateClock (clock, (double) drums.hostBpm.load());
    return following;
}

void EditorContent::refreshPosition (PatternGeometry pattern, bool following)
{
    const bool stepEntry = drums.stepEntry.load();
    const int position = Radir::clampStep (stepEntry ? drums.stepCursor.load() : drums.transportStep.load(), pattern.length);

    const char* state = stepEntry                    ? "Step entry"
                        : drums.practiceClick.load() ? "Practice click"
                        : following                  ? "DAW"
                        : isOn (drums.runValue)      ? "Playing"
                                                     : "Stopped";
    statusRow.positionLabel.setText (patternPages::stepText (position, pattern.stepsPerBar) + "   " + state,
                                     juce::dontSendNotification);
}

void EditorContent::refreshPlayButtons (bool following)
{
    const bool running = isOn (drums.runValue);
    const char* caption = following ? "DAW transport" : running ? "Stop playback" : "Play";
    setCaption (header.playButton, caption, true);

    auto& play = transport.transportPlayButton;
    setCaption (play, caption, true);
    play.setToggleState (following ? drums.playing.load() : running, juce::dontSendNotification);
    setTooltip (play, following ? "Follow DAW: use the host transport to start or stop playback."
                      : running ? "Stop playback: stop the internal sequencer."
                                : "Play: start the internal sequencer.");
}

void EditorContent::refreshLearnPrompt()
{
    auto& label = header.learnLabel;
    if (learnMode == 0)
    {
        label.setColour (juce::Label::textColourId, drumsUI::muted);
        return;
    }

    const int target = learnMode == 1 ? drums.learnTarget.load() : keyLearnTarget;

    // A pending MIDI learn cancelled elsewhere (Clear all in Maps) no longer marks its control.
    if (learnMode == 1 && target < 0 && learnLayer.selected != nullptr)
        learnLayer.clearSelection();

    label.setColour (juce::Label::textColourId, drumsUI::mint);
    label.setText (target < 0 ? "LEARN  /  Click the control or Hit button to assign. Escape cancels."
                              : "Learning " + drums.targetName (target),
                   juce::dontSendNotification);
}

void EditorContent::refreshGrid (PatternGeometry pattern)
{
    bool anySolo = false;
    for (const auto& solo : drums.soloValues)
        anySolo = anySolo || isOn (solo);

    const int playhead = drums.stepEntry.load() ? drums.stepCursor.load() : drums.currentStep.load();
    const int firstStep = patternPages::stepsPerPage * patternPage;

    for (int v = 0; v < numVoices; ++v)
    {
        lanes.laneButtons[(size_t) v].setToggleState (v == selectedVoice, juce::dontSendNotification);
        const bool dimmed = isOn (drums.soundValues[v][sfMute]) || (anySolo && load (drums.soloValues[v]) < 0.5f);

        for (int c = 0; c < MainPageLayout::columnCount; ++c)
        {
            auto& cell = grid.cells[v][c];
            const int step = firstStep + c;
            const bool inside = step < pattern.length && step < maxSteps;
            const auto* fields = inside ? drums.stepValues[v][step] : nullptr;
            cell.show (inside && isOn (fields[Radir::stepOn]), v == selectedVoice && step == selectedStep, step == playhead,
                       dimmed, inside ? load (fields[Radir::stepVel]) : cell.velocity);
        }
    }

    bool laneHasHits = false;
    for (int step = 0; step < pattern.length && ! laneHasHits; ++step)
        laneHasHits = isOn (drums.stepValues[selectedVoice][step][Radir::stepOn]);
    bottomBar.clearLaneButton.setEnabled (laneHasHits);

    for (int c = 0; c < MainPageLayout::columnCount; ++c)
        grid.stepLabels[(size_t) c].setColour (juce::Label::textColourId,
                                               firstStep + c == playhead ? drumsUI::amber : drumsUI::muted);
}

void EditorContent::refreshWavetableStatus()
{
    if (inspectorTab != 2)
        return;

    const auto* sound = drums.soundValues[selectedVoice];
    const bool usable = isOn (sound[sfSynth]) && load (sound[sfWave]) < 0.5f;
    for (auto& knob : inspector.inspectorControls)
        knob->setEnabled (usable);

    juce::String text ("Drum model active - enable Use wavetable to hear these controls.");
    if (usable)
    {
        if (const auto table = drums.tableSnapshot (selectedVoice))
            text = "Loaded: " + table->name + "  /  " + juce::String ((int) table->frames.size()) + " frames";
        else
            text = "Built-in harmonic wavetable  /  No file needed";
    }

    if (text != inspector.wavetableStatusText)
    {
        inspector.wavetableStatusText = text;
        inspector.wavetableStatus.setText (text, juce::dontSendNotification);
    }
}

void EditorContent::refreshKitLine()
{
    auto& kit = header.kitLabel;
    kit.setVisible (learnMode == 0);
    header.learnLabel.setVisible (learnMode != 0);

    const auto text = "Kit / " + drums.parameters.state.getProperty (UserPresetLibrary::kitNameProperty, UserPresetLibrary::untitledKitName).toString();
    kit.setText (text, juce::dontSendNotification);
    setTooltip (kit, text);
}
