#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Radir;

namespace drumsUI
{
/** The window that lists MIDI and computer-key assignments, made by the main page's Maps button.

    Stand-in: the window opens, hides on close and uses the main page's look; its list and
    buttons are not built yet. */
class MappingWindow : public juce::DocumentWindow
{
public:
    MappingWindow (Radir&, juce::LookAndFeel&);
    ~MappingWindow() override;

    void closeButtonPressed() override;

    Radir& drums;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingWindow)
};
} // namespace drumsUI
