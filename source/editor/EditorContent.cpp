/*
 * Builds the main page, connects its panels to one another and carries out the actions that affect
 * the whole kit. Panels report through callbacks, which the page turns into a selection, a page
 * change or a status text, so voice and page are decided in one place. Actions that replace the
 * kit follow a common path: rebuild the inspector, show the page again, lay out, refresh, and only
 * then write the status line.
 */
#include "editor/EditorContent.h"

#include "Plugin.h"
#include "VurovAdeva.h"
#include "editor/InitPatch.h"
#include "editor/mainpage/MainPageFocusOrder.h"
#include "editor/look/Palette.h"
#include "processor/ParameterWriter.h"

namespace
{
// Gives null when the resource is not there, so whoever draws the wordmark has to allow for having
// none.
std::unique_ptr<juce::Drawable> parseWordmark()
{
    int size = 0;
    const auto* data = VurovAdeva::getNamedResource ("ZureWordmark_svg", size);
    if (data == nullptr)
        return {};
    return juce::Drawable::createFromImageData (data, (size_t) size);
}
} // namespace

EditorContent::EditorContent (Radir& radir)
    : drums (radir),
      wordmark (parseWordmark()),
      standalone (juce::JUCEApplicationBase::isStandaloneApp())
{
    // The areas are children before the look is set, so that their controls take the look's
    // colours from it at once, as controls made on the page itself would.
    for (juce::Component* area : std::initializer_list<juce::Component*> { &header, &transport, &pageHost, &statusRow })
        addAndMakeVisible (area);
    pageHost.add (MainPage::beatGrid, gridPage);

    setLookAndFeel (&look);
    setWantsKeyboardFocus (true);
    setName ("ZURE DRUMS beat editor");

    header.tempo->onTempoChange = [this] (float bpm, const juce::String& actionName) { changeTempo (bpm, actionName); };
    addPages();

    statusLabel.setText ("Ready - add hits or choose a preset. Load empty at the top starts a fresh empty kit.",
                         juce::dontSendNotification);

    // This already lays the page out once, before the inspector has its controls. The explicit
    // resized below places them, as the size does not change again.
    setSize (1040, 840);
    buildInspector();
    setPage (MainPage::beatGrid);
    resized();
    // Without the processor's upkeep: the page reads everything whole anyway, and the processor's
    // own timer or the first frame does the upkeep, whose first run indexes the parameter tree.
    refreshShown (true);
    // Last, so that no paced refresh meets a half-built page.
    pace.start();
}

EditorContent::~EditorContent()
{
    stopTimer();
    // The worker goes first, while the page and everything it refers to still exist.
    rollWorker.reset();
    pianoWindow.reset();
    // The processor outlives the page, so a pending learn target would otherwise stay set with no
    // page to show or cancel it.
    drums.learnTarget.store (-1);
    if (mappingWindow != nullptr)
        mappingWindow->setLookAndFeel (nullptr);
    mappingWindow.reset();
    // As in the window: the areas go without being told of a look they will never paint with.
    removeAllChildren();
    // The look member is destroyed before the component base, which must not be left pointing at
    // it.
    setLookAndFeel (nullptr);
}

void EditorContent::addPages()
{
    presets.onBack = [this] { setPage (MainPage::beatGrid); };
    presets.onStatus = [this] (const juce::String& text) { setStatus (text); };
    presets.onKitLoaded = [this] (const juce::String& text)
    {
        // The recorded steps belong to the kit that was just replaced; undoing one would write old
        // values into the new kit.
        undoManager.clearUndoHistory();
        buildInspector();
        setPage (page);
        resized();
        timerCallback();
        setStatus (text);
    };
    modulation.onBack = [this] { setPage (MainPage::beatGrid); };
    // The selected step is kept and the step tab is not opened, so changing the voice on a panel
    // leaves the rest of the selection alone.
    modulation.onVoiceChanged = [this] (int voice) { select (voice, selectedStep, false); };
    voiceFx.onVoiceChanged = [this] (int voice) { select (voice, selectedStep, false); };
    soundStudio.onVoiceChanged = [this] (int voice) { select (voice, selectedStep, false); };
    soundStudio.onStatus = [this] (const juce::String& text) { setStatus (text); };
    soundStudio.onResetShape = [this] (int voice) { resetShape (voice); };
    soundStudio.onOpenModulation = [this] { setPage (MainPage::modulation); };
    soundStudio.onOpenSampleEditor = [this]
    {
        // The voice is handed over before the page shows, so the editor opens on the selected
        // drum.
        sampleEditor.setVoice (selectedVoice);
        setPage (MainPage::sampleEditor);
    };
    sampleEditor.onVoiceChanged = [this] (int voice) { select (voice, selectedStep, false); };
    sampleEditor.onBack = [this] { setPage (MainPage::soundStudio); };
    sampleEditor.onOpenModulation = [this] { setPage (MainPage::modulation); };
    sampleEditor.onStatus = [this] (const juce::String& text) { setStatus (text); };

    pageHost.add (MainPage::presets, presets);
    pageHost.add (MainPage::modulation, modulation);
    pageHost.add (MainPage::kitFx, kitFx);
    pageHost.add (MainPage::voiceFx, voiceFx);
    pageHost.add (MainPage::soundStudio, soundStudio);
    pageHost.add (MainPage::sampleEditor, sampleEditor);
}

std::unique_ptr<juce::ComponentTraverser> EditorContent::createKeyboardFocusTraverser()
{
    return std::make_unique<drumsUI::MainPageFocusOrder> (*this, std::vector<const juce::Component*> { &lanes, &grid });
}

PatternGeometry EditorContent::geometry() const noexcept
{
    // Computed from the live parameters on each call, so the result can differ from the pattern
    // last laid out or labelled.
    return PatternGeometry::of (load (drums.resolutionValue), load (drums.barsValue));
}

void EditorContent::paint (juce::Graphics& g)
{
    // The header and the grid page draw their own parts.
    g.fillAll (drumsUI::background);
}

juce::Rectangle<int> EditorContent::laneStrip (int voice) const
{
    // Height comes from the lane's button and width from the grid, each grown by 2 pixels a side:
    // a button at y 200 with height 30 gives a strip from 198 to 232. The grid area is set by
    // resized, so a layout must have run.
    const auto lane = lanes.onPage (lanes.laneButtons[(size_t) voice]);
    return { gridArea.getX() - 2, lane.getY() - 2, gridArea.getWidth() + 4, lane.getHeight() + 4 };
}

void EditorContent::setStatus (const juce::String& text)
{
    statusLabel.setText (text, juce::dontSendNotification);
}

void EditorContent::initialiseKitFromUI()
{
    // Held keys are let go before the kit under them changes.
    setKeyboardEnabled (false);

    undoManager.beginNewTransaction ("Load empty");
    // The undo manager takes ownership of the action. The new transaction keeps the reset apart
    // from earlier edits, so one undo brings back the kit.
    undoManager.perform (new drumsUI::InitPatch (drums));

    // Hits drained while the kit was replaced are no take: a reported take would clear this step.
    recordedHitsSeen = drums.recordedHits.load();

    selectedVoice = selectedStep = inspectorTab = patternPage = 0;
    // Silent, as are the switches here, so that resetting the controls does not set off their own
    // handlers as if the user had changed them.
    header.soundKitBox.setSelectedItemIndex (0, juce::dontSendNotification);
    bottomBar.followButton.setToggleState (false, juce::dontSendNotification);
    soundStudio.setVoice (0);
    voiceFx.setVoice (0);
    modulation.setVoice (0);
    sampleEditor.setVoice (0);

    // The undo of an earlier preset load is dropped along with its button, so it cannot put an
    // older kit over the empty one.
    presets.undoLoadKit = {};
    presets.undoLoadButton.setEnabled (false);
    presets.refresh();

    buildInspector();
    setPage (page);
    resized();
    // The user ends on the beat grid whichever page was on show, and the refresh after it then
    // brings that page up to date.
    setPage (MainPage::beatGrid);
    timerCallback();
    setStatus ("INIT - empty pattern, default sounds and FX. Undo edit restores the previous kit. Saved slots and mappings are kept.");
}

void EditorContent::useMidiOnly()
{
    // Read before sync is switched off below. With the host at 128 and an own tempo of 90, bpm
    // becomes 128, so the tempo does not jump when the host's clock is let go.
    if (drums.clockSource.load() == 1)
        setParameter ("bpm", drums.hostBpm.load());

    for (const char* id : { "sync", "run", "record", "metronome" })
        setParameter (id, 0.0f);

    // Requested after the switches are off, so the reset does not come ahead of the stop.
    drums.transportReset.store (true);
    timerCallback();
    setStatus ("MIDI only - play the clip from your DAW. Press Play or Follow DAW to return to the internal sequencer.");
}

void EditorContent::setParameter (const juce::String& parameterID, float plainValue)
{
    // The value goes in as the parameter's own unit, not as 0 to 1: 128 for bpm, 0 for a switch
    // that is off.
    ParameterWriter (drums.parameters).gestured (parameterID, plainValue);
}
