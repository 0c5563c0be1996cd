/*
 * Takes the framework's tab order for a container and re-sorts one run of it, the controls whose
 * parent is a row area, by their place on the page. The next, previous and default lookups all go
 * through that list, which is built afresh for each request, so controls may move between calls.
 * The areas are held as plain pointers and compared by address.
 */
#include "editor/mainpage/MainPageFocusOrder.h"

#include <algorithm>

namespace drumsUI
{
MainPageFocusOrder::MainPageFocusOrder (const juce::Component& mainPage, std::vector<const juce::Component*> areas)
    : page (mainPage), rowAreas (std::move (areas))
{
}

bool MainPageFocusOrder::inRows (const juce::Component* component) const
{
    // Looks at the direct parent alone: a control nested deeper inside a row area does not count
    // and would end the run.
    return std::find (rowAreas.begin(), rowAreas.end(), component->getParentComponent()) != rowAreas.end();
}

std::vector<juce::Component*> MainPageFocusOrder::getAllComponents (juce::Component* parent)
{
    auto components = juce::KeyboardFocusTraverser::getAllComponents (parent);

    // The row areas are neighbours on the grid page, so their controls form one run.
    const auto first = std::find_if (components.begin(), components.end(), [this] (auto* c) { return inRows (c); });
    const auto last = std::find_if (first, components.end(), [this] (auto* c) { return ! inRows (c); });
    // Corners are compared in page coordinates because the areas have different origins. y comes
    // first: in the top row the layout puts cells at 212 and lane heads at 215, so the cells lead.
    const auto placeOf = [this] (const juce::Component* c)
    {
        const auto at = page.getLocalPoint (c, juce::Point<int>());
        return std::make_pair (at.y, at.x);
    };
    std::stable_sort (first, last, [&placeOf] (auto* a, auto* b) { return placeOf (a) < placeOf (b); });
    return components;
}

juce::Component* MainPageFocusOrder::neighbour (juce::Component* current, int direction)
{
    const auto components = getAllComponents (current->findKeyboardFocusContainer());
    const auto found = std::find (components.begin(), components.end(), current);
    if (found == components.end())
        return nullptr;
    const auto index = (std::ptrdiff_t) (found - components.begin()) + direction;
    // The signed index lets 0 - 1 come out as -1 and fail the range test. Past either end the
    // result is null, with no wrap to the other side.
    return index >= 0 && index < (std::ptrdiff_t) components.size() ? components[(size_t) index] : nullptr;
}

juce::Component* MainPageFocusOrder::getNextComponent (juce::Component* current)
{
    return neighbour (current, 1);
}

juce::Component* MainPageFocusOrder::getPreviousComponent (juce::Component* current)
{
    return neighbour (current, -1);
}

juce::Component* MainPageFocusOrder::getDefaultComponent (juce::Component* parent)
{
    const auto components = getAllComponents (parent);
    return components.empty() ? nullptr : components.front();
}
} // namespace drumsUI
