#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

/** The first component at any depth below parent (parent itself excluded) that the test accepts,
    searching children in z-order, each child before what lies below it; null when there is none. */
juce::Component* findFirst (juce::Component& parent, const std::function<bool (juce::Component&)>& accepts);

/** The first component of the type at any depth below parent, in findFirst's order. */
template <typename ComponentType>
ComponentType* findFirstOfType (juce::Component& parent)
{
    return dynamic_cast<ComponentType*> (findFirst (parent, [] (juce::Component& c) { return dynamic_cast<ComponentType*> (&c) != nullptr; }));
}

/** Every component ID at any depth below parent, in search order; for failure messages. */
juce::StringArray componentIds (juce::Component& parent);
