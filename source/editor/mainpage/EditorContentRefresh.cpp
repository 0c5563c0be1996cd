/*
 * Brings the page up to date with the processor. Both entry points run the processor's upkeep and
 * then refreshShown, which takes news from the processor first, settles the pattern and page next,
 * and updates the transport and grid last. Learned assignments and queue overflows are taken by
 * exchange, so each is reported once, while hits, takes, page shape and grid are compared with
 * what was last seen. A whole refresh skips some of those comparisons and redraws regardless.
 */
#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/HitFlash.h"
#include "editor/look/Palette.h"
#include "editor/mainpage/PatternPages.h"
#include "processor/ProcessorUpkeep.h"

// The 24 Hz refresh polls the processor and touches a control only when what it shows changed,
// so that a tick with nothing new repaints nothing. Parameters are read through the processor's
// cached value pointers; its counters are plain atomic loads, except the two it takes by exchange.

namespace
{
const juce::Identifier voiceActivity { "voiceActivity" };

void setCaption (juce::Button& button, const juce::String& caption, bool asTitle)
{
    // setButtonText ignores an unchanged text, so calling this on every tick does not repaint the
    // button.
    button.setButtonText (caption);
    if (asTitle && button.getTitle() != caption)
        button.setTitle (caption);
}
} // namespace

void EditorContent::timerCallback()
{
    // Also called directly after an edit or selection, where the result should show without
    // waiting for the next tick; it bypasses the caches.
    refresh (true);
}

void EditorContent::pacedRefresh()
{
    refresh (false);
}

// Has to cover everything refreshGrid draws from. An input left out here would leave the grid
// stale until another one changed or a whole refresh came.
bool EditorContent::GridInputs::operator== (const GridInputs& other) const noexcept
{
    return parameterChanges == other.parameterChanges && playhead == other.playhead && firstStep == other.firstStep
           && selectedVoice == other.selectedVoice && selectedStep == other.selectedStep && length == other.length
           && stepsPerBar == other.stepsPerBar;
}

void EditorContent::refresh (bool whole)
{
    // First, so that the parameter tree holds every change the page is about to compare against.
    runProcessorUpkeep (drums);
    // Only the key hints, the page on show and the grid look at `whole`; the other steps do the
    // same work either way.
    refreshShown (whole);
}

void EditorContent::refreshShown (bool whole)
{
    refreshKeyboardHints (whole);
    refreshLaneActivity();
    statusRow.refreshMidiIndicator();
    refreshKeysAndMetronome();
    takeLearnedAssignment();
    // Runs before the undo button is updated below, so that a history cleared by a new take
    // disables it in the same refresh.
    takeRecordedTake();
    finishSoundRoll();
    refreshRecording();
    transport.padsIconButton.setToggleState (drums.padsOpen.load(), juce::dontSendNotification);
    // Must come before refreshGrid, which derives its first step from the page and selection
    // settled here.
    refreshPattern();
    refreshPageOnShow (whole);

    const bool following = refreshClock();
    const auto pattern = geometry();
    statusRow.refreshPosition (pattern, following);
    drumsUI::setTooltipIfChanged (transport.triggerDrumButton, "Trigger drum: " + drumsUI::names[selectedVoice]
                                                                   + ". Record captures the hit when armed and playing.");
    refreshPlayButtons (following);
    header.refreshLearnPrompt();
    bottomBar.undoButton.setEnabled (undoManager.canUndo());
    bottomBar.redoButton.setEnabled (undoManager.canRedo());
    refreshGrid (pattern, whole);
    inspector.refreshWavetableStatus();
    header.refreshKitLine();
}

void EditorContent::refreshLaneActivity()
{
    for (int v = 0; v < numVoices; ++v)
    {
        const auto i = (size_t) v;
        // A false result skips the lane, so lanes without a running flash are not repainted.
        if (! drumsUI::advanceHitFlash (drums.hitCounters[i].load(), lastHitCounts[i], laneFlash[i]))
            continue;

        const double activity = drumsUI::hitGlow (laneFlash[i]);
        for (auto* button : { &lanes.laneButtons[i], &lanes.hitButtons[i] })
        {
            // The glow travels to the buttons as a property. Setting a property does not redraw a
            // component, hence the explicit repaint; the lane's strip belongs to the editor itself
            // and is repainted separately.
            button->getProperties().set (voiceActivity, activity);
            button->repaint();
        }
        repaint (laneStrip (v));
    }
}

void EditorContent::refreshKeysAndMetronome()
{
    // Made once: a text built on every refresh costs more than the comparison that finds it unchanged.
    static const juce::String keysOn ("Keys: On"), keysOff ("Keys: Off"), metronomeOn ("Metronome: On"),
        metronomeOff ("Metronome: Off"),
        keysOnTip ("Keys On: play the key badges beside all 12 drums. Click again or press Escape to turn off. "
                   "Maps can restore the default keys."),
        keysOffTip ("Keys Off: click to play all 12 drums using their displayed keyboard keys. MIDI stays active. "
                    "Use Key learn to remap.");

    auto& keys = transport.keysButton;
    setCaption (keys, keysEnabled ? keysOn : keysOff, true);
    keys.setToggleState (keysEnabled, juce::dontSendNotification);
    drumsUI::setTooltipIfChanged (keys, keysEnabled ? keysOnTip : keysOffTip);

    setCaption (transport.metronomeButton, isOn (drums.metronomeValue) ? metronomeOn : metronomeOff, false);
}

void EditorContent::takeLearnedAssignment()
{
    // Reads and resets in one atomic step, so an assignment arriving from the audio thread in
    // between is not lost.
    const int learned = drums.learnedTarget.exchange (-1);
    if (learned < 0)
        return;
    // Goes first because it sets a status text of its own, which the "Assigned" message then
    // replaces. It also refreshes the key hints, so a newly learned key appears at once.
    setLearnMode (0);
    setStatus ("Assigned " + drums.targetName (learned) + ". Use Maps to view or remove assignments.");
}

void EditorContent::takeRecordedTake()
{
    // A plain counter compared with the last value seen. undoTake and startWholesalePatternChange
    // move recordedHitsSeen forward themselves, so the hits they drain are not mistaken for a new
    // take here.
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
        // While armed, a count-in of 3 shows "Count 3"; at 0 the caption depends on whether the
        // sequencer is playing.
        const int countIn = drums.countInBeats.load();
        caption = countIn >= 1 ? "Count " + juce::String (countIn) : (drums.playing.load() ? "Recording" : "Armed");
    }
    transport.recordButton.setButtonText (caption);

    // Taking the count resets it, so one burst of missed hits gives one message rather than one
    // per tick.
    if (drums.recordOverflows.exchange (0) > 0)
        setStatus ("Recording queue was full; some hits were missed. Try a larger audio buffer or record fewer controls at once.");
}

void EditorContent::refreshPageOnShow (bool whole)
{
    // A page's refresh may change the page on show, so each test reads it anew.
    if (page == MainPage::sampleEditor)
        sampleEditor.refresh();
    if (page == MainPage::presets)
        presets.refresh();
    if (page == MainPage::modulation)
        modulation.refresh();
    if (page == MainPage::soundStudio)
        soundStudio.refresh();
    if (page == MainPage::voiceFx)
        voiceFx.refresh();

    // Off its page, the kit effects page follows only its parameters.
    const auto changes = parameterChanges.count();
    // The count was read before the refresh, so a parameter that changes while the page is being
    // refreshed still differs from the stored count next time.
    if (whole || page == MainPage::kitFx || changes != kitFxSeenChanges)
    {
        kitFxSeenChanges = changes;
        kitFx.refresh();
    }
}

bool EditorContent::refreshClock()
{
    const int clock = drums.clockSource.load();
    // Clock source 1 hands the transport to the host, so the controls that would start, stop or
    // move the internal sequencer are disabled meanwhile.
    const bool following = clock == 1;
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &transport.countInBox, &header.playButton, &transport.transportPlayButton, &header.stopButton,
             &transport.restartButton, &transport.previousStepButton, &transport.nextStepButton })
        control->setEnabled (! following);
    header.tempo->updateClock (clock, (double) drums.hostBpm.load());
    return following;
}

void EditorContent::refreshPlayButtons (bool following)
{
    static const juce::String followCaption ("DAW transport"), stopCaption ("Stop playback"), playCaption ("Play"),
        followTip ("Follow DAW: use the host transport to start or stop playback."),
        stopTip ("Stop playback: stop the internal sequencer."), playTip ("Play: start the internal sequencer.");

    const bool running = isOn (drums.runValue);
    // A reference to one of the static texts, so no string is built or copied per tick.
    const auto& caption = following ? followCaption : running ? stopCaption : playCaption;
    setCaption (header.playButton, caption, true);

    auto& play = transport.transportPlayButton;
    setCaption (play, caption, true);
    // While following, the run parameter does not tell whether the host is playing, so the toggle
    // shows the processor's playing state instead.
    play.setToggleState (following ? drums.playing.load() : running, juce::dontSendNotification);
    drumsUI::setTooltipIfChanged (play, following ? followTip : running ? stopTip : playTip);
}

void EditorContent::refreshGrid (PatternGeometry pattern, bool whole)
{
    // During step entry the marker shows where the next step goes instead of what is playing, the
    // same choice refreshPattern makes when it follows the position.
    const int playhead = drums.stepEntry.load() ? drums.stepCursor.load() : drums.currentStep.load();
    const int firstStep = patternPages::stepsPerPage * patternPage;

    // The change count is taken before any step value is read: a change that lands while the cells
    // are being filled raises the count and brings another pass.
    const GridInputs inputs { parameterChanges.count(), playhead, firstStep, selectedVoice, selectedStep, pattern.length,
                              pattern.stepsPerBar };
    if (! whole && inputs == gridShown)
        return;
    gridShown = inputs;

    bool anySolo = false;
    for (const auto& solo : drums.soloValues)
        anySolo = anySolo || isOn (solo);

    for (int v = 0; v < numVoices; ++v)
    {
        lanes.laneButtons[(size_t) v].setToggleState (v == selectedVoice, juce::dontSendNotification);
        // One soloed drum dims all that are not soloed; mute dims regardless, so a drum both
        // soloed and muted stays dimmed.
        const bool dimmed = isOn (drums.soundValues[v][sfMute]) || (anySolo && load (drums.soloValues[v]) < 0.5f);

        for (int c = 0; c < MainPageLayout::columnCount; ++c)
        {
            auto& cell = grid.cells[v][c];
            const int step = firstStep + c;
            const bool inside = step < pattern.length && step < maxSteps;
            // Null outside the pattern. The tests of `inside` below keep it from being read, and a
            // cell outside keeps the velocity it had.
            const auto* fields = inside ? drums.stepValues[v][step] : nullptr;
            cell.show (inside && isOn (fields[Radir::stepOn]), v == selectedVoice && step == selectedStep, step == playhead,
                       dimmed, inside ? load (fields[Radir::stepVel]) : cell.velocity);
        }
    }

    bool laneHasHits = false;
    // Looks through the pattern's whole length, not just the page shown, because clearLane
    // switches off hits on the other pages too.
    for (int step = 0; step < pattern.length && ! laneHasHits; ++step)
        laneHasHits = isOn (drums.stepValues[selectedVoice][step][Radir::stepOn]);
    bottomBar.clearLaneButton.setEnabled (laneHasHits);

    // With the page starting at step 32, playhead 37 marks column 5. Playhead 10 gives -22, which
    // is off the page and passed on as -1, no column.
    const int playheadColumn = playhead - firstStep;
    grid.markPlayheadColumn (playheadColumn >= 0 && playheadColumn < MainPageLayout::columnCount ? playheadColumn : -1);
}
