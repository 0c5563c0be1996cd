#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Presses and releases Return as the X server delivers it to the component's window: a key
    event and a key release, so that what depends on the key's real state (a button's Return
    shortcut, as in the framework's file dialogs) sees it go down and up. Posted messages are
    delivered until the release has been handled. */
void pressRealReturn (juce::Component& inWindow);
