/*
 * Tests what one refresh of the main page shows and repaints. MIDI and parameters go into the
 * processor, block() or render() runs its audio code, and tick() then calls the page's timer
 * callback, which reads the processor's counters and flags and updates the labels, buttons, lanes
 * and cells. That order matters: what the audio code produces exists only after a block has run,
 * and with the timer stopped it is normally a tick that shows it. Several tests plant a marker
 * value in a widget and look for it after a tick, to prove that the refresh wrote nothing.
 */
#include "editor/EditorContent.h"
#include "editor/look/Palette.h"
#include "support/EditorFixture.h"
#include "support/EngineFixture.h"
#include "support/ParameterProbe.h"
#include "support/RepaintLog.h"
#include "support/Snapshot.h"

namespace
{
using Area = juce::Rectangle<int>;

constexpr int blockSize = 512;
// A beat lasts half a second, 24000 samples, and a sixteenth is a quarter of that. It is longer
// than one block, so rendering a sixteenth takes 12 blocks, the last one short.
constexpr int samplesPerSixteenth = 6000; // at 120 BPM and 48 kHz

juce::MidiMessage note (int channel, int number, int velocity)
{
    return juce::MidiMessage::noteOn (channel, number, (juce::uint8) velocity);
}

// Reads the glow level a lane or Hit button carries as a property: 1 at full glow, 0 when faded.
// The result is -1 if the property was never written, which tells an untouched lane from a faded
// one.
float activityOf (const juce::Component& button)
{
    return (float) (double) button.getProperties().getWithDefault ("voiceActivity", -1.0);
}
} // namespace

/** An open editor over a prepared processor whose blocks the test runs; the page's own timer is
    stopped, so every refresh is one the test asks for. */
class MainPageRefresh : public EditorFixture
{
protected:
    // The processor has to be prepared before the first processBlock. The play head is attached
    // here as well, so tests can change its fields later and the next block sees them.
    void SetUp() override
    {
        radir->prepareToPlay (48000.0, blockSize);
        radir->setPlayHead (&playHead);
    }

    EditorContent& content() { return editor->content; }

    EditorContent& openPage()
    {
        open();
        content().stopTimer();
        return content();
    }

    // Runs one block with a fresh stereo buffer and all messages at its first sample. The sound is
    // thrown away; tests look at the state the processor leaves behind.
    void block (const std::vector<juce::MidiMessage>& midi = {}, int samples = blockSize)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        juce::MidiBuffer events;
        for (const auto& message : midi)
            events.addEvent (message, 0);
        radir->processBlock (buffer, events);
    }

    // Runs exactly the given number of samples: 6000 gives eleven blocks of 512 and one of 368.
    // Zero or less runs nothing.
    void render (int samples)
    {
        for (; samples > 0; samples -= blockSize)
            block ({}, juce::jmin (samples, blockSize));
    }

    void tick() { content().timerCallback(); }

    juce::String status() { return content().statusLabel.getText(); }
    juce::String midiText() { return content().statusRow.midiLabel.getText(); }
    juce::String position() { return content().statusRow.positionLabel.getText(); }
    juce::TextButton& button (const juce::String& id) { return find<juce::TextButton> (id); }

    ParameterProbe probe { radir->parameters };
    FakePlayHead playHead;
};

TEST_F (MainPageRefresh, midiIndicatorShowsTheLastNoteOrControllerAndDropsItsPrefixAfterEightTicks)
{
    auto& page = openPage();
    EXPECT_EQ (midiText(), "MIDI IN | Waiting for a note or CC");
    EXPECT_EQ (page.statusRow.midiLabel.findColour (juce::Label::textColourId), drumsUI::muted);

    block ({ note (10, 36, 100) });
    tick();
    EXPECT_EQ (midiText(), "MIDI IN > Ch 10  Note 36  /  100");
    EXPECT_EQ (page.statusRow.midiLabel.findColour (juce::Label::textColourId), drumsUI::mint);

    // The tick that first showed the note and these seven keep the prefix. The next one, eight
    // ticks after the first, drops it but leaves the text.
    for (int later = 1; later < 8; ++later)
    {
        tick();
        EXPECT_EQ (midiText(), "MIDI IN > Ch 10  Note 36  /  100") << later << " ticks later";
    }
    tick();
    EXPECT_EQ (midiText(), "MIDI | Ch 10  Note 36  /  100") << "8 ticks later";
    EXPECT_EQ (page.statusRow.midiLabel.findColour (juce::Label::textColourId), drumsUI::muted);

    block ({ juce::MidiMessage::controllerEvent (2, 74, 33) });
    tick();
    EXPECT_EQ (midiText(), "MIDI IN > Ch 2  CC 74  /  33");

    // Controllers from 120 up are channel messages, not activity.
    block ({ juce::MidiMessage::allNotesOff (3) });
    // All notes off is controller 123. If it counted as activity, the first of these ticks would
    // show it and start the prefix afresh, and seven more would not be enough to drop it. Instead
    // the older CC 74 text runs out.
    for (int later = 0; later < 8; ++later)
        tick();
    EXPECT_EQ (midiText(), "MIDI | Ch 2  CC 74  /  33");
}

TEST_F (MainPageRefresh, positionTextNamesTheTransportStateInEveryWord)
{
    openPage();
    EXPECT_EQ (position(), "Bar 1 / Step 1   Stopped");

    struct Case
    {
        bool stepEntry, practiceClick;
        int clockSource;
        float run;
        int transportStep, stepCursor;
        const char* expected;
    };
    // The rows give the order of precedence: step entry beats practice click, which beats the DAW
    // clock, which beats the run switch. In step entry the position also comes from the cursor:
    // row five shows 17, bar 2 step 2, not transport step 3.
    const Case cases[] = {
        { false, false, 0, 1.0f, 20, 0, "Bar 2 / Step 5   Playing" },
        { false, false, 0, 0.0f, 20, 0, "Bar 2 / Step 5   Stopped" },
        { false, false, 1, 1.0f, 3, 0, "Bar 1 / Step 4   DAW" },
        { false, true, 1, 0.0f, 3, 0, "Bar 1 / Step 4   Practice click" },
        { true, true, 1, 0.0f, 3, 17, "Bar 2 / Step 2   Step entry" },
        { false, false, 0, 0.0f, 300, 0, "Bar 4 / Step 16   Stopped" }, // held to the pattern's last step
    };

    // 4 bars of 16 steps end at index 63, so the last row's 300 is held there and reads bar 4,
    // step 16.
    probe.set ("bars", 4.0f);
    for (const auto& c : cases)
    {
        radir->stepEntry = c.stepEntry;
        radir->practiceClick = c.practiceClick;
        radir->clockSource = c.clockSource;
        radir->transportStep = c.transportStep;
        radir->stepCursor = c.stepCursor;
        probe.set ("run", c.run);
        tick();
        EXPECT_EQ (position(), c.expected);
    }

    // Driven by the audio thread: the text follows the running internal transport.
    radir->stepEntry = false;
    radir->practiceClick = false;
    probe.set ("run", 1.0f);
    block();
    // With the block before it this is a little over five sixteenths, far less than a bar, so the
    // text below can name bar 1 and take just the step from the processor.
    render (5 * samplesPerSixteenth);
    tick();
    // The last row left 300 in transportStep. Had the audio code not overwritten it, the text
    // would read bar 4, step 16 and the comparison below would fail.
    ASSERT_GT (radir->transportStep.load(), 0);
    EXPECT_EQ (position(), "Bar 1 / Step " + juce::String (radir->transportStep.load() + 1) + "   Playing");

    probe.set ("resolution", 0.0f);
    // The same step 20 that read bar 2, step 5 above now falls in another bar: 20 / 8 is 2
    // remainder 4, so bar 3, step 5.
    radir->transportStep = 20;
    radir->clockSource = 0;
    probe.set ("run", 0.0f);
    tick();
    EXPECT_EQ (position(), "Bar 3 / Step 5   Stopped") << "8 steps per bar";
}

TEST_F (MainPageRefresh, recordCaptionRunsFromArmedThroughTheCountInToRecording)
{
    openPage();
    EXPECT_EQ (button ("record").getButtonText(), "Record");

    probe.set ("record", 1.0f);
    // The transport is still stopped, so the count-in has not begun and the caption stays at
    // Armed.
    probe.set ("countIn", 1.0f);
    block();
    tick();
    EXPECT_EQ (button ("record").getButtonText(), "Armed");

    probe.set ("run", 1.0f);
    juce::StringArray captions;
    // 300 blocks are 153600 samples, 3.2 seconds. The four counted beats take 2 seconds at 120
    // BPM, so the loop reaches the recording itself.
    for (int blocks = 0; blocks < 300; ++blocks)
    {
        block();
        tick();
        // Keeps each caption once, in order of first appearance, so the result does not depend on
        // how many ticks a beat lasts.
        captions.addIfNotAlreadyThere (button ("record").getButtonText());
    }
    EXPECT_EQ (captions.joinIntoString (", "), "Count 4, Count 3, Count 2, Count 1, Recording");

    probe.set ("record", 0.0f);
    tick();
    EXPECT_EQ (button ("record").getButtonText(), "Record");
}

TEST_F (MainPageRefresh, aTriggeredLaneFlashesAndFadesOverSixTicks)
{
    auto& page = openPage();
    const int voice = 3;
    auto& lane = page.lanes.laneButtons[voice];
    auto& hit = page.lanes.hitButtons[voice];
    const auto laneOnPage = onPage (lane);
    // The area a flash may repaint: the lane's row across the whole grid, with two pixels to spare
    // on each side.
    const auto strip = Area (page.gridArea.getX() - 2, laneOnPage.getY() - 2, page.gridArea.getWidth() + 4, lane.getHeight() + 4);

    // A trigger is a request to the audio code. The block after it picks it up, and the lane
    // lights at the next tick.
    radir->auditionTriggers[voice] = 1;
    block();
    {
        RepaintLog repaints (page);
        tick();
        EXPECT_FLOAT_EQ (activityOf (lane), 1.0f);
        EXPECT_FLOAT_EQ (activityOf (hit), 1.0f);
        EXPECT_EQ (page.laneFlash[voice], 6);
        EXPECT_TRUE (repaints.onlyWithin ({ strip })) << "only the lane's strip, its name and its Hit button: " << repaints.describe();
        // One repaint each for the strip, the name and the Hit button. Without this lower bound
        // the check above would also pass if nothing had been repainted.
        EXPECT_GE (repaints.count(), 3);
    }

    // Triggered again at the next tick: still at full glow, with no new write.
    lane.getProperties().set ("voiceActivity", 0.99);
    // The lane is already at full glow, so a second trigger just starts the countdown again. The
    // 0.99 planted before it would become 1 if the property were written once more.
    radir->auditionTriggers[voice] = 1;
    block();
    tick();
    EXPECT_FLOAT_EQ (activityOf (lane), 0.99f);

    // The first tick without a trigger lowers the count from 6 to 5, so the glow goes 5/6, 4/6 and
    // so on down to 0.
    for (int fading = 5; fading >= 0; --fading)
    {
        tick();
        EXPECT_FLOAT_EQ (activityOf (lane), (float) fading / 6.0f);
        EXPECT_FLOAT_EQ (activityOf (hit), (float) fading / 6.0f);
    }

    RepaintLog repaints (page);
    // Another marker: once the countdown has reached 0 the refresh must not touch the property, or
    // an idle page would go on repainting.
    lane.getProperties().set ("voiceActivity", 0.5);
    tick();
    EXPECT_FLOAT_EQ (activityOf (lane), 0.5f) << "a faded lane is left alone";
    EXPECT_EQ (repaints.count(), 0) << repaints.describe();
    EXPECT_FLOAT_EQ (activityOf (page.lanes.laneButtons[4]), -1.0f) << "other lanes never flashed";
}

TEST_F (MainPageRefresh, aFullRecordingQueueIsReportedOncePerBatch)
{
    openPage();
    // A controller learned to a parameter queues one event per message.
    const int target = radir->parameterIndex ("swing");
    // The map holds 256 entries per channel, with channels counted from 0, so this is controller 1
    // on channel 1, the one the flood below sends.
    radir->midiMap[0 * 256 + 1] = target;

    std::vector<juce::MidiMessage> flood;
    // More messages than the queue can hold, in a single block. No tick can run in between to
    // empty it, so some are certain to be lost. The remainder keeps the values within 0 to 127.
    for (int i = 0; i < Radir::performanceCapacity + 100; ++i)
        flood.push_back (juce::MidiMessage::controllerEvent (1, 1, i % 128));
    block (flood);
    ASSERT_GT (radir->recordOverflows.load(), 0);

    const juce::String full ("Recording queue was full; some hits were missed. Try a larger audio buffer or record fewer controls at once.");
    tick();
    EXPECT_EQ (status(), full);
    // Reading the counter for the report also clears it. This is why the next tick leaves the
    // status alone and why a second flood is reported again.
    EXPECT_EQ (radir->recordOverflows.load(), 0);

    content().setStatus ("Something else");
    tick();
    EXPECT_EQ (status(), "Something else") << "each loss is reported once";

    block (flood);
    tick();
    EXPECT_EQ (status(), full);
}

TEST_F (MainPageRefresh, aLearnedAssignmentEndsLearningAndIsNamed)
{
    auto& page = openPage();
    page.setLearnMode (1);
    // Set after setLearnMode, because entering learn mode on the beat grid picks the selected
    // drum's hit as the target, and that would replace this one.
    radir->learnTarget = radir->parameterIndex ("swing");
    block ({ juce::MidiMessage::controllerEvent (1, 21, 64) });
    tick();

    EXPECT_EQ (status(), "Assigned " + radir->targetName (radir->parameterIndex ("swing"))
                             + ". Use Maps to view or remove assignments.");
    EXPECT_EQ (page.learnMode, 0);
    // The audio code leaves the finished assignment here and the refresh takes it, putting -1
    // back. Otherwise each later tick would announce it again.
    EXPECT_EQ (radir->learnedTarget.load(), -1);

    page.setStatus ("Later");
    tick();
    EXPECT_EQ (status(), "Later");
}

TEST_F (MainPageRefresh, aRecordedTakeClearsTheUndoHistoryAtTheSameTick)
{
    auto& page = openPage();
    // Gives the undo history an entry, so that there is something for the recorded take to clear.
    page.initialiseKitFromUI();
    ASSERT_TRUE (button ("undo").isEnabled());

    probe.set ("record", 1.0f);
    probe.set ("run", 1.0f);
    block();
    render (samplesPerSixteenth);
    // The hit is recorded by the audio code but waits in the processor. The undo history belongs
    // to the page and is not touched until a tick collects the hit.
    block ({ note (10, 36, 100) });
    EXPECT_TRUE (button ("undo").isEnabled()) << "nothing drained yet";

    tick();
    EXPECT_FALSE (button ("undo").isEnabled());
    EXPECT_FALSE (page.undoManager.canUndo());
    EXPECT_TRUE (button ("undo-take").isEnabled());
    EXPECT_EQ (status(), "Recorded hits snap to the grid. Overdub more, or disarm Record to finish. Undo take restores the previous hits.");
    // The page remembers the count it has dealt with. Equal numbers mean the next tick sees no new
    // take and clears nothing.
    EXPECT_EQ (page.recordedHitsSeen, radir->recordedHits.load());
}

TEST_F (MainPageRefresh, playButtonsFollowTheInternalTransportAndTheHost)
{
    openPage();
    auto& play = button ("play");
    auto& transportPlay = button ("transport-play");

    struct Case
    {
        bool sync, hostPlaying;
        float run;
        const char* caption;
        bool toggled;
        const char* tooltip;
    };
    // Under sync the host decides and the run switch is ignored: row three is lit with run at 0,
    // and row four is dark with run at 1.
    const Case cases[] = {
        { false, false, 0.0f, "Play", false, "Play: start the internal sequencer." },
        { false, false, 1.0f, "Stop playback", true, "Stop playback: stop the internal sequencer." },
        { true, true, 0.0f, "DAW transport", true, "Follow DAW: use the host transport to start or stop playback." },
        { true, false, 1.0f, "DAW transport", false, "Follow DAW: use the host transport to start or stop playback." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        probe.set ("sync", c.sync ? 1.0f : 0.0f);
        probe.set ("run", c.run);
        playHead.ppq = 0.0;
        playHead.bpm = 100.0;
        playHead.isPlaying = c.hostPlaying;
        // Needed before the tick, because the play head is queried from within processBlock.
        // Without a block the page would still show the previous row's host state.
        block();
        tick();

        for (auto* b : { &play, &transportPlay })
        {
            EXPECT_EQ (b->getButtonText(), c.caption);
            EXPECT_EQ (b->getTitle(), c.caption);
        }
        EXPECT_EQ (transportPlay.getToggleState(), c.toggled);
        EXPECT_EQ (transportPlay.getTooltip(), c.tooltip);
        // Under sync the internal transport cannot be started from here, so the button is disabled
        // and not just renamed.
        EXPECT_EQ (play.isEnabled(), ! c.sync);
    }
}

TEST_F (MainPageRefresh, controlsFollowKeysMetronomeSelectionKitAndHistory)
{
    auto& page = openPage();
    auto& keys = button ("keyboard-focus");
    EXPECT_EQ (keys.getButtonText(), "Keys: Off");
    EXPECT_EQ (keys.getTooltip(), "Keys Off: click to play all 12 drums using their displayed keyboard keys. MIDI stays active. Use Key learn to remap.");
    // Sets the state directly instead of clicking, so this checks that the refresh alone brings
    // caption, title, toggle and tooltip in line.
    page.keysEnabled = true;
    tick();
    EXPECT_EQ (keys.getButtonText(), "Keys: On");
    EXPECT_EQ (keys.getTitle(), "Keys: On");
    EXPECT_TRUE (keys.getToggleState());
    EXPECT_EQ (keys.getTooltip(), "Keys On: play the key badges beside all 12 drums. Click again or press Escape to turn off. Maps can restore the default keys.");

    probe.set ("metronome", 1.0f);
    tick();
    EXPECT_EQ (button ("metronome").getButtonText(), "Metronome: On");

    page.select (9, 0, false);
    EXPECT_EQ (button ("trigger-drum").getTooltip(), "Trigger drum: Middle tom. Record captures the hit when armed and playing.");
    EXPECT_TRUE (button ("lane-9").getToggleState());
    EXPECT_FALSE (button ("lane-0").getToggleState());

    auto& kit = find<juce::Label> ("current-kit");
    EXPECT_EQ (kit.getText(), "Kit / INIT");
    // The kit name lives as a property on the parameter state. Without it the label falls back to
    // a fixed text.
    radir->parameters.state.removeProperty ("kitName", nullptr);
    tick();
    EXPECT_EQ (kit.getText(), "Kit / Untitled kit");
    EXPECT_EQ (kit.getTooltip(), "Kit / Untitled kit");

    // The learn prompt takes the kit line's place while learning.
    page.setLearnMode (1);
    tick();
    EXPECT_FALSE (kit.isVisible());
    EXPECT_TRUE (page.header.learnLabel.isVisible());
    EXPECT_EQ (page.header.learnLabel.getText(), "Learning " + radir->targetName (radir->hitTarget (9)))
        << "on the beat grid the selected drum is picked at once";
    // -1 means that no control has been picked yet, so the label asks for one instead of naming a
    // target.
    radir->learnTarget = -1;
    tick();
    EXPECT_EQ (page.header.learnLabel.getText(), "LEARN  /  Click the control or Hit button to assign. Escape cancels.");
    EXPECT_EQ (page.header.learnLabel.findColour (juce::Label::textColourId), drumsUI::mint);
    radir->learnTarget = radir->parameterIndex ("swing");
    tick();
    EXPECT_EQ (page.header.learnLabel.getText(), "Learning " + radir->targetName (radir->parameterIndex ("swing")));
    page.setLearnMode (2);
    // Mode 2 learns keys and has its own target. The MIDI target still holds swing here, so a
    // label that read the wrong field would fail.
    page.keyLearnTarget = radir->parameterIndex ("bpm");
    tick();
    EXPECT_EQ (page.header.learnLabel.getText(), "Learning " + radir->targetName (radir->parameterIndex ("bpm")));
    page.setLearnMode (0);
    tick();
    EXPECT_TRUE (kit.isVisible());
    EXPECT_FALSE (page.header.learnLabel.isVisible());

    EXPECT_FALSE (button ("undo").isEnabled());
    EXPECT_FALSE (button ("redo").isEnabled());
    page.initialiseKitFromUI();
    // No tick comes before this: changes to the undo history update the buttons at once.
    EXPECT_TRUE (button ("undo").isEnabled());
    button ("undo").onClick();
    EXPECT_FALSE (button ("undo").isEnabled());
    EXPECT_TRUE (button ("redo").isEnabled());

    radir->padsOpen = true;
    tick();
    EXPECT_TRUE (button ("open-drum-pads-icon").getToggleState());
    radir->takeUndoAvailable = true;
    tick();
    EXPECT_TRUE (button ("undo-take").isEnabled());
}

TEST_F (MainPageRefresh, gridCellsShowHitsSelectionPlayheadDimmingAndVelocity)
{
    auto& page = openPage();
    // The ids count steps from 0, like the grid's columns: s5 is column 5 of the first page.
    probe.set (Radir::id (2, "s5on"), 1.0f);
    probe.set (Radir::id (2, "s5vel"), 0.4f);
    probe.set (Radir::id (4, "s1on"), 1.0f);
    tick();

    auto& cell = page.grid.cells[2][5];
    EXPECT_TRUE (cell.getToggleState());
    EXPECT_FLOAT_EQ (cell.velocity, 0.4f);
    EXPECT_FALSE (cell.muted);
    EXPECT_TRUE (page.grid.cells[0][0].highlight) << "voice 0, step 0 is selected";
    EXPECT_FALSE (button ("clear-lane").isEnabled()) << "Kick 1 has no hits";

    page.select (2, 5, false);
    EXPECT_TRUE (cell.highlight);
    EXPECT_FALSE (page.grid.cells[0][0].highlight);
    EXPECT_TRUE (button ("clear-lane").isEnabled());

    probe.set (Radir::id (2, "mute"), 1.0f);
    tick();
    EXPECT_TRUE (cell.muted);
    probe.set (Radir::id (2, "mute"), 0.0f);
    // The mute on voice 2 was removed first, so its dimming now comes from voice 4's solo alone.
    probe.set (Radir::id (4, "solo"), 1.0f);
    tick();
    EXPECT_TRUE (cell.muted) << "another voice's solo silences this one";
    EXPECT_FALSE (page.grid.cells[4][1].muted);

    radir->currentStep = 5;
    tick();
    EXPECT_TRUE (cell.playhead);
    // The playhead marks the whole column, including voices with no hit there.
    EXPECT_TRUE (page.grid.cells[7][5].playhead);
    EXPECT_EQ (page.grid.stepLabels[5].findColour (juce::Label::textColourId), drumsUI::amber);
    EXPECT_EQ (page.grid.stepLabels[4].findColour (juce::Label::textColourId), drumsUI::muted);

    // In step entry the cursor is the playhead.
    radir->stepEntry = true;
    // currentStep is still 5, so the mark has to leave column 5 for the cursor's column 9 and must
    // not show in both.
    radir->stepCursor = 9;
    tick();
    EXPECT_FALSE (cell.playhead);
    EXPECT_TRUE (page.grid.cells[2][9].playhead);
    radir->stepEntry = false;
    radir->currentStep = -1;
    tick();
    EXPECT_FALSE (page.grid.cells[2][9].playhead) << "stopped: no playhead";

    // Steps beyond the pattern show as off even when their parameter is on.
    probe.set ("resolution", 0.0f);
    // One bar at resolution 0 has 8 steps, so step 12 is outside the pattern. The parameter keeps
    // its value, and the cell alone shows it as off.
    probe.set (Radir::id (2, "s12on"), 1.0f);
    tick();
    EXPECT_FALSE (page.grid.cells[2][12].getToggleState());
}

TEST_F (MainPageRefresh, aTickWithNothingNewRepaintsNothingAndARunningTransportOnlyItsPlayhead)
{
    auto& page = openPage();
    // Gives each voice a hit at the step of its own number, so a different lane sounds at each of
    // the first twelve steps.
    for (int v = 0; v < 12; ++v)
        probe.set (Radir::id (v, "s" + juce::String (v) + "on"), 1.0f);
    tick();
    // The first tick shows the new hits and this one lets the page settle, so the log below starts
    // with nothing pending.
    tick();
    {
        RepaintLog repaints (page);
        tick();
        tick();
        EXPECT_EQ (repaints.count(), 0) << repaints.describe();
    }

    probe.set ("run", 1.0f);
    block();
    render (samplesPerSixteenth);
    // Brings the page up to the current step before the log starts. Otherwise the repaints could
    // include columns older than the two allowed below.
    tick();
    const int before = radir->currentStep.load();
    render (samplesPerSixteenth);
    const int after = radir->currentStep.load();
    // Without a step change the playhead would not move and the test would prove nothing about it.
    ASSERT_NE (before, after);

    RepaintLog repaints (page);
    tick();
    // The area from the top of a step's label to the bottom of the grid. The remainder turns a
    // step into its column on the page.
    const auto column = [this, &page] (int step)
    {
        const auto label = onPage (page.grid.stepLabels[(size_t) step % 16]);
        return Area (label.getX(), label.getY(), label.getWidth(), page.gridArea.getBottom() - label.getY());
    };
    std::vector<Area> changed { column (before), column (after), onPage (page.statusRow.positionLabel) };
    // All twelve lanes are allowed, because any of them may be flashing or fading at this moment;
    // what stays forbidden is the rest of the page.
    for (int v = 0; v < 12; ++v)
    {
        const auto lane = onPage (page.lanes.laneButtons[(size_t) v]);
        changed.push_back ({ page.gridArea.getX() - 2, lane.getY() - 2, page.gridArea.getWidth() + 4, lane.getHeight() + 4 });
    }
    // An empty log would also satisfy the area check, so at least one repaint is required first.
    EXPECT_GT (repaints.count(), 0);
    EXPECT_TRUE (repaints.onlyWithin (changed)) << "the playhead's columns, the position and lanes that sounded: " << repaints.describe();
}

TEST_F (MainPageRefresh, aNewEditorTreatsWhatTheProcessorCountedBeforeAsNew)
{
    // Counted before any editor opened: a trigger, a MIDI note and a recorded take.
    probe.set ("record", 1.0f);
    probe.set ("run", 1.0f);
    block();
    render (samplesPerSixteenth);
    block ({ note (10, 36, 90) });
    radir->auditionTriggers[6] = 1;
    block();
    // Collects the recorded hit with no editor present, so the count is already above 0 when the
    // page is created.
    radir->flushPerformance();
    ASSERT_GT (radir->recordedHits.load(), 0);

    auto& page = openPage();
    // No tick was asked for: opening the editor refreshes once by itself. Lane 0 flashes for note
    // 36 and lane 6 for the audition trigger, while lane 1 had neither.
    EXPECT_EQ (page.laneFlash[0], 6);
    EXPECT_EQ (page.laneFlash[6], 6);
    EXPECT_EQ (page.laneFlash[1], 0);
    EXPECT_FLOAT_EQ (activityOf (page.lanes.laneButtons[6]), 1.0f);
    EXPECT_EQ (midiText(), "MIDI IN > Ch 10  Note 36  /  90");
    EXPECT_EQ (status(), "Recorded hits snap to the grid. Overdub more, or disarm Record to finish. Undo take restores the previous hits.");
    EXPECT_FALSE (page.undoManager.canUndo());

    // A processor that counted nothing opens ready.
    close();
    // The editor was closed first because it works on the processor being replaced here. This new
    // one runs no blocks, so its counters are still at their start values.
    radir = std::make_unique<Radir>();
    auto& fresh = openPage();
    EXPECT_EQ (status(), "Ready - add hits or choose a preset. Load empty at the top starts a fresh empty kit.");
    EXPECT_EQ (midiText(), "MIDI IN | Waiting for a note or CC");
    for (int v = 0; v < 12; ++v)
        EXPECT_EQ (fresh.laneFlash[(size_t) v], 0);
    EXPECT_EQ (position(), "Bar 1 / Step 1   Stopped");
    EXPECT_EQ (fresh.bottomBar.pageBox.getText(), "Bar 1 / 1-16");
}

TEST_F (MainPageRefresh, lanesPaintTheirBarAndHighlightWhileSelectedOrFlashing)
{
    auto& page = openPage();
    const int voice = 3;
    const auto lane = onPage (page.lanes.laneButtons[voice]);
    // A point inside the coloured bar at the left end of the lane. The second point lies near the
    // right edge, so the two samples tell the bar and the highlight apart.
    const juce::Point<int> bar (page.gridArea.getX() + 11, lane.getCentreY());
    // Right of the cells, inside the lane's highlight.
    const juce::Point<int> highlight (page.gridArea.getRight() - 10, lane.getCentreY());

    auto picture = snapshot (page);
    EXPECT_TRUE (similarColour (pixel (picture, bar), drumsUI::laneColour (voice))) << pixel (picture, bar).toString();
    // Lane 3 is neither selected nor flashing, so the plain panel colour shows through.
    EXPECT_TRUE (similarColour (pixel (picture, highlight), drumsUI::panel, 1));

    radir->auditionTriggers[voice] = 1;
    block();
    tick();
    picture = snapshot (page);
    EXPECT_TRUE (similarColour (pixel (picture, bar), drumsUI::ink)) << "a sounding lane's bar turns ink";
    // The expected colour is the lane's own at 16 percent over the panel. A lane that is selected
    // but quiet uses 6 percent, checked further down.
    EXPECT_TRUE (similarColour (pixel (picture, highlight), drumsUI::panel.overlaidWith (drumsUI::laneColour (voice).withAlpha (0.16f)), 2));

    page.select (voice, 0, false);
    // Six ticks take the flash from 6 down to 0, so the selection is the only cause left for a
    // highlight.
    for (int fading = 0; fading < 6; ++fading)
        tick();
    picture = snapshot (page);
    EXPECT_TRUE (similarColour (pixel (picture, bar), drumsUI::laneColour (voice)));
    EXPECT_TRUE (similarColour (pixel (picture, highlight), drumsUI::panel.overlaidWith (drumsUI::laneColour (voice).withAlpha (0.06f)), 2))
        << "the selected lane keeps a faint highlight";

    // Under another page the main page paints no grid card and nothing on it.
    page.setPage (MainPage::soundStudio);
    // Calling paint directly draws what the page itself paints and leaves out its children. A full
    // snapshot would show the sound studio covering these points instead.
    juce::Image own (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    juce::Graphics g (own);
    page.paint (g);
    EXPECT_TRUE (similarColour (pixel (own, bar), drumsUI::background, 1));
    EXPECT_TRUE (similarColour (pixel (own, highlight), drumsUI::background, 1));
}
