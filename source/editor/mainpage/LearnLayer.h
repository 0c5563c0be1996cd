#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class EditorContent;

namespace drumsUI
{
/** The overlay of MIDI and key learn over the whole main page. It outlines in mint every control
    that can be assigned on what the page shows, takes every click on the page to pick one (amber)
    or to remove its assignments (right-click), and passes keys on to the page's key handling.
    Shown only while the page is learning. Message thread only. */
class LearnLayer : public juce::Component
{
public:
    explicit LearnLayer (EditorContent&);

    /** An outlined control and its learn target. A control that goes away is skipped. */
    struct Target
    {
        juce::WeakReference<juce::Component> component;
        int target = -1;
    };

    /** Collects the targets of what the page shows now and repaints. */
    void rebuildTargets();

    /** Picks a control: MIDI learn hands its target to the processor, Key learn keeps it for the
        next key. */
    void selectTarget (juce::Component*, int target);

    /** Forgets the picked control. */
    void clearSelection();

    /** The outlined target that this component is, or lies inside; null when none. */
    juce::Component* targetContaining (juce::Component*) const;

    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;

    EditorContent& owner;

    /** True only while a click looks for the control beneath the layer. */
    bool passThrough = false;
    juce::WeakReference<juce::Component> selected;
    std::vector<Target> targets;

private:
    void collect (juce::Component& parent);

    /** The page and inspector buttons, which keep working while learning. */
    static bool navigates (const juce::Component&);

    /** Changes the page from a navigation button and starts the choice afresh. */
    void navigate (juce::Button&);

    /** This component, shown on the page and usable: every parent up to the page is visible. */
    bool usable (const juce::Component&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LearnLayer)
};
} // namespace drumsUI
