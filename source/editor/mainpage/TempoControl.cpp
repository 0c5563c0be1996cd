#include "editor/mainpage/TempoControl.h"

#include "Plugin.h"
#include "editor/Palette.h"

namespace drumsUI
{
TempoControl::TempoControl (Radir& radir) : drums (radir)
{
    setComponentID ("control-bpm");
    addAndMakeVisible (slider);
    addAndMakeVisible (valueLabel);

    slider.setComponentID ("tempo");
    slider.setName ("Tempo / BPM");
    slider.setTitle ("Tempo / BPM");
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setScrollWheelEnabled (false);
    slider.setColour (juce::Slider::thumbColourId, amber);
    slider.setColour (juce::Slider::trackColourId, amber);
    sliderAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (drums.parameters, "bpm", slider);
    slider.onValueChange = [this] { updateClock (0, 0.0); };

    valueLabel.setComponentID ("tempo-value");
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setFont (juce::Font (24.0f, juce::Font::bold));
    valueLabel.setColour (juce::Label::textColourId, amber);
    valueLabel.setColour (juce::Label::backgroundColourId, background);
    valueLabel.setColour (juce::Label::outlineColourId, amber.withAlpha (0.5f));
    updateClock (0, 120.0);
}

TempoControl::~TempoControl()
{
    sliderAttachment.reset();
}

void TempoControl::updateClock (int, double)
{
    // Stand-in until the tempo block is built: shows the internal tempo only.
    valueLabel.setText (juce::String (juce::roundToInt (drums.bpmValue->load())), juce::dontSendNotification);
}

void TempoControl::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (panel);
    g.fillRoundedRectangle (bounds, 7.0f);
    g.setColour (line);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 7.0f, 1.0f);
    g.setColour (amber);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText ("TEMPO / BPM", juce::Rectangle<int> (8, 3, 112, 18), juce::Justification::centredLeft, true);
}

void TempoControl::resized()
{
    const int w = getWidth();
    valueLabel.setBounds (8, 23, 84, 30);
    slider.setBounds (8, 55, w - 16, 15);
}
} // namespace drumsUI
