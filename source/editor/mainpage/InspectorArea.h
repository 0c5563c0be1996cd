#pragma once

#include "editor/Control.h"
#include "editor/mainpage/MainPageLayout.h"
#include "editor/mainpage/PageWidgets.h"

#include <array>
#include <vector>

class EditorContent;

namespace drumsUI
{
/** The card below the grid with the most used settings of the selected drum or step: heading,
    tabs, hint line, the wavetable and step widgets and a row of knobs for the tab on show.

    The widgets, their places and the page switches are built; which knobs each tab holds and
    what the tab widgets do is still to be built. */
class InspectorArea
{
public:
    static constexpr int tabCount = 4;

    explicit InspectorArea (EditorContent&);

    /** Places the card's widgets for the tab on show and returns the area left for its knobs. */
    juce::Rectangle<int> layOut (const MainPageLayout&, int tab);

    /** The knobs side by side in the area, each at most 170 wide, the row centred. */
    void layOutKnobs (juce::Rectangle<int> area);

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

    /** The widgets that show only on the wavetable tab and only on the step tab. */
    std::vector<juce::Component*> wavetableWidgets() { return { &resetShapeButton, &useWavetableButton, &frameSizeBox, &importWavetableButton, &wavetableStatus }; }
    std::vector<juce::Component*> stepWidgets() { return { &stepChoiceBox, &stepEnabledButton, &accentButton }; }

private:
    JUCE_DECLARE_NON_COPYABLE (InspectorArea)
};
} // namespace drumsUI
