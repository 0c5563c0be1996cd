/*
 * Draws one cell of the beat grid and sorts each press into a secondary action, a paint stroke or
 * an ordinary button click. mouseDown() makes that choice and leaves it in secondaryPressed or
 * painting; mouseDrag() and mouseUp() follow those flags, so a press keeps its role until release.
 * The two show methods store what paintButton() later reads, and repaint only when something
 * differs.
 */
#include "editor/mainpage/StepButton.h"

#include "editor/look/FocusOutline.h"
#include "editor/look/Palette.h"
#include "editor/look/RoundedOutline.h"

namespace drumsUI
{
namespace
{
const juce::Colour offBeatCell { 0xff2c3b4b };
} // namespace

StepButton::StepButton()
{
    // Gives the button an on/off state without letting clicks flip it; the state comes from
    // show().
    setToggleable (true);
}

void StepButton::showStep (int newStep, int newStepsPerGroup)
{
    if (newStep == step && newStepsPerGroup == stepsPerGroup)
        return;
    step = newStep;
    stepsPerGroup = newStepsPerGroup;
    repaint();
}

bool StepButton::show (bool on, bool selected, bool atPlayhead, bool dimmed, float newVelocity)
{
    if (on == getToggleState() && selected == highlight && atPlayhead == playhead && dimmed == muted
        && newVelocity == velocity)
        return false;

    // Silent, because this mirrors a state already decided elsewhere and must not come back as a
    // click.
    setToggleState (on, juce::dontSendNotification);
    highlight = selected;
    playhead = atPlayhead;
    muted = dimmed;
    velocity = newVelocity;
    repaint();
    return true;
}

void StepButton::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    const auto& mods = event.mods;
    secondaryPressed = mods.isRightButtonDown() || mods.isCtrlDown() || mods.isShiftDown();
    if (secondaryPressed)
    {
        grabKeyboardFocus();
        if (onSecondary)
            onSecondary();
        return;
    }

    // Without a paint handler a left press falls through to the base class and acts as a normal
    // click.
    if (mods.isLeftButtonDown() && onPaintStart)
    {
        // The base class never sees this press, so its release cannot also fire onClick and toggle
        // the cell again.
        painting = true;
        grabKeyboardFocus();
        onPaintStart (event);
        return;
    }

    juce::TextButton::mouseDown (event);
}

void StepButton::mouseDrag (const juce::MouseEvent& event)
{
    if (painting)
    {
        if (onPaintDrag)
            onPaintDrag (event);
    }
    else if (! secondaryPressed)
        juce::TextButton::mouseDrag (event);
}

void StepButton::mouseUp (const juce::MouseEvent& event)
{
    if (painting)
    {
        // The release paints the stroke's last segment before the stroke ends.
        if (onPaintDrag)
            onPaintDrag (event);
        // Cleared before the end handler runs, so the handler already finds the stroke over.
        painting = false;
        if (onPaintEnd)
            onPaintEnd();
    }
    else if (! secondaryPressed)
        juce::TextButton::mouseUp (event);

    secondaryPressed = false;
}

bool StepButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    // Caught before the base class, which would treat Return as a click and so change the step.
    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        if (onSecondary)
            onSecondary();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        if (onClick)
            onClick();
        return true;
    }
    return juce::TextButton::keyPressed (key);
}

juce::Rectangle<int> StepButton::body (juce::Rectangle<int> bounds)
{
    // A cell at (10, 20) of 34 x 40 gives a body at (12, 23) of 30 x 34; tiny cells stop at zero
    // size.
    return { bounds.getX() + 2, bounds.getY() + 3, juce::jmax (bounds.getWidth() - 4, 0), juce::jmax (bounds.getHeight() - 6, 0) };
}

void StepButton::paintButton (juce::Graphics& g, bool mouseOver, bool pressed)
{
    const auto r = body (getLocalBounds()).toFloat();
    const bool on = getToggleState();
    const auto laneColourOfCell = laneColour (lane);

    // With 4 steps per group, off cells 4 to 7 give 1 (odd) and take offBeatCell, while 8 to 11
    // give 2 and take surface. The jmax prevents a division by zero.
    auto fill = on ? laneColourOfCell.withAlpha (muted ? 0.25f : 0.82f)
                   : ((step / juce::jmax (1, stepsPerGroup)) % 2 != 0 ? offBeatCell : surface);
    if (mouseOver)
        fill = fill.brighter (0.15f);
    if (pressed)
        fill = fill.darker (0.15f);
    g.setColour (fill);
    g.fillRoundedRectangle (r, 5.0f);

    if (highlight || focusOutline::shown (*this))
    {
        g.setColour (ink);
        drawRoundedOutline (g, r, 5.0f, 2.0f);
    }
    else
    {
        g.setColour (on ? laneColourOfCell.withAlpha (0.7f) : line);
        drawRoundedOutline (g, r, 5.0f, 1.0f);
    }

    if (on)
    {
        g.setColour (background.withAlpha (0.8f));
        g.fillEllipse (r.getX() + r.getWidth() / 2.0f - 2.5f, r.getY() + r.getHeight() / 2.0f - 3.5f, 5.0f, 5.0f);
        // The bar's length shows velocity: a body 30 px wide leaves 18 px, so 0.5 draws 9 px. At
        // least 2 px remain at velocity zero.
        g.fillRoundedRectangle (r.getX() + 6.0f, r.getBottom() - 6.0f, juce::jmax ((r.getWidth() - 12.0f) * velocity, 2.0f), 2.0f, 1.0f);
    }

    if (playhead)
    {
        g.setColour (amber);
        g.fillRoundedRectangle (r.getX() + 3.0f, r.getY(), r.getWidth() - 6.0f, 3.0f, 1.0f);
    }
}
} // namespace drumsUI
