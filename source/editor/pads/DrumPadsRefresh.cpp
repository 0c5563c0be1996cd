#include "editor/DrumPads.h"

#include "editor/HitFlash.h"
#include "editor/look/Palette.h"
#include "editor/mainpage/PatternPages.h"
#include "processor/ParameterWriter.h"
#include "engine/RawValues.h"

// The pad panel's poll: every control follows the processor, which the audio thread, the host
// and the main page change as much as the panel does.

namespace
{
const juce::Identifier voiceActivity ("voiceActivity");
} // namespace

void DrumPads::refresh()
{
    // The audio thread has taken the pending target: the assignment is made.
    if (learnTarget >= 0 && drums.learnTarget.load() == -1)
    {
        learnTarget = -1;
        learning = false;
        setHint ("MIDI assignment ready. Use MIDI learn again to map another control.");
    }

    refreshModes();
    refreshTransport();
    refreshPosition();
    refreshPads();
}

void DrumPads::refreshModes()
{
    const bool stepEntry = drums.stepEntry.load();
    const bool hostClock = drums.clockSource.load() == 1;

    liveButton.setToggleState (! stepEntry, juce::dontSendNotification);
    stepButton.setToggleState (stepEntry, juce::dontSendNotification);
    advanceButton.setToggleState (drums.autoAdvance.load(), juce::dontSendNotification);
    advanceButton.setEnabled (stepEntry);
    learnButton.setToggleState (learning, juce::dontSendNotification);

    const bool overdub = drums.overdub.load();
    overdubButton.setToggleState (overdub, juce::dontSendNotification);
    overdubButton.setButtonText (overdub ? "Overdub: On" : "Overdub: Off");
    overdubButton.setTitle (overdubButton.getButtonText());
    overdubButton.setEnabled (! isOn ("record"));

    countIn.setSelectedId (juce::roundToInt (ParameterWriter (drums.parameters).plain ("countIn")) + 1, juce::dontSendNotification);
    countIn.setEnabled (! stepEntry && ! hostClock);

    // Following the host, its transport plays and stops; the step buttons then only move the
    // cursor of step entry, and step entry waits for the host to stop.
    stepButton.setEnabled (! hostClock || ! drums.playing.load());
    stepButton.setTooltip (hostClock ? "Stop your DAW, choose Step entry, then arm Record. Starting the DAW returns to Live."
                                     : "Stop playback and enter hits at a chosen step. Arm Record to write; leave it off to practice.");
    for (auto* button : { &firstButton, &previousButton, &nextButton })
        button->setEnabled (! hostClock || stepEntry || learning);
    hearButton.setEnabled (true);
}

void DrumPads::refreshTransport()
{
    const bool hostClock = drums.clockSource.load() == 1;

    playButton.setButtonText (hostClock ? "DAW transport" : (drums.playing.load() ? "Stop playback" : "Play"));
    playButton.setTitle (playButton.getButtonText());
    playButton.setTooltip (hostClock ? "Follow DAW is on: use the DAW transport to play/stop. Stop your DAW before choosing Step entry."
                                     : "Start or stop playback. Starting playback switches Step entry back to Live.");
    playButton.setEnabled (! hostClock || learning);
    stopButton.setEnabled (! hostClock || learning);

    recordButton.setToggleState (isOn ("record"), juce::dontSendNotification);
    clickButton.setToggleState (isOn ("metronome"), juce::dontSendNotification);
    undoButton.setEnabled (drums.takeUndoAvailable.load());

    // While learning, the controls that can learn stand out in amber.
    const auto colour = learning ? drumsUI::amber.darker (0.6f) : drumsUI::surface;
    for (auto* button : { &playButton, &stopButton, &recordButton, &clickButton, &firstButton, &previousButton, &nextButton,
                          &hearButton })
        button->setColour (juce::TextButton::buttonColourId, colour);
}

void DrumPads::refreshPosition()
{
    const auto geometry = PatternGeometry::of (load (drums.resolutionValue), load (drums.barsValue));
    const int shownStep = drums.stepEntry.load() ? drums.stepCursor.load() : drums.transportStep.load();
    const int step = juce::jlimit (0, geometry.length - 1, shownStep);

    auto text = patternPages::stepText (step, geometry.stepsPerBar) + "   (" + juce::String (step + 1) + " / "
                + juce::String (geometry.length) + ")";
    if (const int count = drums.countInBeats.load(); count >= 1)
        text << "   Count " << count;
    else if (isOn ("record"))
        text << "   REC";
    position.setText (text, juce::dontSendNotification);
}

void DrumPads::refreshPads()
{
    const int pending = learning ? learnTarget : -1;
    for (int v = 0; v < numVoices; ++v)
    {
        const auto i = (size_t) v;
        auto& pad = pads[i];

        // A pad is drawn again only when its glow moved; a colour change repaints it by itself.
        if (drumsUI::advanceHitFlash (drums.hitCounters[i].load(), seenHits[i], flash[i]))
        {
            pad.getProperties().set (voiceActivity, drumsUI::hitGlow (flash[i]));
            pad.repaint();
        }

        juce::Colour colour = drumsUI::laneColour (v).withMultipliedBrightness (0.35f);
        if (learning)
            colour = drums.hitTarget (v) == pending ? drumsUI::mint.darker (0.4f) : drumsUI::amber.darker (0.6f);
        pad.setColour (juce::TextButton::buttonColourId, colour);
    }
}
