#pragma once

#include "editor/look/DisplayUnits.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Radir;

namespace drumsUI
{
/** The editor's one parameter widget: a caption over a knob (or over a horizontal bar) with an
    editable value box, bound to one parameter and shown in a display unit. Writes go through the
    framework's attachment as host gestures and never into the main page's undo history. */
class Control : public juce::Component
{
public:
    Control (Radir&, const juce::String& caption, const juce::String& parameterID, Unit,
             const juce::String& tooltip, bool horizontal = false);
    ~Control() override;

    void resized() override;

    const bool horizontal;
    juce::Label label;
    juce::Slider slider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Control)
};
} // namespace drumsUI
