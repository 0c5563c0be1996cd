#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace drumsUI
{
/** The tooltips of a window, polling the mouse only while it moves over the window.

    The framework's tooltip window checks the component under the mouse eight times a second, and
    as a global mouse listener it also keeps the desktop's own ten-a-second mouse poll running,
    for as long as it lives: two wake-ups of an idle application that nobody touches. Here the
    tooltip window lives only while it has something to do: any mouse event in the owner's window
    makes it, and a second after the mouse last moved (past the tip's delay) with no tip on show,
    or once the mouse has left the window, it goes again. A tip on show stays, as before, until
    the mouse moves or clicks. Message thread only. */
class HoverTooltips : private juce::MouseListener,
                      private juce::ComponentListener,
                      private juce::Timer
{
public:
    /** Tips show in the owner after the mouse rests for delayMs, for every component of the
        owner's window. */
    HoverTooltips (juce::Component& owner, int delayMs);
    ~HoverTooltips() override;

    /** The tooltip window while it lives, or nullptr: for tests. */
    juce::TooltipWindow* window() const noexcept { return tips.get(); }

    /** How long after the mouse's last move the tooltip window goes when it shows no tip. */
    int lingerMs() const noexcept { return delayMs + 1000; }

private:
    void mouseEnter (const juce::MouseEvent&) override { wake(); }
    void mouseMove (const juce::MouseEvent&) override { wake(); }
    void mouseDown (const juce::MouseEvent&) override { wake(); }
    void mouseDrag (const juce::MouseEvent&) override { wake(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { wake(); }
    void mouseExit (const juce::MouseEvent&) override { wake(); }

    void componentParentHierarchyChanged (juce::Component&) override;
    void timerCallback() override;

    void wake();
    void listenToWindow();

    juce::Component& owner;
    const int delayMs;
    juce::Component::SafePointer<juce::Component> listened;
    std::unique_ptr<juce::TooltipWindow> tips;
    juce::uint32 lastMouseEventMs = 0;

    JUCE_DECLARE_NON_COPYABLE (HoverTooltips)
};
} // namespace drumsUI
