#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Radir;

namespace drumsUI
{
/** The floating window of MIDI and computer-key assignments, made by the main page's Maps button
    with the page's look. Closing only hides it; the main page destroys it with itself. */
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
