#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One picture of the look's parts: the palette and lane colours by name, the sixteen icon
    buttons (off, on and disabled), the activity glow, lane key caps, the dice faces and a knob. */
class LookSheet : public juce::Component
{
public:
    LookSheet();
    ~LookSheet() override;

    void paint (juce::Graphics&) override;

private:
    juce::OwnedArray<juce::Component> parts;
    std::unique_ptr<juce::LookAndFeel> look;
};
