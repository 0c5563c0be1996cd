#pragma once

#include "Plugin.h"
#include "editor/look/Look.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The floating drum pad panel, a child of the editor window drawn at the window's own scale:
    twelve pads that play the drums through the processor's note ring, the transport, Live and
    Step entry recording with the step controls, Overdub, Undo take, and a MIDI learn of its own
    for the pads and the transport and step controls. It always stays inside the window.
    Message thread only; it polls the processor at 30 Hz while visible. */
class DrumPads : public juce::Component, private juce::Timer
{
public:
    explicit DrumPads (Radir&);
    ~DrumPads() override;

    /** Shows the panel inside its parent and tells the processor that the pads are open. */
    void show();

    /** Hides the panel; when it was shown, first disarms recording, leaves step entry, forgets
        queued pad notes and ends its learn. Playback goes on. */
    void hide();

    /** Shrinks and moves the panel so that it lies at least 6 px inside its parent. */
    void fitInsideParent();

    /** Live (false) or Step entry (true); ends the panel's learn. */
    void mode (bool stepEntry);

    /** In the panel's learn mode, picks the target for the next MIDI note or controller and
        returns true; otherwise does nothing and returns false, so the control acts as usual. */
    bool chooseLearn (int target);

    /** Wires a step button: its action, or its target while learning. */
    void control (juce::TextButton&, Radir::Action);

    /** Brings every control in line with the processor. */
    void refresh();

    /** The 30 Hz poll while visible: takes the performance queue, then refreshes. */
    void timerCallback() override;
    using juce::Timer::getTimerInterval;

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The bar the panel is dragged by. */
    class Header : public juce::Component
    {
    public:
        explicit Header (DrumPads&);

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        DrumPads& owner;
        juce::ComponentDragger dragger;
    };

    Radir& drums;
    drumsUI::Look look;
    bool learning = false;
    bool shown = false;
    int learnTarget = -1;

    juce::TextButton closeButton { "Close" }, liveButton { "Live" }, stepButton { "Step entry" },
        advanceButton { "Auto advance" }, learnButton { "MIDI learn" }, overdubButton { "Overdub: On" },
        playButton { "Play" }, stopButton { "Stop" }, recordButton { "Record" }, clickButton { "Metronome" },
        undoButton { "Undo take" }, firstButton { "First step" }, previousButton { "Previous" }, nextButton { "Next" },
        hearButton { "Hear step" };
    juce::ComboBox countIn;
    juce::Slider velocity;
    juce::Label position, hint, velocityLabel { {}, "Velocity" };
    std::array<juce::TextButton, numVoices> pads;
    int seenHits[numVoices] {};
    int flash[numVoices] {};
    juce::ComponentBoundsConstrainer constrainer;
    juce::ResizableCornerComponent resizer { this, &constrainer };
    Header header { *this };

private:
    void buildModeRow();
    void buildTransportRow();
    void buildStepRow();
    void buildPads();

    /** A pad's press: its learn target while learning, else a one-shot note at the pad velocity. */
    void press (int voice);

    /** Panel learn on or off. */
    void toggleLearning();

    /** Ends the panel's learn, cancelling its pending target if the processor still waits for it. */
    void endLearning();

    /** Flips a switch parameter without a change gesture. */
    void toggle (const juce::String& parameterID);
    bool isOn (const juce::String& parameterID) const;

    /** The learn target of a parameter, -1 for one that cannot learn. */
    int parameterTarget (const juce::String& parameterID) const;

    void setHint (const juce::String&);

    void refreshModes();
    void refreshTransport();
    void refreshPosition();
    void refreshPads();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrumPads)
};
