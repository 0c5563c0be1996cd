#pragma once

#include "content/dice/SoundDiceState.h"
#include "content/dice/SoundDiceWorker.h"
#include "editor/FramePace.h"
#include "editor/look/HoverTooltips.h"
#include "editor/look/Look.h"
#include "editor/TreeChangeCount.h"
#include "editor/MappingWindow.h"
#include "editor/ParameterEdit.h"
#include "editor/ZurePianoWindow.h"
#include "editor/mainpage/BottomBar.h"
#include "editor/mainpage/GridPage.h"
#include "editor/mainpage/GridToolbar.h"
#include "editor/mainpage/HeaderControls.h"
#include "editor/mainpage/HelpBox.h"
#include "editor/mainpage/InspectorArea.h"
#include "editor/mainpage/LaneControls.h"
#include "editor/mainpage/LearnLayer.h"
#include "editor/mainpage/MainPage.h"
#include "editor/mainpage/MainPageLayout.h"
#include "editor/mainpage/PageHost.h"
#include "editor/mainpage/PatternGrid.h"
#include "editor/mainpage/StatusRow.h"
#include "editor/mainpage/TransportRow.h"
#include "engine/sequencer/PatternGeometry.h"
#include "panels/KitFxPanel.h"
#include "panels/ModulationPanel.h"
#include "panels/PresetPanel.h"
#include "panels/SampleEditor.h"
#include "panels/SoundStudio.h"
#include "panels/VoiceFxPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class Radir;

/** The main page: header, transport row, the shared page area that shows the beat grid with its
    inspector or one of the six pages, and the status line. Laid out at a design size of at least
    1040 x 840; the editor window scales it. Message thread only.

    Each area is a component of its own under editor/mainpage/ (header, transport row, grid
    toolbar, lanes, grid, bottom bar, inspector, status row) that places its controls from the
    page's layout; the grid's areas sit on the grid page, which the page host shows like any
    other page. The page owns them, hands them the layout, chooses the page on show and keeps
    everything current with its 24 Hz refresh, which rides the display's frames. Each feature
    that the page's operations belong to implements them in
    editor/mainpage/EditorContent<Feature>.cpp. */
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

    /** One refresh of the page: drains the performance queue, then brings every control, the grid
        and the page on show up to date, repainting only what changed. Run 24 times a second (on
        the display's frames, or by the timer off screen) and right after every change the page
        makes. Stopping the timer stops the refresh. */
    void timerCallback() override;

    /** The refresh on the display's frames: as timerCallback, but the grid's cells and the lanes'
        key hints are looked at only when something they show changed since the last refresh. */
    void pacedRefresh();

    //==============================================================================
    // Pages and selection
    /** Shows a page in the shared page area and marks its button. */
    void setPage (MainPage);

    /** Shows a 16-step page of the grid, held to the pattern's pages; the selection keeps its
        column and Follow turns off. */
    void showPage (int newPatternPage);

    /** The bars and steps a pattern page spans, for the page chooser. */
    juce::String pageText (int patternPageNumber) const;

    /** Selects a voice and a step; a changed voice goes to the four voice pages, and inspect opens
        the step tab. */
    void select (int voice, int step, bool inspect);

    /** Brings the page chooser, the step chooser and the cells in line with the pattern's length,
        and keeps the playing step in view while following. */
    void refreshPattern();

    /** The pattern's steps per bar and length, from the current parameter values. */
    PatternGeometry geometry() const noexcept;

    //==============================================================================
    // Status and help
    /** The status line's text; it stays until the next message. */
    void setStatus (const juce::String&);

    /** The guide to making a first beat, in an information box. */
    void showHelp();

    /** The guide's paragraphs, separated by empty lines. */
    static juce::String helpText();

    //==============================================================================
    // Whole-kit actions of the window
    /** The confirmed "Load empty": one undo step to the INIT kit, selection and pages reset. */
    void initialiseKitFromUI();

    /** Hands playback to the host's MIDI clip: internal transport, sync, recording and metronome off. */
    void useMidiOnly();

    /** One gesture-wrapped write of a plain value, outside the undo history. */
    void setParameter (const juce::String& parameterID, float plainValue);

    //==============================================================================
    // Undoable edits
    /** Parameter changes as one named step of the undo history, then one refresh so that the page
        shows them at once. knownBars is the pattern's known-bars mask to store, -1 leaves it. */
    void edit (std::vector<drumsUI::ParameterEdit::Value> values, const juce::String& actionName, int knownBars);

    /** A typed, nudged or tapped tempo as one undo step. */
    void changeTempo (float bpm, const juce::String& actionName);

    /** The voice's built-in wavetable shape back, as one undo step. */
    void resetShape (int voice);

    //==============================================================================
    // Grid editing
    /** Toggles the step of a cell of the page on show, as one undo step. */
    void toggleStep (int voice, int column);

    /** A paint stroke: from a press on a cell to the release, every cell the pointer crosses on
        the stroke's page is filled (the press was on an empty cell) or emptied, each once, and
        the whole stroke is one undo step. */
    void startStepPaint (int voice, int column, const juce::MouseEvent&);
    void paintCell (int voice, int column);
    void dragStepPaint (const juce::MouseEvent&);
    void endStepPaint();

    /** Plays a hit that an edit added at once, when Audition edits is on. */
    void auditionEdit (int voice, int step);

    /** The running stroke: the cells of its page it handled, whether it runs and adds, the page,
        pattern and generation it started on, the cells it changed and the last pointer position
        (page coordinates) it followed. A recorded take ends it. */
    bool strokeVisited[numVoices][MainPageLayout::columnCount] {};
    bool strokeActive = false;
    bool strokeAdds = false;
    int strokePage = 0, strokeLength = 0, strokeStepsPerBar = 0, strokeCount = 0, strokeGeneration = 0;
    juce::Point<float> strokeLast;

    //==============================================================================
    // Pattern operations
    /** Each makes one undo step, except undoing a take, which puts back the processor's copy of
        the steps from before it. */
    void clearLane();
    void clearPattern();
    void repeatPage();
    void undoTake();

    /** More bars repeat the current phrase into bars that hold nothing of their own; fewer bars
        keep the hidden ones as they are. */
    void changePatternBars (int bars);

    /** Moves every hit onto the nearest step of the new grid, keeping its beat position. */
    void changeGridResolution (int resolution);

    /** What comes before every change that replaces the pattern as a whole: the running stroke
        ends, queued hits are drained, recording is disarmed and a new pattern generation starts,
        so that hits recorded against the old pattern are dropped, and the take and an edit
        audition are forgotten. */
    void startWholesalePatternChange();

    //==============================================================================
    // Inspector
    /** Rebuilds the inspector's controls for the selected voice, step and tab; callers lay out. */
    void buildInspector();

    //==============================================================================
    // Learn mode and computer-keyboard playing
    /** Takes a computer key for learning or playing; false leaves it to the host. */
    bool performKey (const juce::KeyPress&);

    /** Keyboard playing on or off; off also ends learning and releases the keys to the host. */
    void setKeyboardEnabled (bool enabled);

    /** 0 learning off, 1 MIDI learn, 2 Key learn (which turns keyboard playing on). Entering a
        mode forgets any pending target and, on the beat grid, picks the selected drum. */
    void setLearnMode (int mode);

    /** The learn instruction in the status line, naming the pending target if there is one. */
    void learnPrompt();

    /** The learn target of a component or of the nearest parent that has one; -1 when none. */
    int learnable (juce::Component*) const;

    /** The key caps, tooltips and titles of the lanes from the learned keys; not whole, only when
        the learned keys or the Keys switch changed since they were last shown. */
    void refreshKeyboardHints (bool whole = true);

    /** Forgets held performance keys that are no longer down, or all of them. */
    void releaseKeysNoLongerDown();
    void releaseAllKeys();

    //==============================================================================
    // Beat generator and sound roll
    void generatePattern();
    void rollSounds();

    /** Takes a sound roll whose worker has finished. */
    void finishSoundRoll();

    //==============================================================================
    // Members, in construction order
    Radir& drums;
    std::unique_ptr<ZurePianoWindow> pianoWindow;
    drumsUI::Look look;
    drumsUI::HoverTooltips tooltips { *this, 650 };
    juce::UndoManager undoManager { 131072, 2 };
    int selectedVoice = 0, selectedStep = 0, inspectorTab = 0, patternPage = 0;

    /** Pattern length and steps per bar that the pattern refresh last saw. */
    int knownSteps = 0, knownStepsPerBar = 0;

    /** True exactly while a page other than the beat grid shows. */
    bool gridHidden = false;
    MainPage page = MainPage::beatGrid;
    drumsUI::SoundStudio soundStudio { drums };
    drumsUI::SampleEditor sampleEditor { drums };
    drumsUI::VoiceFxPanel voiceFx { drums, false };
    drumsUI::KitFxPanel kitFx { drums };
    drumsUI::PresetPanel presets { drums };
    drumsUI::ModulationPanel modulation { drums };
    std::unique_ptr<drumsUI::MappingWindow> mappingWindow;
    std::unique_ptr<juce::Drawable> wordmark;
    const bool standalone;

    /** The running sound roll, the sounds from before it and the pattern generation it started in. */
    std::unique_ptr<soundDice::Worker> rollWorker;
    soundDice::State rollBefore;
    int rollGeneration = 0;
    juce::Random random;

    // What the refresh last saw of the processor's counters (the MIDI indicator's are the status row's).
    std::array<int, numVoices> lastHitCounts {}, laneFlash {};
    int recordedHitsSeen = 0;

    int learnMode = 0;
    int keyLearnTarget = -1;
    bool keysEnabled = false;
    bool keyHeld[128] {};

    drumsUI::HeaderControls header { *this };
    drumsUI::TransportRow transport { *this };
    drumsUI::GridToolbar toolbar { *this };
    drumsUI::LaneControls lanes { *this };
    drumsUI::PatternGrid grid { *this };
    drumsUI::BottomBar bottomBar { *this };
    drumsUI::InspectorArea inspector { *this };
    drumsUI::GridPage gridPage { *this };
    drumsUI::PageHost pageHost;
    juce::Label statusLabel;
    drumsUI::StatusRow statusRow { *this };
    drumsUI::LearnLayer learnLayer { *this };

    /** The guide, from its first showing on. */
    std::unique_ptr<drumsUI::HelpBox> help;

    /** Computed by resized. */
    juce::Rectangle<int> gridArea, inspectorArea, controlsArea;

    /** Set by the window: toggles its drum pad panel. */
    std::function<void()> onToggleDrumPads;

    /** Tab goes area by area, and through the grid one drum row at a time (MainPageFocusOrder). */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

private:
    void addPages();

    // The refresh, in its order.
    void refreshLaneActivity();
    void refreshKeysAndMetronome();
    void takeLearnedAssignment();
    void takeRecordedTake();
    void refreshRecording();
    void refreshPageOnShow (bool whole);
    bool refreshClock();
    void refreshPlayButtons (bool following);

    /** The learn prompt or the kit line, whichever learning shows, brought up to date at once. */
    void showLearnState();
    /** The processor's upkeep, then refreshShown. */
    void refresh (bool whole);
    /** Everything the page shows brought up to date from the processor as it stands. */
    void refreshShown (bool whole);
    void refreshGrid (PatternGeometry, bool whole);

    /** What the grid's cells, lane selection and playhead show depends on: each paced refresh
        compares it with what the last grid refresh saw before looking at 192 cells. */
    struct GridInputs
    {
        juce::uint32 parameterChanges = 0;
        int playhead = -1, firstStep = -1, selectedVoice = -1, selectedStep = -1, length = -1, stepsPerBar = -1;
        bool operator== (const GridInputs&) const noexcept;
    };
    GridInputs gridShown;

    /** Counts every change of the processor's parameter tree: a parameter's value reaches it once
        the processor's upkeep (run first by each refresh) flushed it. */
    drumsUI::TreeChangeCount parameterChanges { drums.parameters.state };

    /** The parameter changes the kit effects page last saw while another page showed. */
    juce::uint32 kitFxSeenChanges = 0;

    /** The learned keys and the Keys switch that the lanes' key hints last showed. */
    std::array<int, 128> hintedKeys {};
    bool hintedKeysEnabled = false, keyHintsShown = false;

    /** Shows, enables and labels the cells and step labels for the pattern page on show; only when
        the pattern page or the pattern changed since. */
    void labelColumns (PatternGeometry);
    int labelledPage = -1, labelledSteps = 0, labelledStepsPerBar = 0;

    /** The pattern and page the last layout placed the columns for. */
    PatternGeometry laidOutPattern;
    int laidOutPage = -1;

    /** Paces the refresh; last, so that it leaves the frames first. Between refreshes each frame
        drains the performance queue, so that learned MIDI controls act as fast as the display
        shows. */
    drumsUI::FramePace pace { *this, *this, 24, [this] { pacedRefresh(); }, [this] { drums.flushPerformance(); } };

    /** The learn target that a component ID names by itself; -1 when it names none. */
    int learnTargetOf (juce::String componentID) const;

    /** A text field, or something inside one, has the keyboard focus: typing belongs to it. */
    bool textFieldHasFocus() const;

    /** The area where a lane's highlight is painted across the grid. */
    juce::Rectangle<int> laneStrip (int voice) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorContent)
};
