#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZurePianoEvents;
class ZurePianoPanel;

/** The on-screen piano's own window, made by the main page on the first press of Piano and then
    only shown and hidden. Whenever it is hidden, closed or loses the user's attention, the piano
    lets go of its notes. */
class ZurePianoWindow : public juce::DocumentWindow
{
public:
    ZurePianoWindow (ZurePianoEvents&, const juce::String& title);

    /** Lets go of every note and hides the window. */
    void release();

    void visibilityChanged() override;
    void activeWindowStatusChanged() override;
    void closeButtonPressed() override;

    ZurePianoPanel* panel = nullptr;

private:
    void letGo();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZurePianoWindow)
};
