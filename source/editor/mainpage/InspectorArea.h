#pragma once

#include "editor/look/Control.h"
#include "editor/look/FileDialog.h"
#include "editor/mainpage/MainPageArea.h"
#include "editor/mainpage/PageWidgets.h"

#include <array>
#include <vector>

class EditorContent;

namespace drumsUI
{
/** The card below the grid with the most used settings of the selected drum or step: heading,
    tabs, hint line, the wavetable and step widgets and a row of knobs for the tab on show.

    The page rebuilds it (EditorContent::buildInspector runs rebuild) whenever the selection, the
    tab or the pattern changes: the knobs and the bindings of the switches are made anew each
    time, so that nothing stays bound to the voice or step shown before. */
class InspectorArea : public MainPageArea
{
public:
    static constexpr int tabCount = 4;

    explicit InspectorArea (EditorContent&);

    /** Makes the card's controls anew for the selected voice, step and tab; the caller lays out. */
    void rebuild();

    /** Places the card's widgets for the tab on show, then its knobs in what is left. */
    void resized() override;

    /** What the tab on show leaves for its knobs, in page coordinates; set by resized. */
    juce::Rectangle<int> controlsArea;

    /** On the wavetable tab: the knobs usable only with the wavetable voice on, and the status
        line naming the table, written only when its text changed. */
    void refreshWavetableStatus();

    /** The knobs side by side in the area (page coordinates), each at most 170 wide, the row centred. */
    void layOutKnobs (juce::Rectangle<int> area);

    /** The ID of a field of the selected step ("v0_s5vel" for voice 0, step 5, "vel"). */
    juce::String stepId (const juce::String& field) const;

    /** A knob for the parameter, shown on the page and kept in inspectorControls. Its slider
        carries the parameter ID, so that learn mode maps it straight to the parameter. */
    void add (const juce::String& caption, const juce::String& parameterID, Unit, const juce::String& tooltip);

    /** A knob for a field of the selected voice. */
    void voice (const juce::String& caption, const juce::String& field, Unit, const juce::String& tooltip);

    /** What "Import wavetable..." does with the dialog's file: imports it into the voice selected
        now with the frame size chosen now, and reports on the status line (and in a warning box
        when the file is refused). Nothing happens when the dialog was cancelled or the page is gone. */
    FileCompletion wavetableImport();

    EditorContent& page;
    juce::Label inspectorTitle;
    std::array<juce::TextButton, tabCount> tabButtons;
    juce::TextButton modulationButton, inspectorKitFxButton;
    juce::Label inspectorHint;
    juce::TextButton useWavetableButton { "Use wavetable" }, importWavetableButton { "Import wavetable..." },
        resetShapeButton { "Reset shape" };
    juce::ComboBox frameSizeBox;
    juce::Label wavetableStatus;
    juce::ComboBox stepChoiceBox;
    juce::TextButton stepEnabledButton { "Step enabled" }, accentButton { "Accent" };

    /** The knobs of the tab on show. */
    std::vector<std::unique_ptr<Control>> inspectorControls;

    /** The text last given to wavetableStatus. */
    juce::String wavetableStatusText;

    /** Bindings of the tab on show, made by each rebuild: Use wavetable to the voice's "synth",
        Accent to the step's "accent", and Step enabled following the step's "on" (its clicks
        are undo steps, so only the switch follows the parameter). */
    std::unique_ptr<ButtonAttachment> useWavetableAttachment, accentAttachment;
    std::unique_ptr<juce::ParameterAttachment> stepOnAttachment;

    /** The open "Import wavetable..." dialog. */
    std::unique_ptr<juce::FileChooser> wavetableChooser;

    /** The widgets that show only on the wavetable tab and only on the step tab. */
    std::vector<juce::Component*> wavetableWidgets() { return { &resetShapeButton, &useWavetableButton, &frameSizeBox, &importWavetableButton, &wavetableStatus }; }
    std::vector<juce::Component*> stepWidgets() { return { &stepChoiceBox, &stepEnabledButton, &accentButton }; }

private:
    /** Step enabled was clicked: the step's "on" as one undo step, and an added hit auditioned. */
    void toggleStep();

    /** Use wavetable was clicked: the voice leaves sample playback, and turning it on picks the
        wavetable oscillator. */
    void useWavetableClicked();

    JUCE_DECLARE_NON_COPYABLE (InspectorArea)
};
} // namespace drumsUI
