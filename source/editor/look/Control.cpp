#include "editor/look/Control.h"

#include "Plugin.h"

namespace drumsUI
{
namespace
{
constexpr int captionHeight = 22;
constexpr int knobHeight = 92;
} // namespace

Control::Control (Radir& drums, const juce::String& caption, const juce::String& parameterID, Unit unit,
                  const juce::String& tooltip, bool isHorizontal)
    : horizontal (isHorizontal),
      // Made in its style at once: each change of style or text box builds the text box anew.
      slider (horizontal ? juce::Slider::LinearHorizontal : juce::Slider::RotaryHorizontalVerticalDrag,
              horizontal ? juce::Slider::TextBoxRight : juce::Slider::TextBoxBelow)
{
    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (juce::Font (13.0f));
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
    addAndMakeVisible (slider);

    setComponentID ("control-" + parameterID);
    slider.setName (caption);
    slider.setTitle (caption);
    slider.setTooltip (tooltip + " Double-click to reset; type a value for precision.");
    slider.setTextBoxStyle (horizontal ? juce::Slider::TextBoxRight : juce::Slider::TextBoxBelow, false, 86, 25);
    slider.setScrollWheelEnabled (false);

    // An ID the tree does not hold leaves the slider unbound; it still shows its own value.
    if (drums.parameters.getParameter (parameterID) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (drums.parameters, parameterID, slider);

    format (slider, unit);
}

Control::~Control()
{
    attachment.reset();
}

void Control::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin (h, captionHeight);
    label.setBounds (0, 0, w, top);

    const bool knob = ! horizontal && h >= knobHeight;
    slider.setSliderStyle (knob ? juce::Slider::RotaryHorizontalVerticalDrag : juce::Slider::LinearHorizontal);
    slider.setBounds (5, top, juce::jmax (0, w - 10), juce::jmax (0, h - top));
}
} // namespace drumsUI
