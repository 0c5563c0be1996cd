#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** Mouse and key input sent through a component's window, the road a user's input takes: hit
    testing, hover, drags, click counting and keyboard focus all behave as on a desktop. The
    target must be showing in a window (see OnDesktop). Event times come from a private clock, so
    double clicks depend on the calls made, never on the wall clock. */
class SyntheticInput
{
public:
    /** Positions are in the target's own coordinates; the default is its centre. */
    void move (juce::Component& target, std::optional<juce::Point<float>> at = {});
    void press (juce::Component& target, std::optional<juce::Point<float>> at = {}, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    /** Moves with the buttons of the last press held. */
    void dragTo (juce::Component& target, juce::Point<float> at);
    /** Moves there with the buttons held, then lets them go. */
    void release (juce::Component& target, std::optional<juce::Point<float>> at = {});

    void click (juce::Component& target, std::optional<juce::Point<float>> at = {}, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void doubleClick (juce::Component& target, std::optional<juce::Point<float>> at = {});
    void rightClick (juce::Component& target, std::optional<juce::Point<float>> at = {});

    /** Turns the mouse wheel over the target by the framework's wheel deltas. */
    void wheel (juce::Component& target, float deltaX, float deltaY, std::optional<juce::Point<float>> at = {});

    /** Gives the target keyboard focus, then sends the key to the focused component; true when
        some component used it. Messages that the key posted (a shortcut's click) are delivered
        before it returns. */
    bool key (juce::Component& target, const juce::KeyPress&);

    /** Tells the window that a key went up or down, as after a key release. */
    void keyState (juce::Component& target, bool isKeyDown);

    /** Moves the private clock on, beyond the double-click interval unless told otherwise. */
    void wait (int milliseconds = 1000) { now += milliseconds; }

private:
    void send (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods);

    juce::int64 now = 1'000'000;
    juce::ModifierKeys held;
};
