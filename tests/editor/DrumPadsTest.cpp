/*
 * Drives the panel through a real editor with simulated clicks, while the test renders the audio
 * blocks itself, so nothing sounds or records until it says so. A pad press queues events in
 * radir->pianoEvents, the next block plays them, and recorded hits reach the pattern parameters
 * only after flushPerformance() or the panel's poll. In the other direction refresh() carries the
 * processor's state to the buttons and texts, so tests that set that state directly call it before
 * looking.
 */
#include "editor/look/Palette.h"
#include "support/EditorFixture.h"
#include "support/EngineFixture.h"
#include "support/LiveMidi.h"
#include "support/PerformanceProbe.h"
#include "support/RepaintLog.h"
#include "support/WriteLog.h"

// The drum pad panel: pads through the note ring into the audio block, recording live and in
// step entry, its own learn, the enabling rules, the position line, its poll, closing and
// staying inside the window.

namespace
{
// At this rate a block of 256 samples lasts about 5.3 ms. The step arithmetic in the live
// recording test depends on it too.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Builds the word expected in the ring: note in bits 0 to 6, velocity in bits 7 to 13, note-on in
// bit 14, epoch from bit 16 up. Note 36 at velocity 102, on, in epoch 1 gives 36 + 13056 + 16384 +
// 65536 = 95012. Note and velocity must stay within 0 to 127 or they spill into the next field.
uint64_t event (int note, int velocity, bool noteOn, uint32_t epoch)
{
    return (uint64_t) note + (uint64_t) velocity * 128 + (noteOn ? 16384u : 0u) + (uint64_t) epoch * 65536;
}
} // namespace

class DrumPadsPanel : public EditorFixture
{
protected:
    // Opens the editor, gives it a fixed size and shows the panel. The last test computes its
    // positions from 1040 x 876, so the size can't be changed here alone.
    DrumPads& openPads()
    {
        auto& window = open (true);
        window.setSize (1040, 876);
        window.toggleDrumPads();
        radir->prepareToPlay (sampleRate, blockSize);
        return *window.pads;
    }

    // Renders a single block, which is enough to empty the ring of the events queued so far.
    void block() { renderBlocks (*radir, blockSize, blockSize); }

    juce::String positionText() { return find<juce::Label> ("pads-position").getText(); }
    juce::String hintText() { return find<juce::Label> ("pads-hint").getText(); }

    // Dereferences radir while the fixture is being constructed, so the base class has to create
    // the processor in its constructor and not in SetUp().
    PerformanceProbe p { *radir };
};

TEST_F (DrumPadsPanel, aPadSendsANoteOnAndOffThroughTheRingAndSoundsAtTheNextBlocksStart)
{
    auto& pads = openPads();
    auto& ring = radir->pianoEvents;

    // The slider value times 127, rounded: 0.05 gives 6.35 and so 6, and 0.8 gives 101.6 and so
    // 102.
    const std::pair<double, int> velocities[] = { { 0.05, 6 }, { 0.8, 102 }, { 1.0, 127 } };
    int voice = 4;
    for (const auto& [slider, expected] : velocities)
    {
        SCOPED_TRACE (slider);
        pads.velocity.setValue (slider);
        // Index and epoch are read before the press, because they say which slots the two events
        // take and which epoch they carry.
        const auto w = ring.writeIndex.load();
        const auto epoch = ring.epoch.load();
        const int hitsBefore = radir->hitCounters[(size_t) voice].load();

        input.press (find ("drum-pad-" + juce::String (voice)));
        EXPECT_EQ (ring.writeIndex.load(), (w + 2) % ZurePianoEvents::size) << "both events at the press";
        EXPECT_EQ (ring.events[w], event (Radir::notes[voice], expected, true, epoch));
        // The note-off follows at once with velocity 1. The slot is taken modulo the ring's size
        // because the second event may wrap round to the start.
        EXPECT_EQ (ring.events[(w + 1) % ZurePianoEvents::size], event (Radir::notes[voice], 1, false, epoch));
        input.release (find ("drum-pad-" + juce::String (voice)));
        EXPECT_EQ (ring.writeIndex.load(), (w + 2) % ZurePianoEvents::size) << "letting go sends nothing";

        block();
        EXPECT_EQ (radir->hitCounters[(size_t) voice].load(), hitsBefore + 1);
        EXPECT_FLOAT_EQ (radir->kitVoices().voice (voice).velocity, (float) expected / 127.0f);
        // The age after one block equals the block's full length, 256 / 48000 s, so the voice must
        // have started at sample 0.
        EXPECT_NEAR (radir->kitVoices().voice (voice).age, blockSize / sampleRate, 1e-9) << "from the block's first sample";
        voice = (voice + 5) % numVoices;
    }
}

// An overflow starts a new epoch, and events queued under an older one are no longer played. A
// late burst of old hits is avoided at the price of losing them all.
TEST_F (DrumPadsPanel, aPressOnAFullRingDropsBothEventsAndEverythingQueued)
{
    openPads();
    auto& ring = radir->pianoEvents;
    // 255 events fill the ring: the click below can't add a 256th, and the write index stays where
    // it is.
    for (int i = 0; i < 255; ++i)
        ring.write (Radir::notes[i % numVoices], 1.0f, true);
    const auto epoch = ring.epoch.load();

    input.click (find ("drum-pad-0"));
    EXPECT_EQ (ring.writeIndex.load(), 255u);
    EXPECT_EQ (ring.epoch.load(), epoch + 2) << "one new epoch per dropped event";

    block();
    // No voice may have been hit, not even by the 255 events that did fit into the ring.
    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ (radir->hitCounters[(size_t) v].load(), 0) << v;
}

TEST_F (DrumPadsPanel, recordingLiveLandsAPadHitOnTheNearestStep)
{
    openPads();
    input.click (find ("pads-record"));
    input.click (find ("pads-play"));
    ASSERT_FLOAT_EQ (p.get ("record"), 1.0f);
    ASSERT_FLOAT_EQ (p.get ("run"), 1.0f);

    // At 120 BPM a sixteenth lasts 6000 samples: a press at 16,128 is nearest to step 3.
    renderBlocks (*radir, 16128, blockSize);
    // 16,128 samples are 63 whole blocks. The press lies 1,872 samples before step 3 at 18,000 and
    // 4,128 after step 2 at 12,000, so rounding goes forward.
    input.click (find ("drum-pad-1"));
    block();
    // The audio block only queues the recorded hit. This call writes it to the parameters, which
    // would still be unchanged without it.
    radir->flushPerformance();

    EXPECT_FLOAT_EQ (p.get (Radir::stepID (1, 3, "on")), 1.0f);
    EXPECT_FLOAT_EQ (p.get (Radir::stepID (1, 2, "on")), 0.0f);
    // 102 is what the panel's initial velocity of 0.8 becomes, as the slider isn't touched here.
    EXPECT_NEAR (p.get (Radir::stepID (1, 3, "vel")), 102.0f / 127.0f, 1e-6f);
    EXPECT_EQ (radir->recordedHits.load(), 1);
}

// Follows the cursor through one session: two steps forward, one hit with Auto advance, two hits
// without it, then back to the start.
TEST_F (DrumPadsPanel, stepEntryWritesAtTheCursorWhichAutoAdvanceMovesOn)
{
    auto& pads = openPads();
    input.click (find ("pads-step-mode"));
    ASSERT_TRUE (radir->stepEntry.load());
    EXPECT_EQ (hintText(), "Arm Record, then tap pads or send MIDI. Choose a step with Previous / Next.");
    input.click (find ("pads-record"));
    input.click (find ("pads-next"));
    input.click (find ("pads-next"));
    ASSERT_EQ (radir->stepCursor.load(), 2);

    input.click (find ("pads-auto-advance"));
    ASSERT_TRUE (radir->autoAdvance.load());
    // The cursor stands at 2. The hit is written there first and the cursor moves to 3 afterwards.
    input.click (find ("drum-pad-0"));
    block();
    radir->flushPerformance();
    EXPECT_FLOAT_EQ (p.get (Radir::stepID (0, 2, "on")), 1.0f);
    EXPECT_EQ (radir->stepCursor.load(), 3) << "advanced after the hit";

    // Without Auto advance hits layer at one step.
    input.click (find ("pads-auto-advance"));
    // Both pads are pressed before a single block is rendered, so the two hits are handled
    // together and must land on the same step.
    input.click (find ("drum-pad-1"));
    input.click (find ("drum-pad-3"));
    block();
    radir->flushPerformance();
    EXPECT_FLOAT_EQ (p.get (Radir::stepID (1, 3, "on")), 1.0f);
    EXPECT_FLOAT_EQ (p.get (Radir::stepID (3, 3, "on")), 1.0f);
    EXPECT_EQ (radir->stepCursor.load(), 3);

    // First step goes back; Play leaves step entry and starts the sequencer.
    input.click (find ("pads-first"));
    EXPECT_EQ (radir->stepCursor.load(), 0);
    input.click (find ("pads-play"));
    EXPECT_FALSE (radir->stepEntry.load());
    EXPECT_FLOAT_EQ (p.get ("run"), 1.0f);
    EXPECT_TRUE (pads.liveButton.getToggleState());
}

// While learning, a click on a pad or control chooses what the next MIDI message will operate. A
// new choice replaces the one before.
TEST_F (DrumPadsPanel, panelLearnPicksATargetInsteadOfActingAndReportsTheAssignment)
{
    auto& pads = openPads();
    input.click (find ("pads-midi-learn"));
    EXPECT_EQ (hintText(), "Choose a highlighted pad or control, then send a MIDI note or CC.");

    const auto w = radir->pianoEvents.writeIndex.load();
    input.click (find ("drum-pad-2"));
    EXPECT_EQ (radir->pianoEvents.writeIndex.load(), w) << "a pad sounds nothing while learning";
    EXPECT_EQ (radir->learnTarget.load(), p.hit (2));
    EXPECT_EQ (hintText(), "Send a MIDI note or CC for " + radir->targetName (p.hit (2)));
    // The chosen pad turns mint and the other pads stay amber, the sign that they can be chosen.
    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ (pads.pads[(size_t) v].findColour (juce::TextButton::buttonColourId),
                   v == 2 ? drumsUI::mint.darker (0.4f) : drumsUI::amber.darker (0.6f)) << v;

    struct Pick
    {
        const char* button;
        int target;
    };
    // Play, Record and Click stand for parameters, while Stop and Next stand for actions, which
    // have no parameter behind them.
    const Pick picks[] = { { "pads-play", p.target ("run") }, { "pads-stop", p.action (Radir::Action::stop) },
                           { "pads-record", p.target ("record") }, { "pads-click", p.target ("metronome") },
                           { "pads-next", p.action (Radir::Action::nextStep) } };
    for (const auto& pick : picks)
    {
        input.click (find (pick.button));
        EXPECT_EQ (radir->learnTarget.load(), pick.target) << pick.button;
    }
    for (const auto* id : { "run", "record", "metronome" })
        EXPECT_FLOAT_EQ (p.get (id), 0.0f) << id << " is not switched while learning";
    EXPECT_EQ (radir->stepCursor.load(), 0);

    // The note goes to the last control clicked, "pads-next". The panel learns of the assignment
    // only in refresh(), which ends learn mode and restores the pad colours.
    liveMidi::play (*radir, { juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100) });
    pads.refresh();
    EXPECT_EQ (radir->midiMap[(size_t) liveMidi::noteSource (1, 70)].load(), p.action (Radir::Action::nextStep));
    EXPECT_FALSE (pads.learning);
    EXPECT_EQ (hintText(), "MIDI assignment ready. Use MIDI learn again to map another control.");
    EXPECT_EQ (pads.pads[0].findColour (juce::TextButton::buttonColourId), drumsUI::laneColour (0).withMultipliedBrightness (0.35f));

    // Learning again, then leaving it: the pending target is cancelled.
    input.click (find ("pads-midi-learn"));
    input.click (find ("drum-pad-5"));
    // A second click on the learn button means cancel, so the target chosen for pad 5 goes back to
    // -1.
    input.click (find ("pads-midi-learn"));
    EXPECT_EQ (radir->learnTarget.load(), -1);
    EXPECT_FALSE (pads.learning);
}

TEST_F (DrumPadsPanel, theHostClockDisablesTheInternalTransportExceptWhileLearning)
{
    auto& pads = openPads();
    struct Case
    {
        int clockSource;
        bool playing, stepEntry, learning;
        // The expected results, for the transport buttons, the step buttons, the step entry button
        // and the count-in.
        bool play, steps, stepMode, countIn;
        const char* caption;
    };
    // Play and Stop need the internal clock, 0, or learn mode. The step buttons work in those
    // cases and also in step entry. Step entry is barred only while the host's clock is running,
    // and the count-in needs the internal clock without step entry.
    const Case cases[] = {
        { 0, false, false, false, true, true, true, true, "Play" },
        { 0, true, false, false, true, true, true, true, "Stop playback" },
        { 0, false, true, false, true, true, true, false, "Play" },
        { 1, false, false, false, false, false, true, false, "DAW transport" },
        { 1, true, false, false, false, false, false, false, "DAW transport" },
        { 1, false, true, false, false, true, true, false, "DAW transport" },
        { 1, true, false, true, true, true, false, false, "DAW transport" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.clockSource) + " " + juce::String ((int) c.playing) + " " + juce::String ((int) c.stepEntry)
                      + " " + juce::String ((int) c.learning));
        // The state is set directly on the processor, so combinations can be tested that would be
        // awkward to reach by clicking.
        radir->clockSource = c.clockSource;
        radir->playing = c.playing;
        radir->stepEntry = c.stepEntry;
        pads.learning = c.learning;
        pads.refresh();

        EXPECT_EQ (pads.playButton.getButtonText(), c.caption);
        EXPECT_EQ (pads.playButton.getTitle(), c.caption);
        EXPECT_EQ (pads.playButton.isEnabled(), c.play);
        EXPECT_EQ (pads.stopButton.isEnabled(), c.play);
        for (auto* button : { &pads.firstButton, &pads.previousButton, &pads.nextButton })
            EXPECT_EQ (button->isEnabled(), c.steps) << button->getComponentID();
        EXPECT_TRUE (pads.hearButton.isEnabled());
        EXPECT_EQ (pads.stepButton.isEnabled(), c.stepMode);
        EXPECT_EQ (pads.countIn.isEnabled(), c.countIn);
        EXPECT_EQ (pads.advanceButton.isEnabled(), c.stepEntry);
    }

    // Overdub is fixed while Record is armed.
    radir->clockSource = 0;
    // The last row leaves learn mode on and the host clock chosen. Both are undone, since in learn
    // mode a click would pick a target instead of switching Overdub.
    pads.learning = false;
    p.set ("record", 1.0f);
    pads.refresh();
    EXPECT_FALSE (pads.overdubButton.isEnabled());
    p.set ("record", 0.0f);
    pads.refresh();
    input.click (find ("pads-overdub"));
    EXPECT_FALSE (radir->overdub.load());
    EXPECT_EQ (pads.overdubButton.getButtonText(), "Overdub: Off");
    EXPECT_EQ (hintText(), "Replace: the first recorded hit clears the active beat. Undo take restores it.");
    input.click (find ("pads-record"));
    EXPECT_EQ (hintText(), "Replace armed: first recorded hit clears the active beat. Undo take restores it.");
    EXPECT_TRUE (radir->stepEntryChanged.load());
}

TEST_F (DrumPadsPanel, thePositionLineNamesBarStepAndCountOrRecord)
{
    auto& pads = openPads();
    struct Case
    {
        float bars, resolution;
        bool stepEntry;
        int transportStep, cursor, countIn;
        float record;
        const char* text;
    };
    // Resolutions 0, 1 and 2 give 8, 16 and 32 steps to a bar. Step 16 of two bars is thus bar 2,
    // step 1. Step entry shows the cursor instead of the transport. Step 40 in an 8-step pattern
    // is held at the last step, not wrapped round, and a running count-in takes the place of REC.
    const Case cases[] = {
        { 2, 1, false, 16, 0, 0, 0, "Bar 2 / Step 1   (17 / 32)" },
        { 2, 1, true, 16, 5, 0, 1, "Bar 1 / Step 6   (6 / 32)   REC" },
        { 1, 0, false, 40, 0, 3, 1, "Bar 1 / Step 8   (8 / 8)   Count 3" },
        { 8, 2, false, 255, 0, 0, 0, "Bar 8 / Step 32   (256 / 256)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        p.set ("bars", c.bars);
        p.set ("resolution", c.resolution);
        radir->stepEntry = c.stepEntry;
        radir->transportStep = c.transportStep;
        radir->stepCursor = c.cursor;
        radir->countInBeats = c.countIn;
        p.set ("record", c.record);
        pads.refresh();
        EXPECT_EQ (positionText(), c.text);
    }
}

// Calls refresh() and timerCallback() by hand instead of waiting for the timer, so every step of
// the fade can be checked exactly.
TEST_F (DrumPadsPanel, itsOwnPollFlashesPadsThatSoundAndStopsWhileHidden)
{
    auto& pads = openPads();
    EXPECT_EQ (pads.getTimerInterval(), 33) << "30 Hz";

    const auto activity = [&pads] { return (double) pads.pads[3].getProperties()["voiceActivity"]; };
    // Raising the counter stands in for a real hit: the poll notices that the number has changed
    // since it last looked.
    radir->hitCounters[3] += 1;
    pads.refresh();
    EXPECT_DOUBLE_EQ (activity(), 1.0);
    // The glow loses a sixth with each poll, from 5/6 to 0, which takes about 200 ms at 33 ms a
    // poll.
    for (int tick = 5; tick >= 0; --tick)
    {
        pads.refresh();
        EXPECT_DOUBLE_EQ (activity(), tick / 6.0);
    }

    // The poll takes hits waiting in the performance queue too.
    p.set ("record", 1.0f);
    radir->stepEntry = true;
    radir->stepCursor = 7;
    input.click (find ("drum-pad-0"));
    block();
    // There is no flushPerformance() here on purpose: the timer's own callback has to fetch the
    // recorded hit.
    pads.timerCallback();
    EXPECT_FLOAT_EQ (p.get (Radir::stepID (0, 7, "on")), 1.0f);
    EXPECT_DOUBLE_EQ ((double) pads.pads[0].getProperties()["voiceActivity"], 1.0);

    // Hidden, the panel leaves the processor alone.
    pads.hide();
    radir->hitCounters[3] += 1;
    // The callback is called although the panel is hidden. The raised counter must be ignored, so
    // the glow of pad 3 stays at 0.
    pads.timerCallback();
    EXPECT_DOUBLE_EQ (activity(), 0.0);
}

TEST_F (DrumPadsPanel, aPollRepaintsOnlyThePadsWhoseGlowMoved)
{
    auto& pads = openPads();
    // Eight polls are more than a full fade needs, so whatever opening the panel left to repaint
    // is done before counting starts.
    for (int settle = 0; settle < 8; ++settle)
        pads.refresh();

    {
        RepaintLog repaints (pads);
        pads.refresh();
        EXPECT_EQ (repaints.count(), 0) << "nothing new: " << repaints.describe();
    }

    radir->hitCounters[5] += 1;
    RepaintLog repaints (pads);
    // Seven polls change the glow: the jump to 1 and the six steps down, the last of which reaches
    // 0 and needs a repaint as well.
    for (int tick = 0; tick <= 6; ++tick)
    {
        repaints.clear();
        pads.refresh();
        EXPECT_GE (repaints.count(), 1) << "tick " << tick;
        EXPECT_TRUE (repaints.onlyWithin ({ pads.pads[5].getBounds() })) << "tick " << tick << ": " << repaints.describe();
    }
    repaints.clear();
    pads.refresh();
    EXPECT_EQ (repaints.count(), 0) << "faded out: " << repaints.describe();
}

TEST_F (DrumPadsPanel, itsSwitchesAndCountInWriteOnceEachWithoutAGesture)
{
    openPads();
    const std::pair<const char*, const char*> switches[] = { { "pads-play", "run" }, { "pads-record", "record" },
                                                             { "pads-click", "metronome" } };
    for (const auto& [control, parameter] : switches)
    {
        for (const float expected : { 1.0f, 0.0f })
        {
            // A new log for each click, so the count of one belongs to that click alone.
            WriteLog log (*radir);
            input.click (find (control));
            EXPECT_FLOAT_EQ (p.get (parameter), expected) << control;
            EXPECT_EQ (log.bare (parameter), 1) << control;
            EXPECT_EQ (log.gestured (parameter), 0) << control;
        }
    }

    WriteLog log (*radir);
    // The box's item ids are one above the parameter's value, so id 3 writes 2. The synchronous
    // notification makes the write happen before the checks below.
    find<juce::ComboBox> ("pads-count-in").setSelectedId (3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (p.get ("countIn"), 2.0f);
    EXPECT_EQ (log.bare ("countIn"), 1);
    EXPECT_EQ (log.gestured ("countIn"), 0);
}

TEST_F (DrumPadsPanel, closeDisarmsLeavesStepEntryAndEndsLearnButPlaybackGoesOn)
{
    auto& pads = openPads();
    input.click (find ("pads-step-mode"));
    input.click (find ("pads-record"));
    // Set through the parameter, because the Play button would leave step entry, which must still
    // be on when the panel closes.
    p.set ("run", 1.0f);
    input.click (find ("pads-midi-learn"));
    input.click (find ("drum-pad-6"));
    ASSERT_EQ (radir->learnTarget.load(), p.hit (6));
    const auto epoch = radir->pianoEvents.epoch.load();

    input.click (find ("pads-close"));
    EXPECT_FALSE (pads.isVisible());
    EXPECT_FALSE (radir->padsOpen.load());
    EXPECT_FLOAT_EQ (p.get ("record"), 0.0f);
    EXPECT_FALSE (radir->stepEntry.load());
    EXPECT_EQ (radir->hearStep.load(), -1);
    EXPECT_GT (radir->pianoEvents.epoch.load(), epoch) << "queued pad notes are forgotten";
    EXPECT_EQ (radir->learnTarget.load(), -1);
    EXPECT_FALSE (pads.learning);
    EXPECT_FLOAT_EQ (p.get ("run"), 1.0f);

    // A learn the main page started meanwhile is not the panel's to cancel.
    editor->toggleDrumPads();
    input.click (find ("pads-midi-learn"));
    input.click (find ("drum-pad-6"));
    // Another target replaces the panel's own choice. Closing may cancel only the target that the
    // panel itself picked, so this one must survive.
    radir->learnTarget = p.hit (9);
    editor->toggleDrumPads();
    EXPECT_EQ (radir->learnTarget.load(), p.hit (9));
}

TEST_F (DrumPadsPanel, staysInsideTheWindowWhenDraggedOrWhenTheWindowShrinks)
{
    auto& pads = openPads();
    EXPECT_EQ (pads.getBounds().getCentre(), editor->getLocalBounds().getCentre());
    // The panel keeps 6 px free on either side of the window, hence the 12.
    EXPECT_EQ (pads.constrainer.getMaximumWidth(), 1040 - 12);
    EXPECT_EQ (pads.constrainer.getMinimumWidth(), 620);

    input.press (pads.header, juce::Point<float> (40.0f, 20.0f));
    input.dragTo (pads.header, { -2000.0f, 3000.0f });
    input.release (pads.header, juce::Point<float> (-2000.0f, 3000.0f));
    // Dragged far to the left and down, the panel stops at the margins: x is 6, and y is 876 less
    // the 6 px margin and the panel's height of 550, which is 320.
    EXPECT_EQ (pads.getPosition(), juce::Point<int> (6, 876 - 6 - 550));

    // Smaller than the panel: it shrinks to the window less 6 px on each side.
    editor->setSize (720, 560);
    // The width of 680 still fits into 720 - 12 = 708 and is kept, while the height of 550 exceeds
    // 560 - 12 = 548 and is cut to that.
    EXPECT_EQ (pads.getBounds(), juce::Rectangle<int> (6, 6, 680, 548));
    EXPECT_EQ (pads.constrainer.getMinimumWidth(), 620);
    EXPECT_EQ (pads.constrainer.getMaximumHeight(), 548);

    // The pads stay in display order, four to a row.
    const auto& order = Radir::displayOrder;
    EXPECT_LT (pads.pads[(size_t) order[0]].getX(), pads.pads[(size_t) order[1]].getX());
    EXPECT_EQ (pads.pads[(size_t) order[0]].getY(), pads.pads[(size_t) order[3]].getY());
    EXPECT_LT (pads.pads[(size_t) order[3]].getY(), pads.pads[(size_t) order[4]].getY());
    // Checked after the window has shrunk, so the last pad has to fit into the reduced height too.
    EXPECT_TRUE (pads.getLocalBounds().contains (pads.pads[(size_t) order[11]].getBounds()));
}
