#include "support/ComponentSearch.h"

juce::Component* findById (juce::Component& parent, const juce::String& componentID)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == componentID)
            return child;
        if (auto* found = findById (*child, componentID))
            return found;
    }
    return nullptr;
}

juce::StringArray componentIds (juce::Component& parent)
{
    juce::StringArray ids;
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID().isNotEmpty())
            ids.add (child->getComponentID());
        ids.addArray (componentIds (*child));
    }
    return ids;
}
