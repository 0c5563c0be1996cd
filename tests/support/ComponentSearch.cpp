/*
 * Walks a component tree depth first; the ID search is the general search with an ID test.
 */
#include "support/ComponentSearch.h"

juce::Component* findFirst (juce::Component& parent, const std::function<bool (juce::Component&)>& accepts)
{
    for (auto* child : parent.getChildren())
    {
        if (accepts (*child))
            return child;
        // A match deep below one child wins over a later sibling that also matches.
        if (auto* found = findFirst (*child, accepts))
            return found;
    }
    return nullptr;
}

juce::Component* findById (juce::Component& parent, const juce::String& componentID)
{
    return findFirst (parent, [&componentID] (juce::Component& c) { return c.getComponentID() == componentID; });
}

juce::StringArray componentIds (juce::Component& parent)
{
    juce::StringArray ids;
    for (auto* child : parent.getChildren())
    {
        // A component without an ID adds nothing itself, but its children are still searched.
        if (child->getComponentID().isNotEmpty())
            ids.add (child->getComponentID());
        ids.addArray (componentIds (*child));
    }
    return ids;
}
