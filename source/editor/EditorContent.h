#pragma once

#include "editor/Look.h"
#include "editor/ZurePianoWindow.h"
#include "panels/KitFxPanel.h"
#include "panels/ModulationPanel.h"
#include "panels/PresetPanel.h"
#include "panels/SampleEditor.h"
#include "panels/SoundStudio.h"
#include "panels/VoiceFxPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class Radir;

/** The main page: header, transport row, the shared page area with the six pages, the beat grid
    with its inspector, and the status line. Laid out at a design size of at least 1040 x 840;
    the editor window scales it. Message thread only.

    The page frame is built: its pages, undo history, status line, header painting, the "Load
    empty" and "MIDI only" actions and the key hooks that the window forwards. Stand-ins, still to
    be filled: the grid and its controls, the inspector, learn mode and computer-keyboard playing. */
class EditorContent : public juce::Component,
                      public juce::Timer
{
public:
    explicit EditorContent (Radir&);
    ~EditorContent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    /** One refresh of the page: drains the performance queue, then brings the page on show up to
        date. Run by the 24 Hz timer and right after every change the page makes. */
    void timerCallback() override;

    /** Shows page 0 (beat grid) to 6 in the shared page area. */
    void setPage (int newPage);

    /** Selects a voice and a step; a changed voice goes to the four voice pages. */
    void select (int voice, int step, bool inspect);

    /** The confirmed "Load empty": one undo step to the INIT kit, selection and pages reset. */
    void initialiseKitFromUI();

    /** Hands playback to the host's MIDI clip: internal transport, sync, recording and metronome off. */
    void useMidiOnly();

    /** One gesture-wrapped write of a plain value. */
    void setParameter (const juce::String& parameterID, float plainValue);

    /** Plays a computer key when keyboard playing is on; false leaves the key to the host. */
    bool performKey (const juce::KeyPress&);
    void setKeyboardEnabled (bool enabled);
    void setLearnMode (int mode);

    /** Forgets held performance keys that are no longer down, or all of them. */
    void releaseKeysNoLongerDown();
    void releaseAllKeys();

    /** Rebuilds the inspector's controls for the selected voice, step and tab. */
    void rebuildInspector();

    /** The status line's text; it stays until the next message. */
    void setStatus (const juce::String&);

    Radir& drums;
    std::unique_ptr<ZurePianoWindow> pianoWindow;
    drumsUI::Look look;
    juce::TooltipWindow tooltips { this, 650 };
    juce::UndoManager undoManager { 131072, 2 };
    int selectedVoice = 0, selectedStep = 0, inspectorTab = 0, patternPage = 0;
    bool gridHidden = false;
    int page = 0;
    drumsUI::SoundStudio soundStudio { drums };
    drumsUI::SampleEditor sampleEditor { drums };
    drumsUI::VoiceFxPanel voiceFx { drums, false };
    drumsUI::KitFxPanel kitFx { drums };
    drumsUI::PresetPanel presets { drums };
    drumsUI::ModulationPanel modulation { drums };
    std::unique_ptr<juce::Drawable> wordmark;
    const bool standalone;
    juce::ComboBox soundKitBox;
    juce::TextButton followButton { "Follow" };
    juce::Label statusLabel;
    int learnMode = 0;
    int recordedHitsSeen = 0;
    bool keysEnabled = false;
    bool keyHeld[128] {};

    /** Set by the window: toggles its drum pad panel. */
    std::function<void()> onToggleDrumPads;

private:
    /** The six pages in page order 1..6. */
    juce::Component* pageComponent (int number);
    void addPages();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorContent)
};
