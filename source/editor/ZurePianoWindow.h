#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZurePianoEvents;

/** The on-screen piano's own window, made by the main page on the first press of Piano.

    Stand-in: the window exists and hides the way the piano does; its keyboard is not built yet. */
class ZurePianoWindow : public juce::DocumentWindow
{
public:
    explicit ZurePianoWindow (ZurePianoEvents&);

    /** Closes the piano as hiding it does: queued notes are forgotten, held notes released and
        the window hidden. */
    void release();

    void closeButtonPressed() override;

    ZurePianoEvents& events;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZurePianoWindow)
};
