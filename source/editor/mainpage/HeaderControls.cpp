#include "editor/mainpage/HeaderControls.h"

#include "Plugin.h"
#include "editor/EditorContent.h"
#include "editor/look/Palette.h"
#include "engine/voice/DrumModels.h"

namespace drumsUI
{
HeaderControls::HeaderControls (EditorContent& owner) : page (owner)
{
    auto& drums = page.drums;

    addButton (page, presetsButton, "open-presets",
               "Browse factory styles and your 99-preset shared User library. Save, replace, load and delete in one place.");
    presetsButton.onClick = [this]
    {
        page.drums.refreshUserPresets (true);
        page.presets.refresh();
        page.setPage (4);
    };

    soundKitBox.addItemList (drumModels::families, 1);
    soundKitBox.setSelectedId (1, juce::dontSendNotification);
    addComboBox (page, soundKitBox, "sound-kit", "Starting sounds",
                 "Choose a starting kit, then Load sounds. Pattern and tempo are preserved; voice sounds and effects are replaced.");

    addButton (page, loadSoundsButton, "load-sounds",
               "Replace all voice sound settings and effects with the chosen starting kit. Pattern and tempo stay as they are.");
    loadSoundsButton.onClick = [this] { loadSounds(); };

    tempo = std::make_unique<TempoControl> (drums);
    page.addAndMakeVisible (*tempo);

    master = std::make_unique<Control> (drums, "Output", "master", Unit::percent, "Overall instrument volume.", true);
    master->slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 86, 22);
    page.addAndMakeVisible (*master);

    addButton (page, playButton, "play", "Start or stop the internal sequencer. Follow DAW uses the host transport.");
    playButton.setColour (juce::TextButton::buttonColourId, mint);
    playButton.setColour (juce::TextButton::textColourOffId, background);
    playButton.onClick = [this] { page.transport.togglePlay(); };

    addButton (page, stopButton, "stop", "Stop playback and clear sounding notes and delay.");
    stopButton.onClick = [this] { page.transport.stop(); };

    addButton (page, syncButton, "sync",
               "Follow the DAW transport and tempo. Falls back to internal timing when host position is unavailable.");
    syncButton.setClickingTogglesState (true);
    syncAttachment = std::make_unique<ButtonAttachment> (drums.parameters, "sync", syncButton);
    if (page.standalone)
    {
        syncButton.setEnabled (false);
        syncButton.setTooltip ("DAW sync is available when loaded as a VST3 or AU. Standalone uses the editable internal tempo.");
    }

    addLabel (page, kitLabel, 14.0f);
    kitLabel.setComponentID ("current-kit");
    kitLabel.setTitle ("Current kit");
    addLabel (page, learnLabel, 12.0f);
}

HeaderControls::~HeaderControls()
{
    syncAttachment.reset();
}

void HeaderControls::layOut (int w)
{
    presetsButton.setBounds (300, 12, 94, 30);
    soundKitBox.setBounds (402, 12, 140, 30);
    loadSoundsButton.setBounds (550, 12, 104, 30);
    tempo->setBounds (w - 380, 10, 232, 72);
    master->setBounds (w - 136, 12, 112, 66);
    playButton.setBounds (300, 52, 120, 30);
    stopButton.setBounds (428, 52, 62, 30);
    syncButton.setBounds (500, 52, 154, 30);
    learnLabel.setBounds (24, 65, 260, 18);
    kitLabel.setBounds (24, 65, 260, 18);
}

void HeaderControls::loadSounds()
{
    page.drums.loadSoundKit (soundKitBox.getSelectedId() - 1);
    page.soundStudio.refresh();
    page.voiceFx.refresh();
    page.kitFx.refresh();
    page.setStatus ("Loaded " + soundKitBox.getText()
                    + " sounds. Pattern and tempo preserved; craft each drum in Sound studio and Voice FX.");
}
} // namespace drumsUI
