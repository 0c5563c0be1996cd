/*
 * Builds the pad panel and turns its clicks into parameter writes, processor actions and notes.
 * The panel and the processor share atomic flags and targets, which the handlers here set and a 30
 * Hz timer follows up with refresh(). While learning is on, a pad or a learnable control only
 * names itself as the target through chooseLearn() and does not act. show() opens a session and
 * hide() closes it, undoing the recording state that the processor would otherwise keep; closing,
 * hiding from outside and destruction all end in hide().
 */
#include "editor/DrumPads.h"

#include "editor/look/DisplayUnits.h"
#include "editor/look/Palette.h"
#include "processor/ParameterWriter.h"

namespace
{
const juce::Colour recordOnColour { 0xffefaaa6 };

// The accessible title is copied from the button's text, so the text has to be set before this
// call, as buildPads() does.
void configure (juce::Component& owner, juce::TextButton& button, const juce::String& componentID,
                const juce::String& tooltip)
{
    button.setComponentID (componentID);
    button.setTooltip (tooltip);
    button.setTitle (button.getButtonText());
    // The keys belong to the main page's keyboard playing, never to a pad or a transport button.
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
    owner.addAndMakeVisible (button);
}
} // namespace

DrumPads::DrumPads (Radir& radir) : drums (radir)
{
    setComponentID ("drum-pads-panel");
    setOpaque (true);
    setLookAndFeel (&look);

    addAndMakeVisible (header);
    buildModeRow();
    buildTransportRow();
    buildStepRow();
    buildPads();

    for (auto* label : { &position, &hint, &velocityLabel })
    {
        label->setFont (juce::Font (12.0f));
        label->setColour (juce::Label::textColourId, drumsUI::muted);
        addAndMakeVisible (label);
    }
    position.setComponentID ("pads-position");
    hint.setComponentID ("pads-hint");

    // However the corner is dragged, the whole panel stays inside the window.
    constrainer.setMinimumOnscreenAmounts (0xffffff, 0xffffff, 0xffffff, 0xffffff);
    resizer.setComponentID ("drum-pads-resize");
    addAndMakeVisible (resizer);

    // Sizing triggers resized(), so it waits until the children exist and are configured; the
    // first refresh and the timer follow.
    setSize (680, 550);
    refresh();
    startTimerHz (30);
}

DrumPads::~DrumPads()
{
    stopTimer();
    // Ends an open session, so the processor is not left armed or with padsOpen set once the panel
    // is gone.
    hide();
    // look is a member and dies before the Component base does, so the component has to let go of
    // it here.
    setLookAndFeel (nullptr);
}

// The click handlers capture this. That holds because the buttons are members and go when the
// panel goes.
void DrumPads::buildModeRow()
{
    configure (*this, closeButton, "pads-close", "Close pads and disarm recording. Sequencer playback continues.");
    closeButton.onClick = [this] { hide(); };

    configure (*this, liveButton, "pads-live", "Live playing and quantized recording while the sequencer runs.");
    liveButton.onClick = [this] { mode (false); };

    configure (*this, stepButton, "pads-step-mode", {});
    stepButton.onClick = [this] { mode (true); };

    configure (*this, advanceButton, "pads-auto-advance",
               "In Step entry, advance after each hit. Simultaneous MIDI notes share a step. Turn off to layer drums at one step.");
    advanceButton.onClick = [this]
    {
        drums.autoAdvance.exchange (! drums.autoAdvance.load());
        refresh();
    };

    configure (*this, learnButton, "pads-midi-learn",
               "Highlight targets, select a pad or transport/step control, then send a MIDI note or CC.");
    learnButton.onClick = [this] { toggleLearning(); };

    configure (*this, overdubButton, "pads-overdub",
               "On: layer new hits over the existing beat. Off: the first recorded hit clears active pattern hits once per "
               "take. Hidden bars are kept; Undo take restores the original beat. Disarm Record to change.");
    overdubButton.onClick = [this]
    {
        const bool now = ! drums.overdub.load();
        drums.overdub.exchange (now);
        setHint (now ? "Overdub keeps existing hits. Arm Record to add another layer."
                     : "Replace: the first recorded hit clears the active beat. Undo take restores it.");
        refresh();
    };
}

void DrumPads::buildTransportRow()
{
    configure (*this, playButton, "pads-play", {});
    playButton.onClick = [this]
    {
        if (chooseLearn (parameterTarget ("run")))
            return;
        // Read before the toggle, while the parameter still shows the old state: only a start
        // leaves step entry, a pause keeps it.
        if (! isOn ("run"))
            drums.stepEntry.exchange (false); // starting playback returns to Live
        toggle ("run");
        refresh();
    };

    configure (*this, stopButton, "pads-stop", "Stop playback and disarm recording.");
    stopButton.onClick = [this]
    {
        const int stop = drums.actionTarget (Radir::Action::stop);
        // While learning, the press returns here, so neither Record nor playback changes.
        if (chooseLearn (stop))
            return;
        ParameterWriter (drums.parameters).bare ("record", 0.0f);
        drums.dispatchAction (stop);
        refresh();
    };

    configure (*this, recordButton, "pads-record",
               "Arm recording. Live mode captures while playing; Step entry captures while stopped. Tap again to disarm.");
    recordButton.setColour (juce::TextButton::buttonOnColourId, recordOnColour);
    recordButton.onClick = [this]
    {
        if (chooseLearn (parameterTarget ("record")))
            return;
        // True only when this press is about to arm; disarming skips the flag and the hint. The
        // flag is raised before the parameter turns on.
        if (! isOn ("record"))
        {
            drums.stepEntryChanged.exchange (true);
            if (! drums.overdub.load())
                setHint ("Replace armed: first recorded hit clears the active beat. Undo take restores it.");
        }
        toggle ("record");
        refresh();
    };

    configure (*this, clickButton, "pads-click",
               "Toggle the in-app metronome. It also runs while the sequencer is stopped for practice.");
    clickButton.onClick = [this]
    {
        if (chooseLearn (parameterTarget ("metronome")))
            return;
        toggle ("metronome");
        refresh();
    };

    configure (*this, undoButton, "pads-undo-take",
               "Undo the latest recorded take and disarm Record. Restores overwritten hit strengths too.");
    // Undo take has no learn target, so it acts even while the panel is learning.
    undoButton.onClick = [this]
    {
        drums.undoRecording();
        refresh();
    };
}

void DrumPads::buildStepRow()
{
    configure (*this, firstButton, "pads-first",
               "Step entry: select the first step. Live: restart playback from the beginning.");
    configure (*this, previousButton, "pads-previous",
               "Step entry: select the previous step. Live: use the sequencer's previous-step control.");
    configure (*this, nextButton, "pads-next", "Step entry: select the next step. Live: use the sequencer's next-step control.");
    configure (*this, hearButton, "pads-hear-step", "Hear the selected step without recording another hit.");
    control (firstButton, Radir::Action::restart);
    control (previousButton, Radir::Action::previousStep);
    control (nextButton, Radir::Action::nextStep);
    control (hearButton, Radir::Action::triggerStep);

    countIn.setComponentID ("pads-count-in");
    // Item IDs start at 1 because a combo box uses 0 for no selection. The handler takes 1 off:
    // "Count-in: 2 bars" has ID 3 and writes 2.
    countIn.addItemList ({ "Count-in: Off", "Count-in: 1 bar", "Count-in: 2 bars" }, 1);
    countIn.setTooltip ("Count-in before live recording. Step entry writes while stopped.");
    countIn.setTitle ("Count-in");
    countIn.onChange = [this] { ParameterWriter (drums.parameters).bare ("countIn", (float) (countIn.getSelectedId() - 1)); };
    addAndMakeVisible (countIn);

    velocity.setComponentID ("pads-velocity");
    velocity.setSliderStyle (juce::Slider::LinearHorizontal);
    velocity.setTextBoxStyle (juce::Slider::TextBoxRight, false, 56, 30);
    // The lower end stays above 0, the value press() writes with its note-off.
    velocity.setRange (0.05, 1.0, 0.01);
    velocity.setValue (0.8, juce::dontSendNotification);
    velocity.setTooltip ("Touch pad hit strength. Incoming MIDI retains its own velocity.");
    velocity.setTitle ("Pad velocity");
    drumsUI::format (velocity, drumsUI::Unit::percent);
    addAndMakeVisible (velocity);
}

void DrumPads::buildPads()
{
    // One index ties the pad, its name, its note and its voice together, so those tables must keep
    // the same order.
    for (int v = 0; v < numVoices; ++v)
    {
        auto& pad = pads[(size_t) v];
        const auto& name = drumsUI::names[v];
        pad.setButtonText (name);
        configure (*this, pad, "drum-pad-" + juce::String (v),
                   "Play " + name + ". Default MIDI note " + juce::String (Radir::notes[v])
                       + ". Record uses the current Live / Step entry mode.");
        // A pad is an instrument: it sounds when struck, not when let go.
        pad.setTriggeredOnMouseDown (true);
        // v is captured by value, since the loop variable is gone by the time the pad is struck.
        pad.onClick = [this, v] { press (v); };
    }
}

void DrumPads::show()
{
    shown = true;
    drums.padsOpen.exchange (true);
    setVisible (true);
    // Raises the panel above its siblings without taking the keyboard focus.
    toFront (false);
    fitInsideParent();
    setHint ("Play any pad. Arm Record to capture; choose Step entry to build a beat while stopped.");
    refresh();
}

void DrumPads::hide()
{
    if (shown)
    {
        // Hits still in the queue are taken while Record and step entry are as they were when the
        // pads were struck.
        drums.flushPerformance();
        ParameterWriter (drums.parameters).bare ("record", 0.0f);
        drums.stepEntry.exchange (false);
        drums.hearStep.exchange (-1);
        drums.pianoEvents.forget();
        endLearning();
        drums.padsOpen.exchange (false);
        // Cleared before setVisible (false), which calls visibilityChanged(); with shown still
        // true that would enter hide() again.
        shown = false;
    }
    setVisible (false);
}

// When the panel was hidden from outside, the setVisible (false) inside hide() changes nothing, so
// no second callback follows.
void DrumPads::visibilityChanged()
{
    // Hidden from outside (the window hiding its children) ends the session as Close does.
    if (shown && ! isVisible())
        hide();
}

void DrumPads::mode (bool stepEntry)
{
    // Changing mode drops a half-made learn, so the next pad press plays instead of picking a
    // target.
    endLearning();
    drums.setStepEntry (stepEntry);
    if (stepEntry)
        setHint ("Arm Record, then tap pads or send MIDI. Choose a step with Previous / Next.");
    else if (drums.clockSource.load() == 1)
        setHint ("Arm Record and start your DAW. Pad and MIDI hits snap to the sequencer grid.");
    else
        setHint ("Arm Record and press Play. Pad and MIDI hits snap to the sequencer grid.");
    refresh();
}

bool DrumPads::chooseLearn (int target)
{
    if (! learning)
        return false;

    // The panel keeps its own copy, so endLearning() can tell this target from one set elsewhere.
    // learning stays on, and another press simply replaces the choice.
    learnTarget = target;
    drums.learnTarget.exchange (target);
    setHint ("Send a MIDI note or CC for " + drums.targetName (target));
    refresh();
    return true;
}

void DrumPads::control (juce::TextButton& button, Radir::Action action)
{
    button.onClick = [this, action]
    {
        // Looked up at each press, not when the button is wired.
        const int target = drums.actionTarget (action);
        if (! chooseLearn (target))
            drums.dispatchAction (target);
        refresh();
    };
}

void DrumPads::toggleLearning()
{
    if (learning)
        endLearning();
    else
    {
        learning = true;
        learnTarget = -1;
        // Drops whatever target was pending, the main page's included, so nothing is learned until
        // a pad or control is chosen.
        drums.learnTarget.exchange (-1);
        setHint ("Choose a highlighted pad or control, then send a MIDI note or CC.");
    }
    refresh();
}

void DrumPads::endLearning()
{
    // Only our own pending target is cancelled: the main page may have started a learn since.
    if (learnTarget >= 0)
    {
        // A failed compare_exchange writes the value it found into its first argument, hence the
        // copy. With 7 chosen here and 12 now pending, the exchange fails and 12 stays.
        int pending = learnTarget;
        drums.learnTarget.compare_exchange_strong (pending, -1);
    }
    learnTarget = -1;
    learning = false;
}

void DrumPads::press (int voice)
{
    // While learning, the press picks the pad's target and no note is written.
    if (chooseLearn (drums.hitTarget (voice)))
        return;

    // The note-off goes with the note-on: a pad hit is a one-shot, and the ring's writer turns
    // the velocity into 1..127.
    const int note = Radir::notes[voice];
    drums.pianoEvents.write (note, (float) velocity.getValue(), true);
    drums.pianoEvents.write (note, 0.0f, false);
}

// The timer keeps running while the panel is hidden, so each tick checks first and leaves the
// queue alone.
void DrumPads::timerCallback()
{
    if (! isVisible())
        return;
    // Drained here too, so a hit recorded from a pad shows on the panel's own next tick.
    drums.flushPerformance();
    refresh();
}

void DrumPads::toggle (const juce::String& parameterID)
{
    // Writes the opposite of what isOn() reads now: 1 becomes 0, 0 becomes 1.
    ParameterWriter (drums.parameters).bare (parameterID, isOn (parameterID) ? 0.0f : 1.0f);
}

bool DrumPads::isOn (const juce::String& parameterID) const
{
    // The midpoint splits off from on, so the test does not depend on a float being exactly 1.
    return ParameterWriter (drums.parameters).plain (parameterID) > 0.5f;
}

int DrumPads::parameterTarget (const juce::String& parameterID) const
{
    return drums.parameterIndex (parameterID);
}

void DrumPads::setHint (const juce::String& text)
{
    hint.setText (text, juce::dontSendNotification);
}
