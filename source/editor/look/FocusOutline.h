#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Focus outlines are for keyboard navigation. Focus also lands on a button that was clicked, or
    on the next button when the focused one is hidden (a page that opens), and an outline there
    would point at something the user never chose. So an outline is shown only on the component
    that Tab or Shift+Tab moved the focus to, and only until the next mouse press. */
namespace drumsUI::focusOutline
{
/** Makes Tab and Shift+Tab in the window go through the framework's focus order as before, but
    remembered as keyboard moves. The window must be the top of the key's path (its components
    pass Tab on), as the plug-in window and the editor's own windows are. */
void followTab (juce::Component& window);

/** True when the component, or one of its children, has keyboard focus that Tab brought there
    and no mouse button went down since. */
bool shown (const juce::Component&);
} // namespace drumsUI::focusOutline
