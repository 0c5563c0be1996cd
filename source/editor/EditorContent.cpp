#include "editor/EditorContent.h"

#include "Plugin.h"
#include "VurovAdeva.h"
#include "editor/InitPatch.h"
#include "editor/Palette.h"
#include "engine/voice/DrumModels.h"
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

    soundKitBox.setComponentID ("sound-kit");
    soundKitBox.addItemList (drumModels::families, 1);
    soundKitBox.setSelectedId (1, juce::dontSendNotification);
    followButton.setComponentID ("follow-page");

    addPages();

    statusLabel.setFont (juce::Font (12.0f));
    statusLabel.setColour (juce::Label::textColourId, drumsUI::muted);
    statusLabel.setText ("Ready - add hits or choose a preset. Load empty at the top starts a fresh empty kit.",
                         juce::dontSendNotification);
    addAndMakeVisible (statusLabel);

    setSize (1040, 840);
    setPage (0);
    timerCallback();
    startTimerHz (24);
}

EditorContent::~EditorContent()
{
    stopTimer();
    pianoWindow.reset();
    drums.learnTarget.store (-1);
    setLookAndFeel (nullptr);
}

void EditorContent::addPages()
{
    presets.onBack = [this] { setPage (0); };
    presets.onStatus = [this] (const juce::String& text) { setStatus (text); };
    presets.onKitLoaded = [this] (const juce::String& text)
    {
        undoManager.clearUndoHistory();
        rebuildInspector();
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

void EditorContent::setPage (int newPage)
{
    page = newPage;
    gridHidden = newPage != 0;
    for (int number = 1; number <= 6; ++number)
        pageComponent (number)->setVisible (number == newPage);
    repaint();
}

void EditorContent::select (int voice, int step, bool inspect)
{
    const bool voiceChanged = voice != selectedVoice;
    selectedVoice = juce::jlimit (0, numVoices - 1, voice);
    selectedStep = juce::jlimit (0, drums.patternSteps() - 1, step);
    patternPage = selectedStep / 16;
    if (voiceChanged)
    {
        soundStudio.setVoice (selectedVoice);
        voiceFx.setVoice (selectedVoice);
        modulation.setVoice (selectedVoice);
        sampleEditor.setVoice (selectedVoice);
    }
    if (inspect)
        inspectorTab = 3;
    timerCallback();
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
}

void EditorContent::resized()
{
    const int w = getWidth(), h = getHeight();
    for (int number = 1; number <= 6; ++number)
        pageComponent (number)->setBounds (24, 150, w - 48, h - 186);
    statusLabel.setBounds (114, h - 28, w - 540, 22);
}

void EditorContent::timerCallback()
{
    drums.flushPerformance();

    switch (page)
    {
        case 6: sampleEditor.refresh(); break;
        case 4: presets.refresh(); break;
        case 5: modulation.refresh(); break;
        case 1: soundStudio.refresh(); break;
        case 2: voiceFx.refresh(); break;
        default: break;
    }
    kitFx.refresh();
}

void EditorContent::initialiseKitFromUI()
{
    setKeyboardEnabled (false);

    undoManager.beginNewTransaction ("Load empty");
    undoManager.perform (new drumsUI::InitPatch (drums));

    // Hits drained while the kit was replaced are no take: a reported take would clear this step.
    recordedHitsSeen = drums.recordedHits.load();

    selectedVoice = selectedStep = inspectorTab = patternPage = 0;
    soundKitBox.setSelectedItemIndex (0, juce::dontSendNotification);
    followButton.setToggleState (false, juce::dontSendNotification);
    soundStudio.setVoice (0);
    voiceFx.setVoice (0);
    modulation.setVoice (0);
    sampleEditor.setVoice (0);

    presets.undoLoadKit = {};
    presets.undoLoadButton.setEnabled (false);
    presets.refresh();

    rebuildInspector();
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

void EditorContent::setStatus (const juce::String& text)
{
    statusLabel.setText (text, juce::dontSendNotification);
}

bool EditorContent::keyPressed (const juce::KeyPress& key)
{
    return performKey (key);
}

bool EditorContent::performKey (const juce::KeyPress&)
{
    // Stand-in until computer-keyboard playing is built: every key is left to the host.
    return false;
}

void EditorContent::setKeyboardEnabled (bool enabled)
{
    keysEnabled = enabled;
    if (! enabled)
        releaseAllKeys();
}

void EditorContent::setLearnMode (int mode)
{
    // Stand-in until learn mode is built: only the mode is kept.
    learnMode = mode;
}

void EditorContent::rebuildInspector()
{
    // Stand-in until the inspector is built.
}

bool EditorContent::keyStateChanged (bool isKeyDown)
{
    if (! isKeyDown)
        releaseKeysNoLongerDown();
    return false;
}

void EditorContent::focusLost (FocusChangeType)
{
    releaseAllKeys();
}

void EditorContent::focusOfChildComponentChanged (FocusChangeType)
{
    if (! hasKeyboardFocus (true))
        releaseAllKeys();
}

void EditorContent::releaseKeysNoLongerDown()
{
    for (int character = 33; character <= 126; ++character)
        if (keyHeld[character] && ! juce::KeyPress::isKeyCurrentlyDown (character))
            keyHeld[character] = false;
}

void EditorContent::releaseAllKeys()
{
    std::fill (std::begin (keyHeld), std::end (keyHeld), false);
}
