/*
 * Turns rows of the two effect tables into parameter IDs and ties widgets to those IDs. A caller
 * takes a field name from a row, makes a voice or kit ID of it, fills the picker if there is one,
 * and binds last. The attachment handed back refers to the widget, so the caller must destroy it
 * before the widget.
 */
#include "panels/EffectFields.h"

#include "Plugin.h"
#include "processor/ParameterVocabulary.h"

namespace drumsUI
{
const std::array<StyledEffect, 3> styledEffects { {
    { "Chorus", ExtendedDrumEffects::chorusStyle },
    { "Delay", ExtendedDrumEffects::delayStyle },
    { "Reverb", ExtendedDrumEffects::reverbStyle },
} };

juce::String effectParameterId (bool kit, int voice, const juce::String& field)
{
    return kit ? Radir::kitID (field) : Radir::id (voice, field);
}

juce::String baseField (int row)
{
    return VoiceEffects::specs[(size_t) row].id;
}

juce::String extendedField (int row)
{
    return ExtendedDrumEffects::specs[(size_t) row].id;
}

void fillStylePicker (juce::ComboBox& picker, int effect)
{
    const auto& styled = styledEffects[(size_t) effect];
    picker.clear (juce::dontSendNotification);
    // The styles of all three effects share one name array, and the offset finds where this
    // effect's three begin. Item IDs start at 1 because a ComboBox reserves 0 for "nothing
    // selected".
    picker.addItemList (toStringArray (styleNames + ExtendedDrumEffects::styleOffset (styled.styleRow), 3), 1);
    picker.setTitle (juce::String (styled.name) + " style");
}

void fillDivisionPicker (juce::ComboBox& picker)
{
    picker.clear (juce::dontSendNotification);
    picker.addItemList (toStringArray (delayDivisionNames, (int) std::size (delayDivisionNames)), 1);
    picker.setTitle ("Delay division");
}

std::unique_ptr<BoxAttachment> bind (Radir& drums, juce::ComboBox& picker, const juce::String& parameterID)
{
    picker.setComponentID (parameterID);
    return std::make_unique<BoxAttachment> (drums.parameters, parameterID, picker);
}

std::unique_ptr<ButtonAttachment> bind (Radir& drums, juce::Button& button, const juce::String& parameterID)
{
    button.setComponentID (parameterID);
    return std::make_unique<ButtonAttachment> (drums.parameters, parameterID, button);
}

void addEffectKnob (juce::Component& page, std::vector<std::unique_ptr<Control>>& controls, Radir& drums,
                    const juce::String& caption, const juce::String& parameterID, Unit unit, const juce::String& tooltip)
{
    auto knob = std::make_unique<Control> (drums, caption, parameterID, unit, tooltip);
    knob->slider.setComponentID (parameterID);
    // The page shows the knob without owning it; the vector is the owner, so clearing the vector
    // also takes the knob off the page.
    page.addAndMakeVisible (*knob);
    controls.push_back (std::move (knob));
}
} // namespace drumsUI
