/*
 * Sets up the buttons, labels, combo boxes and parameter bars of the main page and makes each a
 * visible child of the component passed in. The widgets stay the caller's; for a bar the caller
 * also receives the attachment that ties it to its parameter.
 */
#include "editor/mainpage/PageWidgets.h"

#include "editor/look/Palette.h"

namespace drumsUI
{
void addButton (juce::Component& page, juce::TextButton& button, const juce::String& componentID,
                const juce::String& tooltip)
{
    // Read once, here: a caption set after this call changes neither the name, the title nor the
    // tooltip, so the caller has to update those itself.
    const auto caption = button.getButtonText();
    button.setComponentID (componentID);
    button.setName (caption);
    button.setTitle (caption);
    button.setTooltip (caption.isNotEmpty() ? caption + " - " + tooltip : tooltip);
    page.addAndMakeVisible (button);
}

void addLabel (juce::Component& page, juce::Label& label, float fontSize)
{
    label.setFont (juce::Font (fontSize));
    label.setColour (juce::Label::textColourId, muted);
    page.addAndMakeVisible (label);
}

void addComboBox (juce::Component& page, juce::ComboBox& box, const juce::String& componentID,
                  const juce::String& title, const juce::String& tooltip)
{
    box.setComponentID (componentID);
    box.setTitle (title);
    box.setTooltip (tooltip);
    page.addAndMakeVisible (box);
}

void setTooltipIfChanged (juce::SettableTooltipClient& client, const juce::String& text)
{
    if (client.getTooltip() != text)
        client.setTooltip (text);
}

std::unique_ptr<SliderAttachment> addBar (juce::Component& page, juce::Slider& slider,
                                          juce::AudioProcessorValueTreeState& parameters,
                                          const juce::String& parameterID, Unit unit, const juce::String& title,
                                          const juce::String& tooltip, int boxWidth, int boxHeight)
{
    slider.setComponentID (parameterID);
    slider.setTitle (title);
    slider.setTooltip (tooltip);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    // A width of 0 or less drops the value box, and boxHeight is then ignored.
    if (boxWidth > 0)
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, boxWidth, boxHeight);
    else
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    // The attachment installs its own range and text conversion in the slider, so the unit's
    // formatting has to follow it or it could be overwritten.
    auto attachment = std::make_unique<SliderAttachment> (parameters, parameterID, slider);
    format (slider, unit);
    page.addAndMakeVisible (slider);
    // The binding lasts as long as this object. The caller must keep it and destroy it before the
    // slider, from which it unregisters itself.
    return attachment;
}
} // namespace drumsUI
