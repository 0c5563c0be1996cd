/*
 * Feeds mouse and key events to the native peer of a component's window instead of calling the
 * component's own callbacks. The mouse gestures are built from send(), which converts the position
 * and moves the private clock on by 1 ms. The buttons of a press are kept in held until release()
 * clears them, so dragTo() drags only between those two calls.
 */
#include "support/SyntheticInput.h"

#include <gtest/gtest.h>

namespace
{
juce::Point<float> centreOf (const juce::Component& target)
{
    return target.getLocalBounds().toFloat().getCentre();
}
} // namespace

void SyntheticInput::send (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods)
{
    // Without a showing window the test is marked as failed, no event goes out and the clock
    // stands still.
    auto* peer = target.getPeer();
    if (peer == nullptr || ! target.isShowing())
    {
        ADD_FAILURE() << "synthetic input to " << target.getComponentID() << " which is not showing in a window";
        return;
    }

    auto& window = peer->getComponent();
    // The peer expects window coordinates: the point (5, 5) in a target placed at (100, 20) in its
    // window is sent as (105, 25).
    const auto inWindow = window.getLocalPoint (&target, at);

    // Hover tests ask the system where the pointer is, so the pointer goes there too.
    juce::Desktop::setMousePosition (window.localPointToGlobal (inWindow).roundToInt());
    // Set before the event is handled, so that code asking for the current modifiers gets the same
    // answer as the event carries.
    juce::ModifierKeys::currentModifiers = mods;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
    ++now;
}

void SyntheticInput::move (juce::Component& target, std::optional<juce::Point<float>> at)
{
    send (target, at.value_or (centreOf (target)), {});
}

void SyntheticInput::press (juce::Component& target, std::optional<juce::Point<float>> at, juce::ModifierKeys mods)
{
    const auto where = at.value_or (centreOf (target));
    // The framework recognises a press by the change of button flags between events. This first
    // event has no buttons, so the pointer arrives and hovers before the second one presses.
    send (target, where, {});
    held = mods;
    send (target, where, held);
}

void SyntheticInput::dragTo (juce::Component& target, juce::Point<float> at)
{
    send (target, at, held);
}

void SyntheticInput::release (juce::Component& target, std::optional<juce::Point<float>> at)
{
    const auto where = at.value_or (centreOf (target));
    // The move to the release point still carries the buttons and so belongs to the drag; the
    // event without buttons at the same place then ends it.
    send (target, where, held);
    held = {};
    send (target, where, {});
}

void SyntheticInput::click (juce::Component& target, std::optional<juce::Point<float>> at, juce::ModifierKeys mods)
{
    // Sets this click apart from an earlier one, so that the two are not counted as a double
    // click.
    wait();
    press (target, at, mods);
    release (target, at);
}

void SyntheticInput::doubleClick (juce::Component& target, std::optional<juce::Point<float>> at)
{
    click (target, at);
    // press() does not wait, so the second button press comes 4 ms after the first on the private
    // clock, well inside the double-click interval.
    press (target, at);
    release (target, at);
}

void SyntheticInput::rightClick (juce::Component& target, std::optional<juce::Point<float>> at)
{
    click (target, at, juce::ModifierKeys::rightButtonModifier);
}

void SyntheticInput::wheel (juce::Component& target, float deltaX, float deltaY, std::optional<juce::Point<float>> at)
{
    const auto where = at.value_or (centreOf (target));
    // Moves the pointer over the target first, so that hover state is up to date when the wheel
    // turns.
    send (target, where, {});

    juce::MouseWheelDetails details {};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    auto* peer = target.getPeer();
    peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                            peer->getComponent().getLocalPoint (&target, where), now, details);
    ++now;
}

bool SyntheticInput::key (juce::Component& target, const juce::KeyPress& keyPress)
{
    auto* peer = target.getPeer();
    if (peer == nullptr || ! target.isShowing())
    {
        ADD_FAILURE() << "key to " << target.getComponentID() << " which is not showing in a window";
        return false;
    }

    // Focus on a child of the target counts as well, so an open text editor inside it keeps the
    // focus and receives the key. If focus cannot be had, the test is marked as failed but the key
    // is still sent.
    if (! target.hasKeyboardFocus (true))
        target.grabKeyboardFocus();
    if (! target.hasKeyboardFocus (true))
        ADD_FAILURE() << "the window of " << target.getComponentID() << " did not take the keyboard focus";

    juce::ModifierKeys::currentModifiers = keyPress.getModifiers();
    const bool used = peer->handleKeyPress (keyPress);
    // Cleared again, so that the key's modifiers do not linger for whatever asks for them next.
    juce::ModifierKeys::currentModifiers = {};

    // A shortcut key clicks its button through a posted message; let it arrive.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return used;
}

void SyntheticInput::keyState (juce::Component& target, bool isKeyDown)
{
    // Unlike key(), this does nothing, and reports nothing, when the target has no window.
    if (auto* peer = target.getPeer())
        peer->handleKeyUpOrDown (isKeyDown);
}
