#include "editor/EditorContent.h"

#include "Plugin.h"
#include "VurovAdeva.h"
#include "editor/HitFlash.h"
#include "editor/InitPatch.h"
#include "editor/look/Palette.h"
#include "processor/ParameterWriter.h"

namespace
{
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
    setLookAndFeel (&look);
    setWantsKeyboardFocus (true);
    setName ("ZURE DRUMS beat editor");

    header.tempo->onTempoChange = [this] (float bpm, const juce::String& actionName) { changeTempo (bpm, actionName); };
    addPages();

    statusLabel.setFont (juce::Font (12.0f));
    statusLabel.setColour (juce::Label::textColourId, drumsUI::muted);
    statusLabel.setText ("Ready - add hits or choose a preset. Load empty at the top starts a fresh empty kit.",
                         juce::dontSendNotification);
    addAndMakeVisible (statusLabel);

    setSize (1040, 840);
    buildInspector();
    setPage (0);
    resized();
    timerCallback();
    startTimerHz (24);
}

EditorContent::~EditorContent()
{
    stopTimer();
    rollWorker.reset();
    pianoWindow.reset();
    drums.learnTarget.store (-1);
    if (mappingWindow != nullptr)
        mappingWindow->setLookAndFeel (nullptr);
    mappingWindow.reset();
    setLookAndFeel (nullptr);
}

void EditorContent::addPages()
{
    presets.onBack = [this] { setPage (0); };
    presets.onStatus = [this] (const juce::String& text) { setStatus (text); };
    presets.onKitLoaded = [this] (const juce::String& text)
    {
        undoManager.clearUndoHistory();
        buildInspector();
        setPage (page);
        resized();
        timerCallback();
        setStatus (text);
    };
    modulation.onBack = [this] { setPage (0); };
    modulation.onVoiceChanged = [this] (int voice) { select (voice, selectedStep, false); };
    voiceFx.onVoiceChanged = [this] (int voice) { select (voice, selectedStep, false); };
    soundStudio.onVoiceChanged = [this] (int voice) { select (voice, selectedStep, false); };
    soundStudio.onStatus = [this] (const juce::String& text) { setStatus (text); };
    soundStudio.onResetShape = [this] (int voice) { resetShape (voice); };
    soundStudio.onOpenModulation = [this] { setPage (5); };
    soundStudio.onOpenSampleEditor = [this]
    {
        sampleEditor.setVoice (selectedVoice);
        setPage (6);
    };
    sampleEditor.onVoiceChanged = [this] (int voice) { select (voice, selectedStep, false); };
    sampleEditor.onBack = [this] { setPage (1); };
    sampleEditor.onOpenModulation = [this] { setPage (5); };
    sampleEditor.onStatus = [this] (const juce::String& text) { setStatus (text); };

    for (auto* child : std::initializer_list<juce::Component*> { &presets, &modulation, &kitFx, &voiceFx, &soundStudio, &sampleEditor })
        addChildComponent (child);
}

juce::Component* EditorContent::pageComponent (int number)
{
    switch (number)
    {
        case 1: return &soundStudio;
        case 2: return &voiceFx;
        case 3: return &kitFx;
        case 4: return &presets;
        case 5: return &modulation;
        case 6: return &sampleEditor;
        default: return nullptr;
    }
}

PatternGeometry EditorContent::geometry() const noexcept
{
    return PatternGeometry::of (load (drums.resolutionValue), load (drums.barsValue));
}

void EditorContent::paint (juce::Graphics& g)
{
    g.fillAll (drumsUI::background);

    if (wordmark != nullptr)
        wordmark->drawWithin (g, { 24.0f, 4.0f, 147.0f, 42.0f }, juce::RectanglePlacement::centred, 1.0f);

    g.setColour (drumsUI::ink);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText ("DRUMS", juce::Rectangle<int> (181, 16, 100, 26), juce::Justification::centredLeft, false);

    g.setColour (drumsUI::muted);
    g.setFont (juce::Font (12.0f));
    g.drawText ("TWELVE VOICES. YOUR SOUND.", juce::Rectangle<int> (25, 43, 260, 18), juce::Justification::centredLeft, false);

    g.setColour (drumsUI::line);
    g.drawHorizontalLine (91, 24.0f, (float) getWidth() - 24.0f);

    if (gridHidden)
        return;

    g.setColour (drumsUI::panel);
    g.fillRoundedRectangle (gridArea.toFloat(), 10.0f);
    g.fillRoundedRectangle (inspectorArea.toFloat(), 10.0f);

    g.setColour (drumsUI::muted);
    g.drawText (juce::String (geometry().length) + " STEPS / 4/4", juce::Rectangle<int> (gridArea.getRight() - 113, 161, 101, 22),
                juce::Justification::centredRight, false);

    const int stripRight = gridArea.getRight() - 12;
    for (int voice = 0; voice < numVoices; ++voice)
    {
        const auto lane = lanes.laneButtons[(size_t) voice].getBounds();
        const int flash = laneFlash[(size_t) voice];
        if (voice == selectedVoice || flash > 0)
        {
            const float alpha = flash > 0 ? 0.04f + 0.12f * (float) drumsUI::hitGlow (flash) : 0.06f;
            g.setColour (drumsUI::laneColour (voice).withAlpha (alpha));
            g.fillRoundedRectangle ((float) (juce::jmin (lane.getX(), stripRight) - 5), (float) (lane.getY() - 2),
                                    (float) (juce::jmax (stripRight - lane.getX(), 0) + 10), (float) (lane.getHeight() + 4), 5.0f);
        }
    }
    for (int voice = 0; voice < numVoices; ++voice)
    {
        const auto lane = lanes.laneButtons[(size_t) voice].getBounds();
        g.setColour (laneFlash[(size_t) voice] > 0 ? drumsUI::ink : drumsUI::laneColour (voice));
        g.fillRoundedRectangle ((float) (gridArea.getX() + 10), (float) (lane.getY() + 8), 3.0f, (float) (lane.getHeight() - 16), 1.5f);
    }

    g.setColour (drumsUI::muted);
    g.setFont (juce::Font (11.0f));
    const int headingY = grid.stepLabels[0].getY();
    g.drawText (keysEnabled ? "DRUM / KEYS ON" : "DRUM / KEY", juce::Rectangle<int> (lanes.laneButtons[0].getX() + 4, headingY, 120, 22),
                juce::Justification::centredLeft, false);
    const auto level = lanes.levelSliders[0].getBounds();
    g.drawText ("LEVEL", juce::Rectangle<int> (level.getX(), headingY, level.getWidth(), 22), juce::Justification::centred, false);
}

juce::Rectangle<int> EditorContent::laneStrip (int voice) const
{
    const auto lane = lanes.laneButtons[(size_t) voice].getBounds();
    return { gridArea.getX() - 2, lane.getY() - 2, gridArea.getWidth() + 4, lane.getHeight() + 4 };
}

void EditorContent::setStatus (const juce::String& text)
{
    statusLabel.setText (text, juce::dontSendNotification);
}

void EditorContent::initialiseKitFromUI()
{
    setKeyboardEnabled (false);

    undoManager.beginNewTransaction ("Load empty");
    undoManager.perform (new drumsUI::InitPatch (drums));

    // Hits drained while the kit was replaced are no take: a reported take would clear this step.
    recordedHitsSeen = drums.recordedHits.load();

    selectedVoice = selectedStep = inspectorTab = patternPage = 0;
    header.soundKitBox.setSelectedItemIndex (0, juce::dontSendNotification);
    bottomBar.followButton.setToggleState (false, juce::dontSendNotification);
    soundStudio.setVoice (0);
    voiceFx.setVoice (0);
    modulation.setVoice (0);
    sampleEditor.setVoice (0);

    presets.undoLoadKit = {};
    presets.undoLoadButton.setEnabled (false);
    presets.refresh();

    buildInspector();
    setPage (page);
    resized();
    setPage (0);
    timerCallback();
    setStatus ("INIT - empty pattern, default sounds and FX. Undo edit restores the previous kit. Saved slots and mappings are kept.");
}

void EditorContent::useMidiOnly()
{
    if (drums.clockSource.load() == 1)
        setParameter ("bpm", drums.hostBpm.load());

    for (const char* id : { "sync", "run", "record", "metronome" })
        setParameter (id, 0.0f);

    drums.transportReset.store (true);
    timerCallback();
    setStatus ("MIDI only - play the clip from your DAW. Press Play or Follow DAW to return to the internal sequencer.");
}

void EditorContent::setParameter (const juce::String& parameterID, float plainValue)
{
    ParameterWriter (drums.parameters).gestured (parameterID, plainValue);
}
