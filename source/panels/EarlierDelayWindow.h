#pragma once

#include "editor/look/Control.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Radir;

namespace drumsUI
{
/** A small window for the ping-pong delay send that kits of earlier versions carry ("delay" and
    "feedback"), which the kit bus plays apart from the rack's delay: adjust it or turn it off.
    Made by the kit effects panel on first use; closing only hides it. Not scaled with the editor. */
class EarlierDelayWindow : public juce::DocumentWindow
{
public:
    class Panel : public juce::Component
    {
    public:
        explicit Panel (Radir&);

        void paint (juce::Graphics&) override;
        void resized() override;

        Radir& drums;
        juce::Label note;
        Control amount, feedback;
        juce::TextButton turnOffButton { "Turn off earlier delay" };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
    };

    /** Shows itself centred on screen, drawn with the editor's look, which must outlive it. */
    EarlierDelayWindow (Radir&, juce::LookAndFeel&);
    ~EarlierDelayWindow() override;

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EarlierDelayWindow)
};
} // namespace drumsUI
