/*
 * Builds the main page's header and keeps its kit and learn lines up to date. Clicks are passed on
 * to the transport, the presets page or the plugin, and the views that show the affected state are
 * refreshed afterwards. The kit label and the learn label share one place, with learnMode in the
 * EditorContent deciding which is visible. refreshLearnPrompt() sets the prompt's text and colour
 * and refreshKitLine() switches between the two, so both need to run again when the mode or target
 * changes.
 */
#include "editor/mainpage/HeaderControls.h"

#include "Plugin.h"
#include "editor/EditorContent.h"
#include "editor/look/Palette.h"
#include "editor/look/TextColour.h"
#include "engine/voice/DrumModels.h"

namespace drumsUI
{
HeaderControls::HeaderControls (EditorContent& owner) : page (owner)
{
    auto& drums = page.drums;

    addButton (*this, presetsButton, "open-presets",
               "Browse factory styles and your 99-preset shared User library. Save, replace, load and delete in one place.");
    presetsButton.onClick = [this]
    {
        // The user presets are refreshed before the page that lists them, and the page is shown
        // last, with its contents already up to date.
        page.drums.refreshUserPresets (true);
        page.presets.refresh();
        page.setPage (MainPage::presets);
    };

    // IDs start at 1, so loadSounds() subtracts 1 to get the family's index: the first item loads
    // kit 0.
    soundKitBox.addItemList (drumModels::families, 1);
    soundKitBox.setSelectedId (1, juce::dontSendNotification);
    addComboBox (*this, soundKitBox, "sound-kit", "Starting sounds",
                 "Choose a starting kit, then Load sounds. Pattern and tempo are preserved; voice sounds and effects are replaced.");

    addButton (*this, loadSoundsButton, "load-sounds",
               "Replace all voice sound settings and effects with the chosen starting kit. Pattern and tempo stay as they are.");
    loadSoundsButton.onClick = [this] { loadSounds(); };

    tempo = std::make_unique<TempoControl> (drums);
    addAndMakeVisible (*tempo);

    master = std::make_unique<Control> (drums, "Output", "master", Unit::percent, "Overall instrument volume.", true);
    master->slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 86, 22);
    addAndMakeVisible (*master);

    addButton (*this, playButton, "play", "Start or stop the internal sequencer. Follow DAW uses the host transport.");
    playButton.setColour (juce::TextButton::buttonColourId, mint);
    playButton.setColour (juce::TextButton::textColourOffId, background);
    playButton.onClick = [this] { page.transport.togglePlay(); };

    addButton (*this, stopButton, "stop", "Stop playback and clear sounding notes and delay.");
    stopButton.onClick = [this] { page.transport.stop(); };

    addButton (*this, syncButton, "sync",
               "Follow the DAW transport and tempo. Falls back to internal timing when host position is unavailable.");
    syncButton.setClickingTogglesState (true);
    syncAttachment = std::make_unique<ButtonAttachment> (drums.parameters, "sync", syncButton);
    // A standalone program has no host transport to follow, so the button is greyed out and its
    // tooltip says why.
    if (page.standalone)
    {
        syncButton.setEnabled (false);
        syncButton.setTooltip ("DAW sync is available when loaded as a VST3 or AU. Standalone uses the editable internal tempo.");
    }

    addLabel (*this, kitLabel, 14.0f);
    kitLabel.setComponentID ("current-kit");
    kitLabel.setTitle ("Current kit");
    addLabel (*this, learnLabel, 12.0f);
}

HeaderControls::~HeaderControls()
{
    // Released while the button it refers to still exists.
    syncAttachment.reset();
}

void HeaderControls::resized()
{
    // Presets, kit and transport buttons have fixed places ending at x = 654, while tempo and
    // output are measured from the right edge. At a width of 1034 the tempo block starts exactly
    // there (1034 - 380); anything narrower makes them overlap.
    const int w = layout.width;
    put (presetsButton, { 300, 12, 94, 30 });
    put (soundKitBox, { 402, 12, 140, 30 });
    put (loadSoundsButton, { 550, 12, 104, 30 });
    put (*tempo, { w - 380, 10, 232, 72 });
    put (*master, { w - 136, 12, 112, 66 });
    put (playButton, { 300, 52, 120, 30 });
    put (stopButton, { 428, 52, 62, 30 });
    put (syncButton, { 500, 52, 154, 30 });
    // Both labels get the same rectangle; refreshKitLine() keeps one of them hidden.
    put (learnLabel, { 24, 65, 260, 18 });
    put (kitLabel, { 24, 65, 260, 18 });
}

void HeaderControls::paint (juce::Graphics& g)
{
    // The header lies at the page's top left, so page coordinates are its own.
    if (page.wordmark != nullptr)
        page.wordmark->drawWithin (g, { 24.0f, 4.0f, 147.0f, 42.0f }, juce::RectanglePlacement::centred, 1.0f);

    g.setColour (ink);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText ("DRUMS", juce::Rectangle<int> (181, 16, 100, 26), juce::Justification::centredLeft, false);

    g.setColour (muted);
    g.setFont (juce::Font (12.0f));
    g.drawText ("TWELVE VOICES. YOUR SOUND.", juce::Rectangle<int> (25, 43, 260, 18), juce::Justification::centredLeft, false);

    g.setColour (line);
    g.drawHorizontalLine (91, 24.0f, (float) getWidth() - 24.0f);
}

void HeaderControls::loadSounds()
{
    page.drums.loadSoundKit (soundKitBox.getSelectedId() - 1);
    // These three views show the sounds and effects just replaced, so they are refreshed to match
    // the new kit.
    page.soundStudio.refresh();
    page.voiceFx.refresh();
    page.kitFx.refresh();
    page.setStatus ("Loaded " + soundKitBox.getText()
                    + " sounds. Pattern and tempo preserved; craft each drum in Sound studio and Voice FX.");
}
void HeaderControls::refreshLearnPrompt()
{
    auto& label = learnLabel;
    if (page.learnMode == 0)
    {
        // The old text may stay, because refreshKitLine() hides this label while learnMode is 0.
        setTextColourIfChanged (label, muted);
        return;
    }

    // Mode 1 is MIDI learn and takes its target from the plugin's atomic; other non-zero modes use
    // the editor's own keyLearnTarget. A negative target means no control has been picked yet. One
    // read into a local keeps the test and the name below on the same target.
    const int target = page.learnMode == 1 ? page.drums.learnTarget.load() : page.keyLearnTarget;

    // A pending MIDI learn cancelled elsewhere (Clear all in Maps) no longer marks its control.
    if (page.learnMode == 1 && target < 0 && page.learnLayer.selected != nullptr)
        page.learnLayer.clearSelection();

    setTextColourIfChanged (label, mint);
    label.setText (target < 0 ? "LEARN  /  Click the control or Hit button to assign. Escape cancels."
                              : "Learning " + page.drums.targetName (target),
                   juce::dontSendNotification);
}

void HeaderControls::refreshKitLine()
{
    auto& kit = kitLabel;
    kit.setVisible (page.learnMode == 0);
    learnLabel.setVisible (page.learnMode != 0);

    // A state without a kit name falls back to the untitled name, so the line is not left blank.
    const auto text = "Kit / " + page.drums.parameters.state.getProperty (UserPresetLibrary::kitNameProperty, UserPresetLibrary::untitledKitName).toString();
    kit.setText (text, juce::dontSendNotification);
    // The label is 260 pixels wide; the tooltip gives a long name in full.
    setTooltipIfChanged (kit, text);
}
} // namespace drumsUI
