#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The first component with this component ID at any depth below parent (parent itself
    excluded), searching children in z-order; null when there is none. IDs repeat across pages,
    so search within the page that owns the control. */
juce::Component* findById (juce::Component& parent, const juce::String& componentID);

/** As findById, cast to the expected type; null when missing or of another type. */
template <typename ComponentType>
ComponentType* findAs (juce::Component& parent, const juce::String& componentID)
{
    return dynamic_cast<ComponentType*> (findById (parent, componentID));
}

/** Every component ID at any depth below parent, in search order; for failure messages. */
juce::StringArray componentIds (juce::Component& parent);
