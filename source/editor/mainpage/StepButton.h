#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace drumsUI
{
/** One cell of the beat grid: whether the step plays, how strong it is, and whether it is the
    selected step or under the play position. A child of the main page, so its bounds are in the
    page's coordinates.

    A plain left press drives a paint stroke through the paint handlers; a right press, a Ctrl or
    a Shift press and Return inspect the cell without changing it; Space, the middle button and
    accessibility presses reach the click handler, which toggles the step. */
class StepButton : public juce::TextButton
{
public:
    StepButton();

    /** The absolute step the cell shows and the steps per beat for its shading; repaints when
        either changed. */
    void showStep (int step, int stepsPerGroup);

    /** Takes the five values the grid shows; repaints and returns true only when one changed. */
    bool show (bool on, bool selected, bool atPlayhead, bool dimmed, float velocity);

    /** The part of the cell that is drawn and hit: 2 px in from the sides, 3 px from top and bottom. */
    static juce::Rectangle<int> body (juce::Rectangle<int> bounds);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void paintButton (juce::Graphics&, bool mouseOver, bool pressed) override;

    int step = 0;
    int lane = 0;
    int stepsPerGroup = 4;
    bool highlight = false;
    bool playhead = false;
    bool muted = false;
    float velocity = 0.8f;

    std::function<void()> onSecondary;
    std::function<void (const juce::MouseEvent&)> onPaintStart;
    std::function<void (const juce::MouseEvent&)> onPaintDrag;
    std::function<void()> onPaintEnd;

    /** The current press inspects the cell. */
    bool secondaryPressed = false;

    /** The current press drives a paint stroke. */
    bool painting = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepButton)
};
} // namespace drumsUI
