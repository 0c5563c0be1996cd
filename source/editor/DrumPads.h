#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Radir;

/** The floating drum pad panel, a child of the editor window drawn at the window's own scale.

    Stand-in: showing, hiding and staying inside the window work as the window expects; the pads,
    transport, step entry and learn controls are not built yet. */
class DrumPads : public juce::Component
{
public:
    explicit DrumPads (Radir&);
    ~DrumPads() override;

    /** Shows the panel inside its parent and tells the processor that the pads are open. */
    void show();

    /** Hides the panel; when it was shown, first disarms recording, leaves step entry and forgets
        queued pad notes. */
    void hide();

    /** Shrinks and moves the panel so that it lies at least 6 px inside its parent. */
    void fitInsideParent();

    void paint (juce::Graphics&) override;

    Radir& drums;
    bool shown = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrumPads)
};
