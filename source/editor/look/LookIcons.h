#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The vector icons that replace the captions of the editor's icon buttons, chosen by the
    button's component ID. */
namespace drumsUI::icons
{
/** True for the sixteen component IDs that are drawn as icons. */
bool isIcon (const juce::String& componentID);

/** Draws the button's icon in a 20 x 20 box centred on the button. */
void draw (juce::Graphics&, const juce::Button&);
} // namespace drumsUI::icons
