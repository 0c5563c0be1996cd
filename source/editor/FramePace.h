#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace drumsUI
{
/** Runs a component's periodic refresh on the display's frames instead of a timer of its own.

    The framework's window already wakes the message thread for every frame of the display, idle
    or not; a refresh timer beside it adds as many wake-ups again, each costing more than the
    refresh itself. While the component is on a screen, each frame runs the frame work (something
    cheap that should follow as fast as the display can show it), and the frame nearest each
    refresh's time runs the refresh: on average exactly the refresh rate, as the timer had, so
    that what the owner counts in refreshes (a flash's length) lasts as long as before.

    The owner's timer stays the switch and the fallback: the refresh is on exactly while it runs.
    Off screen (no window yet, or one without frames) it runs at the refresh rate and its callback
    is the refresh. From the first frame on it stays on at an interval too long to wake anything,
    until the component leaves its window. Message thread only. */
class FramePace : private juce::ComponentListener
{
public:
    /** Neither callback runs before start. The owner's timer callback must run the refresh. */
    FramePace (juce::Component& owner, juce::Timer& ownerTimer, int refreshHz, std::function<void()> refresh,
               std::function<void()> frameWork);
    ~FramePace() override;

    /** Turns the refresh on, on the owner's timer until the first frame arrives. */
    void start();

    /** The owner's timer interval while frames run the refresh. */
    static constexpr int switchOnlyIntervalMs = 3600 * 1000;

private:
    void frame();
    void componentParentHierarchyChanged (juce::Component&) override;

    juce::Component& owner;
    juce::Timer& timer;
    const int refreshHz;
    const double periodMs;
    std::function<void()> refresh, frameWork;
    double nextDueMs = 0.0, lastFrameMs = -1.0e9;
    juce::VBlankAttachment frames;

    JUCE_DECLARE_NON_COPYABLE (FramePace)
};
} // namespace drumsUI
