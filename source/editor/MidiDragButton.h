#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace drumsUI
{
/** A text button that tells a click from a drag: pressed and released within 4 pixels it clicks;
    moved further it starts a drag once and never clicks. */
class MidiDragButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** A drag began during the current press. */
    bool dragging = false;

    /** Called once when a drag begins. */
    std::function<void()> onDragStart;
};
} // namespace drumsUI
