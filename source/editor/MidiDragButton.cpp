/*
 * Splits a press into click or drag with one flag, which a new press clears and the first movement
 * beyond 4 pixels sets.
 */
#include "editor/MidiDragButton.h"

namespace drumsUI
{
void MidiDragButton::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    juce::TextButton::mouseDown (e);
}

void MidiDragButton::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        return;

    if (isEnabled() && e.mods.isLeftButtonDown() && e.getDistanceFromDragStart() > 4)
    {
        // Set before the callback, so mouse events that arrive while it runs cannot start a second
        // drag.
        dragging = true;
        setState (juce::Button::buttonNormal);
        if (onDragStart != nullptr)
            onDragStart();
        return;
    }

    juce::TextButton::mouseDrag (e);
}

void MidiDragButton::mouseUp (const juce::MouseEvent& e)
{
    if (dragging)
    {
        // The base class is not told of this release, because it would take it for a click.
        setState (juce::Button::buttonNormal);
        return;
    }

    juce::TextButton::mouseUp (e);
}
} // namespace drumsUI
