/*
 * Sets up, places and serves the card's lasting widgets, while the knobs come and go with each
 * rebuild through add and voice. The selected voice, step and tab are kept in the page, so a
 * handler reads them at the moment it runs. A tab click stores the new tab, has the knobs made
 * anew and then asks for a layout, in that order, because resized can only place knobs that exist.
 * Edits leave through the page, as parameter changes or as undo steps, and refreshWavetableStatus
 * then matches the wavetable knobs and status line to the voice's state.
 */
#include "editor/mainpage/InspectorArea.h"

#include "Plugin.h"
#include "editor/EditorContent.h"
#include "editor/look/Palette.h"
#include "editor/look/WavetableImport.h"
#include "processor/ParameterWriter.h"

namespace drumsUI
{
namespace
{
// The index is the tab number stored in page.inspectorTab. The order must match the tab constants
// that rebuild switches on, or a caption would open another tab's knobs.
constexpr const char* tabCaptions[InspectorArea::tabCount] = { "Sound", "Envelope", "Wavetable", "Step details" };
} // namespace

InspectorArea::InspectorArea (EditorContent& owner) : page (owner)
{
    addLabel (*this, inspectorTitle, 18.0f);
    inspectorTitle.setColour (juce::Label::textColourId, ink);

    for (int i = 0; i < tabCount; ++i)
    {
        auto& tab = tabButtons[(size_t) i];
        const juce::String caption (tabCaptions[i]);
        // LearnLayer::navigates recognises tabs by the "tab-" prefix of their component ID, so
        // that a click in learn mode opens the tab instead of choosing it for mapping.
        addButton (*this, tab, "tab-" + juce::String (i), "Show " + caption.toLowerCase() + " controls.");
        tab.setButtonText (caption);
        tab.setTitle (caption);
        tab.onClick = [this, i]
        {
            // The tab is stored first because buildInspector reads it. That call only makes the
            // knobs, so resized has to follow to give them bounds, and timerCallback is called
            // directly instead of waiting for its next tick.
            page.inspectorTab = i;
            page.buildInspector();
            page.setPage (page.page);
            page.resized();
            page.timerCallback();
        };
    }

    addButton (*this, modulationButton, "open-modulation", "Open two modulation sources for the selected drum.");
    modulationButton.setButtonText ("Modulation");
    modulationButton.setTitle ("Modulation");
    modulationButton.onClick = [this] { page.setPage (MainPage::modulation); };
    addButton (*this, inspectorKitFxButton, "inspector-kit-fx",
               "Open the complete kit effects rack: saturation, crush, chorus, phaser, delay, reverb, compression, tone "
               "cuts, width and tremolo.");
    inspectorKitFxButton.setButtonText ("Kit FX");
    inspectorKitFxButton.setTitle ("Kit FX");
    inspectorKitFxButton.onClick = [this] { page.setPage (MainPage::kitFx); };

    addLabel (*this, inspectorHint, 13.0f);

    addButton (*this, useWavetableButton, "synth",
               "Replace this drum model with a wavetable voice. Your imported table stays available when disabled.");
    useWavetableButton.setClickingTogglesState (true);
    useWavetableButton.onClick = [this] { useWavetableClicked(); };
    addButton (*this, importWavetableButton, "import", "Import periodic WAV cycles, 32-2048 samples per frame. This is not sample playback.");
    importWavetableButton.onClick = [this]
    {
        // wavetableImport() is evaluated at the click, so the voice and frame size are settled
        // before the dialog opens and later changes of selection do not redirect the import.
        chooseFileToOpen (wavetableChooser, page, "Import single-cycle WAV wavetable", DialogFolder::music, "*.wav",
                          wavetableImport());
    };

    addFrameSizes (frameSizeBox, "Auto frame size", " samples / frame");
    addComboBox (*this, frameSizeBox, {}, "Wavetable frame size",
                 "Choose the cycle size used by your wavetable file, or Auto. Import enables wavetable mode.");

    addButton (*this, resetShapeButton, "reset-shape",
               juce::String (juce::CharPointer_UTF8 ("Restore this drum\xe2\x80\x99s built-in harmonic wavetable. Undo edit "
                                                     "restores the previous table and shape controls.")));
    resetShapeButton.onClick = [this] { page.resetShape (page.selectedVoice); };
    addLabel (*this, wavetableStatus, 13.0f);

    addComboBox (*this, stepChoiceBox, "step-choice", "Step to inspect", "Inspect a different step without adding or removing a hit.");
    // Item IDs are the step plus one, since JUCE keeps 0 for "nothing selected": step 5 has ID 6,
    // and 6 - 1 gives the step back.
    stepChoiceBox.onChange = [this] { page.select (page.selectedVoice, stepChoiceBox.getSelectedId() - 1, false); };
    addButton (*this, stepEnabledButton, "step-enabled", "Enable or disable this step.");
    stepEnabledButton.setClickingTogglesState (true);
    stepEnabledButton.onClick = [this] { toggleStep(); };
    addButton (*this, accentButton, "accent", "Boost this step's velocity by 30%, capped at full velocity.");
    // There is no onClick here: the attachment made by rebuild on the step tab carries the clicks
    // to the step's parameter.
    accentButton.setClickingTogglesState (true);
}

void InspectorArea::resized()
{
    const int tab = page.inspectorTab;
    const int w = layout.width, y = layout.inspectorTop();
    const auto& area = layout.inspectorArea;

    put (inspectorTitle, { 40, y + 10, 275, 28 });
    // Each pair holds the distance of the button's left edge from the right edge of the layout,
    // and its width. At a width of 1000, Sound runs from 310 to 392 and Envelope starts at 398;
    // each neighbour follows with the same gap of 6, so a changed width means shifting the buttons
    // to its left.
    const std::pair<juce::Component*, juce::Point<int>> tabs[] = {
        { &tabButtons[0], { 690, 82 } }, { &tabButtons[1], { 602, 96 } }, { &tabButtons[2], { 500, 104 } },
        { &tabButtons[3], { 390, 118 } }, { &modulationButton, { 266, 106 } }, { &inspectorKitFxButton, { 154, 88 } },
    };
    for (const auto& [button, fromRightAndWidth] : tabs)
        put (*button, { w - fromRightAndWidth.x, y + 10, fromRightAndWidth.y, 31 });
    put (inspectorHint, { 40, y + 45, w - 80, 22 });

    // The 87 is the 75 above the controls plus a margin of 12 below: a card 200 high leaves 113
    // for the knobs.
    juce::Rectangle<int> controls (40, y + 75, w - 80, area.getHeight() - 87);

    // Half the inner width, at most 430. At a width of 1000 the half is 460, so 430 is used; the
    // frame size box is then 250 wide and ends at 460, which is 10 short of the knobs' start at
    // 470.
    const int wavetableWidth = juce::jmin ((w - 80) / 2, 430);
    put (useWavetableButton, { 40, y + 78, 160, 30 });
    put (frameSizeBox, { 210, y + 78, wavetableWidth - 180, 30 });
    put (importWavetableButton, { 40, y + 112, 190, 28 });
    put (resetShapeButton, { 240, y + 112, 110, 28 });
    put (wavetableStatus, { 40, y + 143, wavetableWidth - 10, 18 });

    const int stepWidth = juce::jmin (controls.getWidth(), 210);
    put (stepChoiceBox, { 40, y + 78, 186, 30 });
    put (stepEnabledButton, { 40, y + 112, 116, 28 });
    put (accentButton, { 162, y + 112, 70, 28 });

    // Both widget groups are placed on each layout, shown or hidden, but only the tab on show
    // gives up space for its group. The Sound and Envelope tabs keep the full width for knobs.
    if (tab == 2)
        controls.removeFromLeft (wavetableWidth);
    else if (tab == 3)
        controls.removeFromLeft (stepWidth);
    controlsArea = controls;
    layOutKnobs (controls);
}

juce::String InspectorArea::stepId (const juce::String& field) const
{
    // The ID is built from the selection at the time of the call. A binding made with it stays on
    // that step until the next rebuild.
    return Radir::stepID (page.selectedVoice, page.selectedStep, field);
}

void InspectorArea::add (const juce::String& caption, const juce::String& parameterID, Unit unit, const juce::String& tooltip)
{
    // Each knob is allocated on its own because the parent component keeps a plain pointer to it,
    // which must stay valid when the vector grows.
    auto knob = std::make_unique<Control> (page.drums, caption, parameterID, unit, tooltip);
    knob->slider.setComponentID (parameterID);
    addAndMakeVisible (*knob);
    // The vector is the owner; addAndMakeVisible takes no ownership. Clearing the vector deletes
    // the knobs, and JUCE takes a deleted component out of its parent.
    inspectorControls.push_back (std::move (knob));
}

void InspectorArea::voice (const juce::String& caption, const juce::String& field, Unit unit, const juce::String& tooltip)
{
    add (caption, Radir::id (page.selectedVoice, field), unit, tooltip);
}

void InspectorArea::toggleStep()
{
    // The click has already flipped the button but not the parameter, as this switch has no button
    // attachment. That is why the parameter's present value can still be read below and passed to
    // the edit along with the new one.
    const bool on = stepEnabledButton.getToggleState();
    // Copied before the edit, so that the audition addresses the step that was clicked whatever
    // the edit sets off in the page.
    const int v = page.selectedVoice, step = page.selectedStep;
    const auto id = stepId ("on");
    page.edit ({ { id, ParameterWriter (page.drums.parameters).plain (id), on ? 1.0f : 0.0f } }, "Toggle step", -1);
    if (on)
        page.auditionEdit (v, step);
}

void InspectorArea::useWavetableClicked()
{
    const int v = page.selectedVoice;
    // Sample playback is left on either click, on or off. The oscillator choice is written only
    // when turning on, because refreshWavetableStatus counts the knobs as usable only with "wave"
    // below 0.5; turning off leaves the choice as it is.
    page.setParameter (Radir::id (v, "sampleEnabled"), 0.0f);
    if (useWavetableButton.getToggleState())
        page.setParameter (Radir::id (v, "wave"), 0.0f);
    page.timerCallback();
}

FileCompletion InspectorArea::wavetableImport()
{
    // The callback names the voice by the target it is given, not by the selection, which may have
    // moved while the dialog was open.
    return drumsUI::wavetableImport (page, page.drums, page.selectedVoice, chosenFrameSize (frameSizeBox),
                                     [this] (int target, const juce::File& file, bool imported, const juce::String& error)
                                     {
                                         if (imported)
                                         {
                                             page.setStatus ("Loaded " + file.getFileName() + " into " + names[target]
                                                             + ". Embedded when the kit is saved.");
                                             page.timerCallback();
                                             return;
                                         }
                                         page.setStatus ("Import failed: " + error);
                                         // The warning is shown asynchronously, so this callback
                                         // returns at once. The null callback means that nothing
                                         // waits for the OK.
                                         juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                                                           .withIconType (juce::MessageBoxIconType::WarningIcon)
                                                                           .withTitle ("Could not import wavetable")
                                                                           .withMessage (error)
                                                                           .withButton ("OK")
                                                                           .withAssociatedComponent (&page),
                                                                       nullptr);
                                     });
}

void InspectorArea::layOutKnobs (juce::Rectangle<int> area)
{
    const int n = (int) inspectorControls.size();
    const int available = area.getWidth();
    // jmax keeps an empty row from dividing by zero. Six knobs in 920 get 153 each, fill 918 and
    // start 1 in from the left; four would get 230 but are held to 170, fill 680 and start 120 in.
    const int each = juce::jmin (available / juce::jmax (n, 1), 170);
    int x = area.getX() + (available - n * each) / 2;
    for (auto& knob : inspectorControls)
    {
        put (*knob, { x, area.getY(), each, area.getHeight() });
        x += each;
    }
}
void InspectorArea::refreshWavetableStatus()
{
    // The knobs of the other tabs must not be disabled by the wavetable state. They need no
    // enabling again after a tab change, since rebuild makes new ones.
    if (page.inspectorTab != 2)
        return;

    const auto* sound = page.drums.soundValues[page.selectedVoice];
    // Two conditions have to hold: the synth switch is on and the oscillator choice is 0, the
    // value useWavetableClicked writes. Only the knobs are disabled, so the switch and the import
    // stay within reach.
    const bool usable = isOn (sound[sfSynth]) && load (sound[sfWave]) < 0.5f;
    for (auto& knob : inspectorControls)
        knob->setEnabled (usable);

    juce::String text ("Drum model active - enable Use wavetable to hear these controls.");
    if (usable)
    {
        // An empty snapshot means that the voice has no table of its own, and the built-in one is
        // named instead.
        if (const auto table = page.drums.tableSnapshot (page.selectedVoice))
            text = "Loaded: " + table->name + "  /  " + juce::String ((int) table->frames.size()) + " frames";
        else
            text = "Built-in harmonic wavetable  /  No file needed";
    }

    // Repeated calls with an unchanged state leave the label alone. rebuild clears the stored
    // text, and as the text made here is never empty, the first call after a rebuild writes the
    // label.
    if (text != wavetableStatusText)
    {
        wavetableStatusText = text;
        wavetableStatus.setText (text, juce::dontSendNotification);
    }
}
} // namespace drumsUI
