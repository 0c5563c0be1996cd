#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorContent;

namespace drumsUI
{
/** The overlay of MIDI and key learn over the whole main page: it outlines what can be assigned
    and takes the click that picks a target.

    Stand-in: the layer exists hidden and on top; its targets, painting and clicks are not built yet. */
class LearnLayer : public juce::Component
{
public:
    explicit LearnLayer (EditorContent&);

    /** Collects the targets of what the page shows now. */
    void rebuildTargets();

    EditorContent& owner;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LearnLayer)
};
} // namespace drumsUI
