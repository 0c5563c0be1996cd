#pragma once

#include "editor/look/DisplayUnits.h"

#include <juce_audio_processors/juce_audio_processors.h>

// How every widget of the main page is made: one rule for IDs, names, titles and tooltips.
namespace drumsUI
{
using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

/** Shows a button on the page with its component ID, its caption as name and accessible title,
    and its tooltip: "caption - tooltip" when the caption is already set, else the tooltip alone.
    Buttons whose caption comes later (lanes, tabs) therefore carry the tooltip without prefix. */
void addButton (juce::Component& page, juce::TextButton&, const juce::String& componentID, const juce::String& tooltip);

/** Shows a label on the page in the plain font of this size, in the muted text colour. */
void addLabel (juce::Component& page, juce::Label&, float fontSize);

/** Shows a combo box on the page with its component ID (none when empty), accessible title and
    tooltip. */
void addComboBox (juce::Component& page, juce::ComboBox&, const juce::String& componentID,
                  const juce::String& title, const juce::String& tooltip);

/** Sets a tooltip only when it differs, so that a refresh that changes nothing touches nothing. */
void setTooltipIfChanged (juce::SettableTooltipClient&, const juce::String& text);

/** A horizontal bar bound to a parameter and shown in a unit; without a value box when the box
    width is 0. The component ID is the parameter ID unless another is given. */
std::unique_ptr<SliderAttachment> addBar (juce::Component& page, juce::Slider&, juce::AudioProcessorValueTreeState&,
                                          const juce::String& parameterID, Unit, const juce::String& title,
                                          const juce::String& tooltip, int boxWidth, int boxHeight);
} // namespace drumsUI
