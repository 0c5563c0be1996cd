#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Taps Return as a keyboard would, through the X server's test extension, with the input focus
    on the component's window: one key press and one key release, never a repeat, so that what
    depends on the key's real state (a button's Return shortcut, as in the framework's file
    dialogs) sees it go down and up. Posted messages are delivered until the release is handled. */
void pressRealReturn (juce::Component& inWindow);
